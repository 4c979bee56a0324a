/*
 * Starts and stops a set of particle items kept in two lists: both are stopped with the group, but
 * only autoStartItems_ are started by it. An item is in at most one list, and the group holds one
 * reference to it. Calls to the items run over a snapshot with extra references, because an item
 * may change the lists meanwhile.
 */
#include "runtime/PPGroup.h"

#include <algorithm>

#include "engine/base/RefPtr.h"
#include "runtime/KPTimer.h"

namespace PPLib {

namespace {

// Leaves the reference count alone, so addItem can move an item between the lists on the reference
// it already has.
bool eraseFrom(std::vector<PPNodeProtocol*>& items, PPNodeProtocol* item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end())
        return false;
    items.erase(it);
    return true;
}

// Items may leave the group (and lose their last holder) while it calls them.
std::vector<engine::RefPtr<engine::Ref>> held(const std::vector<PPNodeProtocol*>& items) {
    std::vector<engine::RefPtr<engine::Ref>> hold;
    hold.reserve(items.size());
    for (PPNodeProtocol* item : items)
        hold.emplace_back(item->getObject());
    return hold;
}

}  // namespace

PPGroup* PPGroup::create() {
    auto* group = new PPGroup();
    group->autorelease();
    return group;
}

PPGroup::PPGroup() : timer_(engine::retained(KPTimer::create(kTimerInterval))) {
    timer_->start();
}

PPGroup::~PPGroup() {
    // The timer's callback uses this group, so it is stopped before the members go.
    timer_->stop();
    engine::releaseAndClear(timer_);
    for (auto* list : {&autoStartItems_, &otherItems_}) {
        for (PPNodeProtocol* item : *list)
            item->getObject()->release();
        list->clear();
    }
}

void PPGroup::addItem(PPNodeProtocol* item, bool autoStart) {
    if (!item)
        return;
    std::vector<PPNodeProtocol*>& to = autoStart ? autoStartItems_ : otherItems_;
    std::vector<PPNodeProtocol*>& from = autoStart ? otherItems_ : autoStartItems_;
    if (std::find(to.begin(), to.end(), item) != to.end())
        return;
    // Only an item new to the group is retained; one found in the other list brings its reference
    // along.
    if (!eraseFrom(from, item))
        item->getObject()->retain();
    to.push_back(item);
}

void PPGroup::removeItem(PPNodeProtocol* item) {
    // An unknown or null item is found in neither list and so is not touched.
    if (eraseFrom(autoStartItems_, item) || eraseFrom(otherItems_, item))
        item->getObject()->release();
}

bool PPGroup::contains(PPNodeProtocol* item, bool autoStart) const {
    const std::vector<PPNodeProtocol*>& items = autoStart ? autoStartItems_ : otherItems_;
    return std::find(items.begin(), items.end(), item) != items.end();
}

std::vector<PPNodeProtocol*> PPGroup::snapshot() const {
    std::vector<PPNodeProtocol*> all = autoStartItems_;
    all.insert(all.end(), otherItems_.begin(), otherItems_.end());
    return all;
}

void PPGroup::start() {
    // A call to an item may drop the group's last outside reference, and the lists are still read
    // afterwards.
    engine::RefPtr<PPGroup> keep(this);
    std::vector<PPNodeProtocol*> all = snapshot();
    std::vector<engine::RefPtr<engine::Ref>> hold = held(all);
    for (PPNodeProtocol* item : all) {
        if (slowStopOnStart_)
            item->slowStop();
        else
            item->stop();
    }
    for (PPNodeProtocol* item : all) {
        // The live list is asked again, so an item that was removed or moved to otherItems_ during
        // the stops is not started.
        if (std::find(autoStartItems_.begin(), autoStartItems_.end(), item) != autoStartItems_.end())
            item->start();
    }
}

void PPGroup::stop() {
    timer_->reset();
    passOn(&PPNodeProtocol::stop);
}

void PPGroup::slowStop() {
    timer_->reset();
    passOn(&PPNodeProtocol::slowStop);
}

// Auto-start items are called first. Unlike in start, an item removed during the loop still gets
// its call.
void PPGroup::passOn(void (PPNodeProtocol::*call)()) {
    engine::RefPtr<PPGroup> keep(this);
    std::vector<PPNodeProtocol*> all = snapshot();
    std::vector<engine::RefPtr<engine::Ref>> hold = held(all);
    for (PPNodeProtocol* item : all)
        (item->*call)();
}

void PPGroup::delayStart(int n) {
    timer_->timer([this] { start(); }, n, 1, 0);
}

}  // namespace PPLib
