/*
 * Keeps a list of actions for each node and steps them once per update(), dropping those that are
 * done. elements_ finds a node's list and order_ fixes the stepping order, so both must change
 * together. Since a step or stop() can call back into the manager, loops that may remove entries
 * run over copies, and the removed flags tell them what has gone in the meantime.
 */
#include "engine/core/ActionManager.h"

#include <algorithm>
#include <cassert>

#include "engine/base/RefPtr.h"
#include "engine/core/Action.h"
#include "engine/scene/Node.h"

namespace engine {

struct ActionManager::Entry {
    RefPtr<Action> action;
    bool removed = false;
};

struct ActionManager::Element {
    // Not retained: the node must stay alive while it has an element here, because update() makes
    // a RefPtr from this pointer.
    Node* target = nullptr;
    bool paused = false;
    bool removed = false;
    std::vector<std::shared_ptr<Entry>> actions;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // An action runs on one node at a time; one still running elsewhere is refused.
    assert(!(action && action->isRunning()) && "action already running");
    if (!action || !target || action->isRunning())
        return;
    auto& element = elements_[target];
    if (!element) {
        element = std::make_shared<Element>();
        element->target = target;
        // The paused argument counts only for a node's first action; later ones follow the state
        // the element already has.
        element->paused = paused;
        order_.push_back(element);
    }
    auto entry = std::make_shared<Entry>();
    entry->action = action;
    element->actions.push_back(entry);
    // Started last, so that code run by the start already finds the action listed.
    action->startWithTarget(target);
}

// The flag is set before stop(), so a nested removal of the same entry returns at once. Callers
// pass an entry from their own copy of the list, since erasing would disturb a reference into
// element.actions.
void ActionManager::removeEntry(Element& element, const std::shared_ptr<Entry>& entry) {
    if (entry->removed)
        return;
    entry->removed = true;
    RefPtr<Action> action = entry->action;  // its stop() may be the last thing it does
    std::erase(element.actions, entry);
    if (action->isRunning())
        action->stop();
}

void ActionManager::dropIfEmpty(const Node* target) {
    auto it = elements_.find(target);
    if (it == elements_.end() || !it->second->actions.empty())
        return;
    it->second->removed = true;
    std::erase(order_, it->second);
    elements_.erase(it);
}

void ActionManager::removeAction(Action* action) {
    if (!action || !action->getTarget())
        return;
    auto it = elements_.find(action->getTarget());
    if (it == elements_.end())
        return;
    std::shared_ptr<Element> element = it->second;
    for (auto actions = element->actions; const auto& entry : actions) {
        if (entry->action.get() == action) {
            removeEntry(*element, entry);
            break;
        }
    }
    // Uses the element's target because the action may already have been released.
    dropIfEmpty(element->target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = elements_.find(target);
    if (it == elements_.end())
        return;
    std::shared_ptr<Element> element = it->second;
    for (auto actions = element->actions; const auto& entry : actions) {
        if (entry->action->getTag() == tag) {
            removeEntry(*element, entry);
            break;
        }
    }
    dropIfEmpty(target);
}

// Actions that a stop() adds to the node during the loop are not in the copy and stay.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = elements_.find(target);
    if (it == elements_.end())
        return;
    std::shared_ptr<Element> element = it->second;
    for (auto actions = element->actions; const auto& entry : actions)
        removeEntry(*element, entry);
    dropIfEmpty(target);
}

void ActionManager::removeAllActions() {
    for (auto order = order_; const auto& element : order) {
        // The node of a removed element may have a newer element by now, or may no longer exist.
        if (!element->removed)
            removeAllActionsFromTarget(element->target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = elements_.find(target);
    if (it == elements_.end())
        return nullptr;
    for (const auto& entry : it->second->actions) {
        if (entry->action->getTag() == tag)
            return entry->action.get();
    }
    return nullptr;
}

// Includes the actions of a paused node.
std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = elements_.find(target);
    return it == elements_.end() ? 0 : it->second->actions.size();
}

// Has no effect on a node without actions, and the paused state is lost when its last action goes.
void ActionManager::pauseTarget(Node* target) {
    auto it = elements_.find(target);
    if (it != elements_.end())
        it->second->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = elements_.find(target);
    if (it != elements_.end())
        it->second->paused = false;
}

void ActionManager::update(float dt) {
    for (auto order = order_; const auto& element : order) {
        if (element->removed || element->paused)
            continue;
        RefPtr<Node> hold(element->target);
        for (auto actions = element->actions; const auto& entry : actions) {
            // Checked before each action, because an earlier one may have paused the node or
            // removed this entry.
            if (entry->removed || element->removed || element->paused)
                continue;
            RefPtr<Action> action = entry->action;
            action->step(dt);
            if (entry->removed || !action->isDone())
                continue;
            removeEntry(*element, entry);
        }
        if (!element->removed)
            dropIfEmpty(element->target);
    }
}

}  // namespace engine
