// The scripts of the first three levels on the new player's farm: each level's check resumes where
// the farm and the counters stand (a table per level), and the first steps of level 1 move on only
// through the taps, the guide's walk, the movie's OK and the hooks they wait for.
#include "onboarding/TutoFirstLevels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "onboarding/ChangeFarmNameView.h"
#include "platform/I18nLocal.h"
#include "tests/onboarding/TutoFixture.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"

namespace tuto_test {
namespace {

// Each case puts the farm into a state through the helpers, then runs the layer's check and reads
// the answer from the layer's sub-stage, step, running script and the text on screen. The farm has
// to be ready before the check, since that call picks the step. The table tests share one loop
// that rebuilds the whole fixture for each row. The other tests follow a single script onward,
// either from a check or by setting the layer's script, sub-stage and step by hand and calling
// next(true), which runs the step already set.
constexpr int kCastle = 1000;
constexpr int kGranary = 1001;
constexpr int kWarehouse = 1002;
constexpr int kCoop = 10001;
constexpr int kBakery = 10008;
constexpr int kFeedMill = 10009;
constexpr int kChick = 20000;

class TutoFirstLevelsTest : public TutoFixture {
public:  // the table rows' set-ups reach the helpers
    void SetUp() override {
        TutoFixture::SetUp();
        loadFarm("new");
    }

    // The match is on a label's whole text, anywhere below the node, so a dialog showing a longer
    // text that merely contains this one does not count.
    bool dialogShows(const char* key) const { return shows(tuto_->dialogNode, getLocalizedString(key, key)); }
    // Before the guide has been created npcNode is null, and that counts as not saying it; a
    // hidden guide does not count either.
    bool guideSays(const char* key) const {
        return tuto_->npcNode && tuto_->npcNode->isVisible() &&
               shows(tuto_->npcNode, getLocalizedString(key, key));
    }

    Building* building(int kind) const { return host_->getBuildByCid(kind); }
    // This counter is kept under the bakery's kind, while done() counts under 0.
    void bakedOnce() { host_->addPlayerOptTimes(11, kBakery); }
    // Any one of the fields will do, as only their number matters to the rows that use this.
    void removeOneField() { host_->buildList->removeObject(building(10000)); }
    // The default age of a million seconds, over eleven days, makes a building under construction
    // one whose time has run out, so the check goes to its box. Pass a small age to keep it
    // building: the castle at 1 second is still renovating and the script moves on to the granary.
    void setStatus(int kind, int status, double startedSecondsAgo = 1e6) {
        Building* b = building(kind);
        // A fatal assertion leaves only this helper; the row that called it still goes on to its
        // check.
        ASSERT_NE(b, nullptr) << kind;
        b->status = status;
        b->createTime = static_cast<int>(wallNow() - startedSecondsAgo);
    }
    // Adds to the counter rather than setting it, so a row states the total only because it starts
    // from a fresh farm.
    void done(int op, int times = 1) { host_->addPlayerOptTimes(op, 0, times); }
    // Counters and buildings of a farm that renamed itself and renovated everything.
    void pastTheRenovations() {
        done(1);
        done(18);
        done(19);
        // The coop is left as the farm has it, which is why this set-up alone resumes at the
        // coop's box. A row that needs one of these three in another status must set it after this
        // call, or it is overwritten.
        for (int kind : {kCastle, kGranary, kWarehouse})
            setStatus(kind, Building::kIdle);
    }
    // Also sets the coop idle, so that the check gets past the coop's box to the chicks. The age
    // matters for eating chicks: one that began a second ago still has time left to speed up.
    void chicks(int n, int status, double eatingSecondsAgo = 0) {
        Building* coop = building(kCoop);
        coop->status = Building::kIdle;
        for (int i = 0; i < n; ++i) {
            // Ids start at 900 on every call, so a second call on the same farm would repeat them.
            Animal* chick = Animal::create(kChick, 900 + i);
            chick->status = status;
            chick->eatTime = static_cast<int>(wallNow() - eatingSecondsAgo);
            coop->addAnimal(chick);
        }
    }
    // Puts the building straight into the host's list, without the shop or a purchase, and returns
    // it so that a row can set more, such as a product. The id comes from the kind's last two
    // digits: the bakery 10008 gets 808, the feed mill 10009 gets 809 and a field 800. Two
    // buildings of one kind placed on the same farm would share an id.
    Building* place(int kind, int x, int y, int status, double startedSecondsAgo = 1e6) {
        Building* b =
            Building::create(kind, 800 + kind % 100, static_cast<int>(wallNow() - startedSecondsAgo));
        b->tx = x;
        b->ty = y;
        b->status = status;
        host_->buildList->addObject(b);
        return b;
    }
    // checkTuto is not told the level, so the player's level must be set first.
    void check(int level) {
        host_->level = level;
        tuto_->checkTuto(false);
    }
    // The checked stage: the sub-stage and step the check left running; a level done leaves sub-stage
    // 0, no script and the level's first step.
    struct Resume {
        const char* farm;
        std::function<void(TutoFirstLevelsTest&)> setUp;
        int subStage;
        int stepId;
        const char* shown;  // the text on screen first (dialog or guide), or null
    };
    void expectResumes(int level, const std::vector<Resume>& table) {
        for (const Resume& row : table) {
            SCOPED_TRACE(row.farm);
            // The test framework has already run SetUp once, so each row first tears that farm
            // down and builds its own. The last row's farm is left for the framework's own
            // TearDown, which keeps the calls paired.
            TearDown();
            SetUp();
            row.setUp(*this);
            check(level);
            EXPECT_EQ(tuto_->subStage, row.subStage);
            EXPECT_EQ(tuto_->stepId, row.stepId);
            // Sub-stage 0 alone does not mean the level is done. The row at step 10 has sub-stage
            // 0 with a text showing, so its script must still be running, while the idle bakery
            // has no text but sub-stage 104, so script 2 runs. Only sub-stage 0 without a text
            // expects 0.
            EXPECT_EQ(tuto_->levelScript, row.subStage == 0 && !row.shown ? 0 : level);
            if (row.shown) {
                EXPECT_TRUE(dialogShows(row.shown) || guideSays(row.shown)) << row.shown;
            }
        }
    }
    void tapNowhere() { tap({480, 420}); }
};

TEST_F(TutoFirstLevelsTest, LevelOneResumesWhereTheFarmStands) {
    using T = TutoFirstLevelsTest;
    expectResumes(1, {
                         {"new player: the story", [](T&) {}, 1, 1, "TutoDialog:1_1"},
                         {"harvested: sowing", [](T& t) { t.done(1); }, 2, 7, "TutoDialog:7_1"},
                         // Step 10 drops the sub-stage to 0 while the layer still claims every touch.
                         {"sown, not renamed", [](T& t) { t.done(1), t.done(18); }, 0, 10, "TutoDialog:10_1"},
                         {"renamed: the castle", [](T& t) { t.done(1), t.done(18), t.done(19); }, 4, 12,
                          "TutoDialog:12_1"},
                         {"castle renovating, granary to repair",
                          [](T& t) {
                              t.done(1), t.done(18), t.done(19);
                              t.setStatus(kCastle, Building::kUnderConstruction, 1);
                          },
                          5, 15, "TutoDialog:15_1"},
                         {"castle in use, granary's box",
                          [](T& t) {
                              t.done(1), t.done(18), t.done(19);
                              t.setStatus(kCastle, Building::kIdle);
                              // Still marked as under construction, but with the default age its
                              // time is long over, so step 18 is expected rather than a later
                              // building.
                              t.setStatus(kGranary, Building::kUnderConstruction);
                          },
                          5, 18, "TutoDialog:18_1"},
                         {"castle's box before the granary",
                          [](T& t) {
                              t.done(1), t.done(18), t.done(19);
                              t.setStatus(kCastle, Building::kBuilt);
                          },
                          4, 14, "TutoDialog:14_1"},
                         {"warehouse to repair",
                          [](T& t) {
                              t.pastTheRenovations();
                              // Must follow pastTheRenovations, which has just set the warehouse
                              // idle.
                              t.setStatus(kWarehouse, Building::kNeedsRepair);
                          },
                          6, 20, "TutoDialog:20_1"},
                         {"warehouse's box",
                          [](T& t) {
                              t.pastTheRenovations();
                              t.setStatus(kWarehouse, Building::kBuilt);
                          },
                          6, 22, "TutoDialog:22_1"},
                         {"coop's box", [](T& t) { t.pastTheRenovations(); }, 7, 24, "TutoDialog:24_1"},
                         {"two chicks: buy more",
                          [](T& t) {
                              t.pastTheRenovations();
                              t.chicks(2, Animal::kHungry);
                          },
                          8, 26, "TutoDialog:26_1"},
                         {"third chick, two feedings: feed",
                          [](T& t) {
                              t.pastTheRenovations();
                              t.chicks(3, Animal::kHungry);
                              // All three chicks are hungry, but only two feedings are counted, so
                              // feeding comes next and its text is the step's third one.
                              t.done(21, 2);
                          },
                          9, 30, "TutoDialog:30_3"},
                         {"three collections: done",
                          [](T& t) {
                              t.pastTheRenovations();
                              // Hungry chicks do not bring the feeding step back: the three
                              // collections counted below end the level.
                              t.chicks(3, Animal::kHungry);
                              t.done(21, 3);
                              t.done(2, 3);
                          },
                          0, 1, nullptr},
                         {"a chick still eating: speed up",
                          [](T& t) {
                              t.pastTheRenovations();
                              t.chicks(3, Animal::kEating, 1);
                              t.done(21, 3);
                          },
                          10, 32, "TutoDialog:32_1"},
                         {"every product ready: collect",
                          [](T& t) {
                              t.pastTheRenovations();
                              t.chicks(3, Animal::kReady);
                              t.done(21, 3);
                          },
                          11, 34, "TutoDialog:34_1"},
                     });
}

TEST_F(TutoFirstLevelsTest, LevelsTwoAndThreeResumeWhereTheirMachinesStand) {
    using T = TutoFirstLevelsTest;
    expectResumes(
        2, {
               {"no bakery", [](T&) {}, 101, 101, "TutoDialog:101_1"},
               {"bakery building", [](T& t) { t.place(kBakery, 70, 62, Building::kUnderConstruction, 1); },
                102, 104, "TutoDialog:104_1"},
               {"bakery's box", [](T& t) { t.place(kBakery, 70, 62, Building::kBuilt); }, 103, 105,
                "TutoDialog:105_1"},
               {"bakery idle", [](T& t) { t.place(kBakery, 70, 62, Building::kIdle); }, 104, 106, nullptr},
               {"bread baking", [](T& t) { t.place(kBakery, 70, 62, Building::kIdle)->productCID = 401; }, 0,
                101, nullptr},
               {"baked once",
                [](T& t) {
                    // Idle and without a product, exactly as in the row that resumes at 104; the
                    // counter alone makes this one done.
                    t.place(kBakery, 70, 62, Building::kIdle);
                    t.bakedOnce();
                },
                0, 101, nullptr},
           });
    // Six leaves the farm's fields as they are. The rows capture this lambda by reference, which
    // holds because expectResumes runs them before it returns.
    auto fields = [](T& t, int n) {
        t.place(kFeedMill, 70, 62, Building::kIdle);
        // The new player has six fields; one more or one less.
        if (n == 7)
            t.place(10000, 72, 70, Building::kIdle);
        if (n == 5)
            t.removeOneField();
    };
    // Only exactly six fields resume at step 204; both five and seven count as the level done.
    expectResumes(3, {
                         {"no feed mill", [](T&) {}, 201, 201, "TutoDialog:201_1"},
                         {"feed mill, six fields", [&](T& t) { fields(t, 6); }, 202, 204, "TutoDialog:204_1"},
                         {"feed mill, five fields", [&](T& t) { fields(t, 5); }, 0, 201, nullptr},
                         {"feed mill, seven fields", [&](T& t) { fields(t, 7); }, 0, 201, nullptr},
                     });
}

TEST_F(TutoFirstLevelsTest, TheStoryTheGuideAndTheFirstMovieMoveOnOnlyByTheirTaps) {
    check(1);
    EXPECT_EQ(java_.callsOf("velquornLogEvent").size(), 1u);
    stepSeconds(2.1);  // the story's fade
    // The story's first text is already up, so five taps show the other five within step 1, and
    // only the sixth tap moves to step 2.
    for (const char* key :
         {"TutoDialog:1_2", "TutoDialog:1_3", "TutoDialog:1_4", "TutoDialog:1_5", "TutoDialog:1_6"}) {
        tapNowhere();
        EXPECT_TRUE(dialogShows(key)) << key;
        EXPECT_EQ(tuto_->stepId, 1);
    }
    tapNowhere();
    ASSERT_EQ(tuto_->stepId, 2);
    ASSERT_NE(tuto_->npcNode, nullptr);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapWaits);
    stepSeconds(1.1);  // the walk-in
    EXPECT_EQ(tuto_->stepId, 3);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapInRect);
    // Past the far corner by 50 both ways, so the point is outside the rectangle whatever its
    // size.
    tap({tuto_->allowedRect.getMaxX() + 50, tuto_->allowedRect.getMaxY() + 50});
    EXPECT_EQ(tuto_->stepId, 3) << "a tap beside the guide does nothing";
    tap({tuto_->allowedRect.getMidX(), tuto_->allowedRect.getMidY()});
    EXPECT_EQ(tuto_->stepId, 4);
    EXPECT_TRUE(dialogShows("TutoDialog:4_1"));
    tapNowhere();
    tapNowhere();
    tapNowhere();
    ASSERT_EQ(tuto_->stepId, 5);
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapWaits);
    ASSERT_TRUE(tuto_->movieOkButton);
    // Calls the button's handler directly, so the test need not play the movie until the button
    // appears.
    tuto_->menuCallback(tuto_->movieOkButton.get());
    EXPECT_EQ(tuto_->stepId, 6);
    EXPECT_EQ(tuto_->subStage, 1);
    EXPECT_TRUE(guideSays("TutoDialog:6_1"));
    EXPECT_EQ(tuto_->touchAction, TutoLayer::kTapOnBuilding);
    EXPECT_EQ(tuto_->targetOids.size(), 6u) << "the six ripe fields";
}

// The steps that wait for a field of a kind go on without one; the steps about a missing building
// end the script rather than leave a claimed screen waiting.
TEST_F(TutoFirstLevelsTest, StepsWithoutTheirFieldsGoOnAndWithoutTheirBuildingEnd) {
    tuto_->levelScript = 1;
    tuto_->subStage = 1;
    for (engine::Ref* object : *host_->buildList) {
        auto* field = dynamic_cast<Building*>(object);
        if (field && field->cid == 10000)
            field->productCID = 0;
    }
    tuto_->stepId = 6;
    tuto_->next(true);
    EXPECT_EQ(tuto_->stepId, 7) << "no ripe field: on to sowing";

    // The castle stays removed during the coop's turn, so the script's fields are set afresh for
    // each kind.
    for (int kind : {kCastle, kCoop}) {
        SCOPED_TRACE(kind);
        host_->buildList->removeObject(building(kind));
        tuto_->levelScript = 1;
        tuto_->subStage = 4;
        tuto_->stepId = kind == kCastle ? 12 : 25;
        // Claimed beforehand, so that finding touches passing afterwards proves that ending the
        // script released the screen.
        tuto_->touchMode = TutoLayer::kTouchesClaimed;
        tuto_->next(true);
        EXPECT_EQ(tuto_->levelScript, 0);
        EXPECT_EQ(tuto_->subStage, 0);
        EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
    }
}

TEST_F(TutoFirstLevelsTest, TheNameStepOpensTheNameWindowAtTheNameSubStage) {
    // Harvested and sown but with no rename counted, which makes the check start at step 10.
    done(1);
    done(18);
    check(1);
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesClaimed);
    tapNowhere();
    EXPECT_EQ(tuto_->stepId, 11);
    EXPECT_EQ(tuto_->subStage, ChangeFarmNameView::kTutorialSubStage);
    // The screen claimed in step 10 has to be let go here, or the name window would not get the
    // player's touches.
    EXPECT_EQ(tuto_->touchMode, TutoLayer::kTouchesPass);
}

}  // namespace
}  // namespace tuto_test
