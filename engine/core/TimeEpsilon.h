#pragma once

namespace engine {

// Times accumulate frame by frame; a sum of frame steps that should reach a duration exactly can
// miss it by rounding (thirty steps of 1/30 s need not add up to 1.0). Anything this close to its
// due time counts as due, so a timed action or timer never slips to the next frame.
inline constexpr double kTimeEpsilon = 1e-6;

inline bool reachedTime(double elapsed, double due) {
    return elapsed + kTimeEpsilon >= due;
}

}  // namespace engine
