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

    // One frame: a tap when a start-up screen shows its button and the last tap is far enough back.
    void tick();

private:
    void tapNode(engine::Node* node);

    int frame_ = 0;
    int lastTapFrame_ = -1000;
};
