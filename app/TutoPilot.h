#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
struct Point;
}  // namespace engine
class TutoLayer;

// Developer tool of tests (and headless runs): plays a new player through the tutorial's scripts as a
// person would, from the game's own screen. Called once a frame, it makes at most one gesture, a few
// frames apart: a tap where the guide points (the target building, the allowed rectangle, anywhere for
// a dialog, the movie's OK), or a tap or drag on the tool, card or button of the overlay, shop,
// production window or window that the step opened. It waits out countdowns up to a few minutes and
// speeds up longer constructions when the player can pay. After the scripts it serves the first
// visitor: the bakery's bread collected, the visitor tapped, its order delivered.
class TutoPilot {
public:
    // A countdown bubble longer than this is sped up when the player has the premium money.
    static constexpr int kLongestWait = 300;
    // Frames left between two gestures, for windows and clips to come in.
    static constexpr int kFramesBetweenGestures = 8;
    // The name typed into the farm name window.
    static constexpr const char* kFarmName = "Meadow";

    // One frame: a gesture when one is due.
    void tick();
    // The script steps seen, in order, each once.
    const std::vector<int>& steps() const { return steps_; }
    // Every gesture made, as "tap x,y" or "drag x,y>x,y", with the step it was made at.
    const std::vector<std::string>& gestures() const { return gestures_; }

private:
    bool actOnWindows();
    bool actOnPanels(TutoLayer& tuto);
    bool actOnScript(TutoLayer& tuto);
    bool actOnFirstVisitor(TutoLayer& tuto);
    // True for a step not seen before.
    bool noteStep(const TutoLayer& tuto);
    void tap(const engine::Point& at);
    void drag(const engine::Point& from, const std::vector<engine::Point>& over);
    void tapNode(engine::Node* node);

    int frame_ = 0;
    int lastGesture_ = -1000;
    std::vector<int> steps_;
    std::vector<std::string> gestures_;
};
