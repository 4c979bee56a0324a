#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per frame (the scheduler runs it before all other updates). A node
// and the action being stepped stay alive through the step, so a callback inside an action may
// remove the node or stop its actions. Actions added during a step start stepping next frame.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts the action on the node (retaining the action until it ends or is removed). An action
    // that is still running (here or on another node) is not started again.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();

    // The first running action of the node with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry;
    struct Element;
    void removeEntry(Element& element, const std::shared_ptr<Entry>& entry);
    void dropIfEmpty(const Node* target);

    std::vector<std::shared_ptr<Element>> order_;  // targets in the order their first action came
    std::unordered_map<const Node*, std::shared_ptr<Element>> elements_;
};

}  // namespace engine
