#pragma once

#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "particles/PyroFileFormat.h"

// The sample particle effects: two particle files and two looping clips that start them from a
// continuing "EVENT_PYRO" whose marker moves across frames 10 to 20. The served content, the tests
// and the benchmarks all take them from here.
namespace effects {

constexpr const char* kSparkleFile = "var/particle/sparkle.ppf";
constexpr const char* kTrailFile = "var/particle/trail.ppf";
// Offset 10 right and 20 up, half a second late.
constexpr const char* kGlowEmitter = "glow-P:10,-20;D:0.5;";
constexpr const char* kSparksEmitter = "sparks";
// 100 up over the first second, then 100 right over the next; stepped every 0.05 s.
constexpr const char* kTrailEmitter = "trail-A:L 0 100 1 L 100 0 1;S:0.05;";

constexpr const char* kEmbeddedMovie = "var/animation/effect/pyro_embedded";
constexpr const char* kPathMovie = "var/animation/effect/pyro_path";
constexpr const char* kClip = "pyro";
constexpr const char* kEmbeddedName = "sparkle.ppf";
constexpr const char* kEmbeddedText = "sparkle.ppf@glow-P:10,-20;D:0.5;  scale=2   ZORDER=5";
constexpr const char* kPathText = "var/particle/trail.ppf slowstop=false";
constexpr int kFrameRate = 30;
constexpr int kFrames = 30;
constexpr int kFirstMarkerFrame = 10;
constexpr int kLastMarkerFrame = 20;
constexpr int kMarkerSide = 40;

std::vector<PyroParticles::EmitterDef> sparkleEmitters();
std::vector<PyroParticles::EmitterDef> trailEmitters();

// The 30-frame clip "pyro" whose "EVENT_PYRO" carries text on frames 10 to 20 (texts.size() events
// on the same frames); files are embedded under their names.
ani::Movie pyroMovie(const std::vector<std::string>& texts, const std::vector<ani::EmbeddedFile>& files = {});
ani::Movie embeddedMovie();
ani::Movie pathMovie();
// The clips' picture (PNG).
std::vector<std::uint8_t> moviePng();
// The marker's centre on a frame of the clip (frames 10 to 20).
float markerCentreX(int frame);
float markerCentreY();

// Writes every sample file under the served folder; false with a reason.
bool writeSampleEffects(const std::string& servedDir, std::string& error);

}  // namespace effects
