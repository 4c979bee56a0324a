#pragma once

namespace engine {
class Node;
}  // namespace engine

// The pressed-scale feedback of buttons without a pressed image: a press shrinks the node to 0.8 of its
// resting scale in 0.1 s and a release brings it back, always from the recorded resting scale, so that
// quick taps never drift. The running press or release action carries one tag of its own.
class PressScale {
public:
    static constexpr int kActionTag = 0x5c41e;
    static constexpr float kPressedFactor = 0.8f;
    static constexpr float kDuration = 0.1f;

    // Stops a running press or release; when none runs and (recordOnlyOnce) no resting scale was
    // recorded yet, or (!recordOnlyOnce) always, the current scale becomes the resting scale. Then shrinks.
    void press(engine::Node* node, bool recordOnlyOnce);
    // Stops the press and scales back to the resting scale (nothing before a scale was recorded).
    void release(engine::Node* node);
    // Records the current scale when none is recorded yet.
    void recordIfUnset(const engine::Node* node);
    // Sets the resting scale at once (nothing before a scale was recorded).
    void restore(engine::Node* node) const;

    bool isRecorded() const { return restX_ != 0 && restY_ != 0; }
    float restX() const { return restX_; }
    float restY() const { return restY_; }

private:
    float restX_ = 0;
    float restY_ = 0;
};
