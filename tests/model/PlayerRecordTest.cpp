/*
 * Checks what counting a player's operations sets off: a collection drop at every tenth harvest,
 * and an achievement banner with its sound. Counts go in through the player or straight into its
 * record, and the effects are read from the returned dictionary, a recording top layer and the
 * audio queue.
 */
#include "model/PlayerRecord.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "model/AchievementConfig.h"
#include "platform/AudioManager.h"
#include "tests/model/PlayerFixture.h"

namespace {

class RecordingTop : public TopLayerSeam {
public:
    std::vector<std::string> banners;
    void showArchCanGetAni(const std::string& name) override { banners.push_back(name); }
};

class PlayerRecordTest : public PlayerFixture {
protected:
    void SetUp() override {
        // The base fixture sets up first, so the recording layer is the last one installed when a
        // test body starts.
        PlayerFixture::SetUp();
        top_ = new RecordingTop();
        TopLayerSeam::replaceImplementation(top_);
    }

    std::size_t achievementSounds() const {
        // The queue belongs to a shared instance and may already hold entries, so callers compare
        // the count before and after instead of expecting an absolute number.
        const auto& queue = AudioManager::getInstance()->soundQueue();
        return static_cast<std::size_t>(std::count(queue.begin(), queue.end(), "Achievemennt_Done.mp3"));
    }

    RecordingTop* top_ = nullptr;
};

// Collection row 1: a drop of table 1 (randomType 0) or 4 every 10 harvests.
TEST_F(PlayerRecordTest, CollectionDropOnEveryTenthHarvest) {
    mox::Player* player = bareHost(5);
    player->randomKey = 12345;
    for (int harvest = 1; harvest <= 9; ++harvest)
        EXPECT_EQ(player->addPlayerOptTimes(1, 101), nullptr) << harvest;
    engine::Dictionary* drop = player->addPlayerOptTimes(1, 101);
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(intIn(drop, "101"), 3);  // 7584 rem 4 = 0: the first entry
    EXPECT_EQ(player->randomKey, 24691);
    // The drop call leaves the sub-kind one short; the next counts both keys again.
    EXPECT_EQ(player->getPlayerOptTimes(1, 0), 10);
    EXPECT_EQ(player->getPlayerOptTimes(1, 101), 9);
    // This eleventh call brings the sub-kind to 10 and still drops nothing: the drop follows the
    // total of operation 1, not the count of 101.
    EXPECT_EQ(player->addPlayerOptTimes(1, 101), nullptr);
    EXPECT_EQ(player->getPlayerOptTimes(1, 101), 10);
    EXPECT_EQ(player->getPlayerOptTimes(1, 0), 11);
}

TEST_F(PlayerRecordTest, BannerWhenThePhaseNeededExactlyOneMore) {
    mox::Player* player = bareHost(5);
    player->pRecord = PlayerRecord::create();
    // Achievement 1 counts operation 1, phase 1 at 10; the record starts at 9 and 8.
    struct Case {
        int start;
        int add;
        std::size_t banners;
    };
    // 9 + 1 reaches phase 1 with the one harvest that was missing. 8 + 5 also passes 10 but needed
    // two, so no banner shows, and 10 + 1 starts with the phase already reached.
    for (Case c : {Case{9, 1, 1}, Case{8, 5, 0}, Case{10, 1, 0}}) {
        player->pRecord->totalRecord = engine::Dictionary::create();
        player->pRecord->totalRecord->setObject(engine::Integer::create(c.start), "1");
        top_->banners.clear();
        std::size_t sounds = achievementSounds();
        player->pRecord->addTimesToTotalRecord("1", c.add);
        EXPECT_EQ(top_->banners.size(), c.banners) << c.start << "+" << c.add;
        EXPECT_EQ(achievementSounds() - sounds, c.banners);
        EXPECT_EQ(player->pRecord->getOptTimes("1"), c.start + c.add);
    }
    // A phase number past the achievement's last phase falls back to the name of phase 3.
    AchievementConfig* first = GameConfig::getRow<AchievementConfig>(1);
    EXPECT_EQ(first->getName(7), first->getName(3));
}

}  // namespace
