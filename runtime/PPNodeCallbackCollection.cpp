/*
 * Passes node events on to a list of callbacks while holding one reference to the object behind
 * each member. Members may change the list, or lose their last reference, during an event, so
 * forEach() works on a copy with its own references. A callback removed during a pass is still
 * called in it; one added waits for the next event.
 */
#include "runtime/PPNodeCallbackCollection.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace PPLib {

PPNodeCallbackCollection::~PPNodeCallbackCollection() {
    clear();
}

void PPNodeCallbackCollection::add(PPNodeCallback* callback) {
    // Ignoring duplicates keeps one reference per member, which the single release in remove()
    // balances.
    if (!callback || contains(callback))
        return;
    if (engine::Ref* object = callback->getObject())
        object->retain();
    members_.push_back(callback);
}

void PPNodeCallbackCollection::remove(PPNodeCallback* callback) {
    auto it = std::find(members_.begin(), members_.end(), callback);
    if (it == members_.end())
        return;
    // Erased before the release, which may destroy the object and run code that comes back to this
    // collection.
    members_.erase(it);
    if (engine::Ref* object = callback->getObject())
        object->release();
}

void PPNodeCallbackCollection::clear() {
    std::vector<PPNodeCallback*> members;
    // Emptying the list first means that code run by a release sees no members and cannot release
    // one twice.
    members.swap(members_);
    for (PPNodeCallback* callback : members) {
        if (engine::Ref* object = callback->getObject())
            object->release();
    }
}

bool PPNodeCallbackCollection::contains(PPNodeCallback* callback) const {
    return std::find(members_.begin(), members_.end(), callback) != members_.end();
}

template <typename Call>
void PPNodeCallbackCollection::forEach(Call call) {
    // A callback may add or remove members: call a snapshot, each held for its call.
    std::vector<PPNodeCallback*> snapshot = members_;
    // Every object is retained before the first call, so an early callback cannot destroy a later
    // one in the copy. A null object is stored as an empty reference and its callback is still
    // called.
    std::vector<engine::RefPtr<engine::Ref>> keep;
    keep.reserve(snapshot.size());
    for (PPNodeCallback* callback : snapshot)
        keep.emplace_back(callback->getObject());
    for (PPNodeCallback* callback : snapshot)
        call(callback);
}

void PPNodeCallbackCollection::ppNodeStartCallback(PPNode* node) {
    forEach([&](PPNodeCallback* c) { c->ppNodeStartCallback(node); });
}

void PPNodeCallbackCollection::ppNodeStepCallback(PPNode* node, float time) {
    forEach([&](PPNodeCallback* c) { c->ppNodeStepCallback(node, time); });
}

void PPNodeCallbackCollection::ppNodeBeginSlowStopCallback(PPNode* node, float time) {
    forEach([&](PPNodeCallback* c) { c->ppNodeBeginSlowStopCallback(node, time); });
}

void PPNodeCallbackCollection::ppNodeStopCallback(PPNode* node, float time) {
    forEach([&](PPNodeCallback* c) { c->ppNodeStopCallback(node, time); });
}

}  // namespace PPLib
