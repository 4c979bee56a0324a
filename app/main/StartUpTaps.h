#pragma once

namespace engine {
class Node;
}

// Developer tool of headless runs: a new player's taps through the start-up screens, called once a
// frame. It taps OK on the server list (the server it shows chosen) and "new player" on the log-in
// choice, through the real touch dispatcher, leaving each screen a few frames to come in first.
class StartUpTaps {
public:
    // A screen gets this many frames to come in before the next tap.
    static constexpr int kFramesBetweenTaps = 15;

    // A benchmark of the start-up taps on every frame (1) so that the taps add no time of their own.
    explicit StartUpTaps(int framesBetweenTaps = kFramesBetweenTaps)
        : framesBetweenTaps_(framesBetweenTaps) {}

    // One frame: a tap when a start-up screen shows its button and the last tap is far enough back.
    void tick();

private:
    void tapNode(engine::Node* node);

    int framesBetweenTaps_;
    int frame_ = 0;
    int lastTapFrame_ = -1000;
};
