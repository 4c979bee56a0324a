#pragma once

// The event windows on the rich farm against the loopback game server and its account engine: the farm's events replaced, on
// the host and in the server's record alike, by a running contribution event on row 4 ("act-7": five
// thresholds 10-150, hands in 2 wheat and 1 egg, a top list of 12) and a past event of 15 entries
// whose total is its target.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "model/GameConfig.h"
#include "model/SystemActivity.h"
#include "net/codec/MoxASObject.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "engine/scene/Sprite.h"
#include "views/social/ActivityView.h"

namespace events_test {

class EventsFixture : public economy_test::FarmWindowsFixture {
protected:
    static constexpr int kContributionRow = 4;
    static constexpr int kTarget = 2000;

    static engine::Array* topList(int entries) {
        engine::Array* list = engine::Array::create();
        for (int i = 1; i <= entries; ++i)
            list->addObject(engine::String::create("player-" + std::to_string(i) + ":" + std::to_string(i)));
        return list;
    }
    // The events on the host; the server's record follows with storeEvents.
    void setEvents() {
        SystemActivity* current = host_->curActivity.get();
        current->cid = kContributionRow;
        current->myScore = 20;
        current->myPhase = 1;
        current->totalScore = 1234567;
        current->topList = topList(12);
        SystemActivity* last = host_->lastActivity.get();
        last->cid = kContributionRow;
        last->totalScore = kTarget;
        last->topList = topList(15);
    }
    void storeEvents() {
        mox::MoxASObject* record = testsupport::sampleRecord("rich");
        GameConfig::setMember(record, "curActivity", host_->curActivity->toAmf());
        GameConfig::setMember(record, "lastActivity", host_->lastActivity->toAmf());
        loopback_->channel.setPlayerRecord(record);
    }
    // Rich with the fixture's events, on the server too, whose account engine applies the commands.
    void loadEvents() {
        loadRich();
        setEvents();
        storeEvents();
        installRules();
    }
    ActivityView* openEvents() {
        manager()->showActivityView();
        stepSeconds(0.5);
        return shown<ActivityView>();
    }
    template <typename Page>
    Page* page(ActivityView* window) const {
        return window ? dynamic_cast<Page*>(window->getPage()) : nullptr;
    }
    // A tap on a side tab of the window.
    void tapTab(ActivityView* window, int tab) { tapOn(window->getSideTab(tab)); }

};

}  // namespace events_test
