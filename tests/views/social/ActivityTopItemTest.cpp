// A ranking entry: a summary the host holds is shown at once; a missing one is asked for and looked
// for every frame until it arrives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/SimplePlayerInfo.h"
#include "net/codec/MoxASObject.h"
#include "tests/views/social/EventsFixture.h"
#include "views/social/ActivityTopItem.h"
#include "views/social/FriendManager.h"
#include "world/LabelText.h"

namespace {

using events_test::EventsFixture;

// Records the names asked for and does not call the base method, so a test can tell both that a
// request was made and how many there were.
class AskedSummaries : public FriendManager {
public:
    std::vector<std::string> asked;
    void addNeedSimpleInfo(const std::string& name) override { asked.push_back(name); }
};

class ActivityTopItemTest : public EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        friends_ = new AskedSummaries();
        // Installed before the farm loads and before any entry exists, so a request made through
        // the manager ends up in the recorder.
        FriendManager::replaceInstance(friends_);
        loadFarm("rich");
    }
    void TearDown() override {
        // The manager is a singleton and would carry its recorded names into the next test. After
        // this call friends_ must not be used.
        FriendManager::Destory();
        EventsFixture::TearDown();
    }
    // Gives the host a summary holding just two fields: name, by which an entry finds it, and
    // showName, which the entry displays.
    void learn(const std::string& name, const std::string& shown) {
        mox::MoxASObject* record = devserver::GameChannel::object(2);
        devserver::GameChannel::add(record, "name", mox::MoxASObject::objectWithString(name.c_str()));
        devserver::GameChannel::add(record, "showName", mox::MoxASObject::objectWithString(shown.c_str()));
        host_->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(record));
    }
    // The entry has to be in the scene, since its search for a missing summary advances with the
    // frames the test steps.
    ActivityTopItem* entry() {
        ActivityTopItem* item = ActivityTopItem::create();
        scene()->addChild(item);
        return item;
    }

    AskedSummaries* friends_ = nullptr;
};

TEST_F(ActivityTopItemTest, AKnownSummaryShowsAtOnce) {
    // The summary is learned before initWithName, so the entry finds it during the call: no frame
    // is stepped, nothing is asked for and it never waits.
    learn("friend-b", "Bea");
    ActivityTopItem* item = entry();
    item->initWithName("friend-b", 3);
    EXPECT_EQ(item->getNameLabel()->getString(), "Bea");
    EXPECT_EQ(labelText(item->getRankLabel()), "3");
    EXPECT_FALSE(item->isWaiting());
    EXPECT_TRUE(friends_->asked.empty());
}

TEST_F(ActivityTopItemTest, AMissingSummaryIsAskedForAndShownWhenItArrives) {
    ActivityTopItem* item = entry();
    engine::Sprite* head = item->getHead();
    item->initWithName("stranger", 7);
    // Comparing the whole list also proves that initWithName asked exactly once.
    EXPECT_EQ(friends_->asked, (std::vector<std::string>{"stranger"}));
    // Thirty frames without a summary must leave the placeholder name and the same head sprite in
    // place.
    stepFrames(30);
    EXPECT_TRUE(item->isWaiting());  // still looking
    EXPECT_EQ(item->getNameLabel()->getString(), "NAME");
    EXPECT_EQ(item->getHead(), head);

    learn("stranger", "Stella");
    // One frame is enough, because a waiting entry looks in the host again on each frame.
    stepFrames(1);
    EXPECT_FALSE(item->isWaiting());
    EXPECT_EQ(item->getNameLabel()->getString(), "Stella");
    item->removeFromParent();
}

}  // namespace
