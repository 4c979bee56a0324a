#pragma once

namespace engine {

// What ProgressTo drives: a node that shows a percentage (0-100), such as a progress bar.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
