/*
 * Delays an item's start with a one-shot callback on the engine scheduler. The key and this object
 * together identify the callback, so startDelay can replace it and stopDelay cancel it.
 */
#include "runtime/PPDelayStartUtil.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "runtime/PPNodeProtocol.h"

namespace PPLib {

namespace {
constexpr const char* kScheduleKey = "PPDelayStartUtil::start";
}

PPDelayStartUtil* PPDelayStartUtil::create(PPNodeProtocol* item) {
    if (!item)
        return nullptr;
    auto* util = new PPDelayStartUtil(item);
    util->autorelease();
    return util;
}

PPDelayStartUtil::PPDelayStartUtil(PPNodeProtocol* item)
    : item_(item), scheduler_(engine::Director::getInstance()->getScheduler()) {
    item_->getObject()->retain();
}

PPDelayStartUtil::~PPDelayStartUtil() {
    // The callback uses this object and its item, so it is cancelled before the item's reference
    // is given back.
    stopDelay();
    item_->getObject()->release();
}

void PPDelayStartUtil::startDelay(float seconds) {
    stopDelay();
    scheduler_->scheduleOnce([this](float) { item_->start(); }, this, seconds, kScheduleKey);
}

void PPDelayStartUtil::stopDelay() {
    // The scheduler goes with its director (tests, process end).
    if (engine::Director* director = engine::Director::peekInstance();
        director && director->getScheduler() == scheduler_)
        scheduler_->unschedule(kScheduleKey, this);
}

bool PPDelayStartUtil::isPending() const {
    engine::Director* director = engine::Director::peekInstance();
    return director && director->getScheduler() == scheduler_ && scheduler_->isScheduled(kScheduleKey, this);
}

}  // namespace PPLib
