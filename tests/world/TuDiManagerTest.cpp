/*
 * Puts farm fields in chosen states on a headless map and checks how they answer ticks, taps,
 * dragged items and paid speed-ups. A test writes the state into a building record, lets a layer
 * be placed for it, then acts through the layer or its manager. Results are read back from the
 * record, the player's goods, the requests queued, the goods flown in and the windows opened. The
 * queue of requests is not emptied between steps, so later checks in a test also cover what
 * earlier steps sent.
 */
#include "world/TuDiManager.h"

#include <gtest/gtest.h>

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"
#include "model/ConsumeHelper.h"
#include "model/CropFieldActions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "tests/world/KindsFixture.h"
#include "world/ItemSelectListLayer.h"
#include "world/OperateLayer.h"
#include "world/ShowCreateTime.h"
#include "world/TuDiBuildLayer.h"

namespace {

using kinds_test::KindsFixture;

constexpr int kFarmland = 10000;
constexpr int kWheat = 101;  // grows 120 s, thresholds 40 and 80, 1 experience, 60 s a premium unit
constexpr int kCorn = 102;   // unlocked at level 2
constexpr int kSickle = 901;
constexpr int kPlaceholderItem = 100031;  // a row without experience

class TuDiManagerTest : public KindsFixture {
protected:
    void SetUp() override {
        KindsFixture::SetUp();
        // The player comes first because the granary and every field made by field() are put on
        // this player's list.
        player_ = farmer();
        // Storage of 50 in the granary.
        building(1001, 2, 53, 51, player_);
    }

    // The state is written into the record before the layer is placed, so the layer finds it
    // complete from the start. The sowing time is given as an age: sownAgo 50 sets productTime 50
    // s before now, which leaves wheat 70 of its 120 s. A test with several fields passes other
    // tiles, as the default is one fixed place.
    TuDiBuildLayer* field(int objectId, int status, int crop = 0, double sownAgo = 0, int x = 63,
                          int y = 56) {
        Building* record = building(kFarmland, objectId, x, y, player_);
        record->status = status;
        record->productCID = crop;
        record->productTime = static_cast<int>(GameData::getInstance()->secondNow() - sownAgo);
        return place<TuDiBuildLayer>(record);
    }
    // A field without a crop clip reads as an empty string, so a failed comparison reports text
    // instead of following a null pointer.
    const char* clipOf(TuDiBuildLayer* layer) const {
        return layer->getCropClip() ? layer->getCropClip()->getName().c_str() : "";
    }

    mox::Player* player_ = nullptr;
};

TEST_F(TuDiManagerTest, TheCropShowsItsGrowthStageOnceAndTurnsWithTheField) {
    // An age of 50 s lies past the threshold at 40 and short of the one at 80, hence the clip
    // wait2 below.
    TuDiBuildLayer* growing = field(10, Building::kProducing, kWheat, 50);
    EXPECT_EQ(growing->getManager(), TuDiManager::getInstance());
    frames(1);
    EXPECT_STREQ(clipOf(growing), "wait2");
    // The clip is remembered by its pointer: a rebuilt clip could carry the same name, but the
    // test wants the very same instance.
    KPXMovieClipInstance* shown = growing->getCropClip();
    frames(3);
    EXPECT_EQ(growing->getCropClip(), shown) << "the same stage again does not restart the clip";
    EXPECT_EQ(growing->getCropHolder()->getScaleX(), 1);

    // Built by hand because field() has no parameter for the flip, here the final 1.
    Building* turned = building(kFarmland, 11, 66, 56, player_, 1);
    turned->status = Building::kRipe;
    turned->productCID = kWheat;
    TuDiBuildLayer* ripe = place<TuDiBuildLayer>(turned);
    EXPECT_STREQ(clipOf(ripe), "wait4");
    // The turn is made in two ways: the crop's holder is mirrored by a scale of -1, the ground
    // picture by its own flip flag.
    EXPECT_EQ(ripe->getCropHolder()->getScaleX(), -1);
    EXPECT_TRUE(ripe->getImageSprite()->isFlipX());

    // The shop's preview: the picture larger, no crop.
    auto* preview = dynamic_cast<TuDiBuildLayer*>(
        BuildingManager::createBuildByConfig(GameConfig::getRow<BuildingConfig>(kFarmland)));
    // An assertion that ends the test, since the lines after it follow this pointer.
    ASSERT_TRUE(preview);
    preview->initWithBuildConfig(GameConfig::getRow<BuildingConfig>(kFarmland));
    EXPECT_EQ(preview->getImageSprite()->getScale(), TuDiBuildLayer::kPreviewScale);
    EXPECT_EQ(preview->getCropHolder(), nullptr);
}

TEST_F(TuDiManagerTest, TheTickWalksTheStatuses) {
    TuDiBuildLayer* building = field(10, Building::kUnderConstruction);
    // Creation time one second in the past, so the building work is already over at the next tick.
    building->getBuilding()->createTime = static_cast<int>(GameData::getInstance()->secondNow()) - 1;
    frames(1);
    EXPECT_EQ(building->getStatus(), Building::kBuilt);
    // One status per tick: the first frame ends at built, and it takes a second one to reach idle.
    frames(1);
    EXPECT_EQ(building->getStatus(), Building::kIdle) << "a field has no box to open";
    // Only the crop and its start are written; the status stays idle, and the tick itself must
    // notice the crop and move on to producing.
    building->getBuilding()->productCID = kWheat;
    building->getBuilding()->productTime = static_cast<int>(GameData::getInstance()->secondNow()) - 119;
    frames(1);
    EXPECT_EQ(building->getStatus(), Building::kProducing);
    // The crop was 119 s old and needs 120, so two more seconds carry it over the end.
    seconds(2);
    EXPECT_EQ(building->getStatus(), Building::kRipe);
    EXPECT_STREQ(clipOf(building), "wait4");
    building->getBuilding()->status = Building::kIdle;
    building->getBuilding()->productCID = 0;
    frames(1);
    EXPECT_EQ(building->getCropHolder(), nullptr) << "an empty field shows no crop";
}

TEST_F(TuDiManagerTest, TapsOpenWhatTheStatusOffers) {
    TuDiBuildLayer* empty = field(10, Building::kIdle);
    empty->onClick({});
    ASSERT_TRUE(home_->getOperateLayer());
    ItemSelectListLayer* strip = home_->getOperateLayer()->getStrip();
    // Wheat at level 1, corn from level 2, ... : the crops the player may sow.
    EXPECT_EQ(strip->isVisible(), true);
    EXPECT_EQ(played("Tap_field.wav"), true);

    // Sown 500 s ago, far beyond the 120 s of wheat, so status and age agree. The field after this
    // one has the same status with an age of 5 s.
    TuDiBuildLayer* ripe = field(11, Building::kRipe, kWheat, 500, 65, 56);
    ripe->onClick({});
    ASSERT_TRUE(home_->getOperateLayer());
    EXPECT_TRUE(home_->getOperateLayer()->getStrip()->isVisible()) << "the sickle";

    // Ripe by status but its crop still growing: nothing to harvest with.
    TuDiBuildLayer* early = field(12, Building::kRipe, kWheat, 5, 67, 56);
    early->onClick({});
    ASSERT_TRUE(home_->getOperateLayer());
    EXPECT_FALSE(home_->getOperateLayer()->getStrip()->isVisible());

    TuDiBuildLayer* growing = field(13, Building::kProducing, kWheat, 5, 63, 58);
    growing->onClick({});
    EXPECT_TRUE(home_->getCreateTimeView());
    // The earlier taps left an operate layer open; tapping a growing field must close it as well
    // as show the time.
    EXPECT_FALSE(home_->getOperateLayer());

    TuDiBuildLayer* built = field(14, Building::kBuilt, 0, 0, 65, 58);
    built->onClick({});
    EXPECT_EQ(built->getStatus(), Building::kIdle);
    // The whole queue is compared, so this also proves that the four taps before it sent nothing.
    EXPECT_EQ(queued(), (std::vector<std::string>{"10007|14"}));
}

TEST_F(TuDiManagerTest, NothingWhileVisiting) {
    TuDiBuildLayer* empty = field(10, Building::kIdle);
    // The visit starts after the field is placed, so the tap meets an ordinary empty field and
    // only the visited player can hold it back.
    mox::Player* friendFarm = mox::Player::create();
    GameData::getInstance()->setVisitedPlayer(friendFarm);
    empty->onClick({});
    EXPECT_FALSE(home_->getOperateLayer());
    EXPECT_TRUE(sounds().empty());
}

TEST_F(TuDiManagerTest, HarvestFliesExperienceThenCropThenDrops) {
    TuDiBuildLayer* ripe = field(10, Building::kRipe, kWheat, 500);
    // The tenth harvest of the kind pays its collection drop (drop table 4: one good).
    for (int i = 0; i < 9; ++i)
        player_->addPlayerOptTimes(CropFieldActions::kHarvestOperation, kWheat);
    const int exp = player_->exp;
    EXPECT_EQ(ripe->optByItemConfig(item(kSickle), 0), BuildingManager::kOperated);
    EXPECT_EQ(player_->exp, exp + 1);
    EXPECT_EQ(player_->getItems(kWheat), 2);
    const std::vector<std::string> gains = home_->gains();
    // The drop's goods follow, 0.1 s apart.
    ASSERT_GE(gains.size(), 3u);
    EXPECT_EQ(gains[0], "3:1@0.0");
    EXPECT_EQ(gains[1], "101:2@0.1");
    // The goods of the drop are not pinned down, so only the last four characters, the delay, are
    // compared. The entry at index 2 must have 0.2 and later ones 0.3.
    for (std::size_t i = 2; i < gains.size(); ++i)
        EXPECT_EQ(gains[i].substr(gains[i].size() - 4), i == 2 ? "@0.2" : "@0.3");
    EXPECT_EQ(home_->flyIns[0].from, ripe->getPositionForAni());
    EXPECT_EQ(queued(), (std::vector<std::string>{"30001|10"}));
    EXPECT_EQ(ripe->getStatus(), Building::kIdle);
    EXPECT_EQ(ripe->getBuilding()->productCID, 0);
    EXPECT_TRUE(played("Cropping01.wav") || played("Cropping02.wav"));
    frames(1);
    EXPECT_EQ(ripe->getCropHolder(), nullptr);
}

TEST_F(TuDiManagerTest, HarvestWithoutExperienceStartsTheCropAtOnce) {
    BuildingConfig* farmland = GameConfig::getRow<BuildingConfig>(kFarmland);
    // The list belongs to the configuration row, so the addition holds for the kind and not just
    // for the field placed next.
    farmland->output->addObject(engine::Integer::create(kPlaceholderItem));
    TuDiBuildLayer* ripe = field(10, Building::kRipe, kPlaceholderItem, 500);
    EXPECT_EQ(ripe->optByItemConfig(item(kSickle), 0), BuildingManager::kOperated);
    // With no experience entry ahead of it the crop takes the delay 0.0, where wheat had 0.1.
    EXPECT_EQ(home_->gains(), (std::vector<std::string>{"100031:2@0.0"}));
}

TEST_F(TuDiManagerTest, WrongItemsDoNothingAndAFullGranaryStopsTheDrag) {
    TuDiBuildLayer* ripe = field(10, Building::kRipe, kWheat, 500);
    TuDiBuildLayer* empty = field(11, Building::kIdle, 0, 0, 65, 56);
    // Seeds are in stock, so the refusals that follow cannot come from a lack of them.
    give(player_, kWheat, 5);
    EXPECT_EQ(ripe->optByItemConfig(item(kWheat), 0), BuildingManager::kNothingDone);
    EXPECT_EQ(empty->optByItemConfig(item(kSickle), 0), BuildingManager::kNothingDone);
    EXPECT_EQ(empty->optByItemConfig(nullptr, 0), BuildingManager::kNothingDone);
    // Below the field's level.
    player_->level = 0;
    EXPECT_EQ(empty->optByItemConfig(item(kWheat), 0), BuildingManager::kNothingDone);
    // The level is raised again so that the full granary is the only thing left to stop the
    // harvest.
    player_->level = 30;
    EXPECT_TRUE(queued().empty());

    give(player_, kCorn, 45);  // 50 of 50: no room for a harvest of 2
    // A different answer from the wrong items above: those leave the drag going, while a full
    // granary ends it. The crop stays ripe and nothing is sent.
    EXPECT_EQ(ripe->optByItemConfig(item(kSickle), 0), BuildingManager::kStopDrag);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"capacity1"}));
    EXPECT_EQ(ripe->getStatus(), Building::kRipe);
    EXPECT_TRUE(queued().empty());
}

TEST_F(TuDiManagerTest, SeedingGoesThroughTheMaterialGate) {
    TuDiBuildLayer* first = field(10, Building::kIdle);
    TuDiBuildLayer* second = field(11, Building::kIdle, 0, 0, 65, 56);
    give(player_, kWheat, 2);
    // Sowing answers with the codes of ConsumeHelper, because the seed is paid for as a material
    // before the field changes.
    EXPECT_EQ(first->optByItemConfig(item(kWheat), 0), ConsumeHelper::kGoingAhead);
    EXPECT_EQ(first->getStatus(), Building::kProducing);
    EXPECT_EQ(first->getBuilding()->productCID, kWheat);
    EXPECT_EQ(player_->getItems(kWheat), 1);
    // The request carries the field's object id, then the crop.
    EXPECT_EQ(queued(), (std::vector<std::string>{"30000|10,101"}));
    EXPECT_TRUE(played("Seeding01.wav") || played("Seeding02.wav") || played("Seeding03.wav"));
    // The last seed: a field grows wheat, so no confirmation is asked.
    EXPECT_EQ(second->optByItemConfig(item(kWheat), 0), ConsumeHelper::kGoingAhead);
    EXPECT_EQ(player_->getItems(kWheat), 0);
    // None left: the purchase window, and the drag stops.
    TuDiBuildLayer* third = field(12, Building::kIdle, 0, 0, 67, 56);
    EXPECT_EQ(third->optByItemConfig(item(kWheat), 0), ConsumeHelper::kPurchaseOpened);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMaterial"}));
    EXPECT_EQ(windows_->needOf(kWheat), 1);
    // Still the two sowings from before: opening the purchase window sends nothing.
    EXPECT_EQ(queued().size(), 2u);
}

// The gate's callback may run long after the drag: after the last-seed confirmation or a purchase.
TEST_F(TuDiManagerTest, DeferredSeedingDoesNothingOnceTheFieldIsSownGoneOrAnotherFarmIsShown) {
    give(player_, kCorn, 1);  // the last one, and no field grows corn: the confirmation opens
    // Starts a sowing that waits for confirmation and hands back the stored answer for the caller
    // to run later. The old answer is cleared first, so finding one afterwards proves that this
    // call opened the dialog. The drag is told to go ahead although nothing is sown yet.
    auto confirmLater = [&](TuDiBuildLayer* layer) {
        windows_->lastAnswer = nullptr;
        EXPECT_EQ(layer->optByItemConfig(item(kCorn), 0), ConsumeHelper::kGoingAhead);
        EXPECT_TRUE(windows_->lastAnswer);
        return windows_->lastAnswer;
    };
    // Sown meanwhile.
    TuDiBuildLayer* sown = field(10, Building::kIdle);
    auto answer = confirmLater(sown);
    // The crop is set on the record directly, which queues no request and leaves the check for an
    // empty queue meaningful.
    sown->getBuilding()->product(kWheat);
    answer(1);
    // Gone from the map.
    TuDiBuildLayer* gone = field(11, Building::kIdle, 0, 0, 65, 56);
    answer = confirmLater(gone);
    // The field leaves both the grid and the scene while its answer is still held.
    grid_->removeBuild(gone);
    gone->removeFromParent();
    answer(1);
    // Another farm shown.
    TuDiBuildLayer* mine = field(12, Building::kIdle, 0, 0, 67, 56);
    answer = confirmLater(mine);
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    answer(1);
    GameData::getInstance()->setVisitedPlayer(nullptr);
    EXPECT_TRUE(queued().empty());
    // The seed is taken when the answer is carried out, not when the dialog opens, so the single
    // corn survives all three abandoned attempts.
    EXPECT_EQ(player_->getItems(kCorn), 1);
    EXPECT_EQ(dialogs_->outOfStep, 0);
    // Still there and empty: the confirmation sows it.
    answer = confirmLater(mine);
    answer(1);
    EXPECT_EQ(queued(), (std::vector<std::string>{"30000|12,102"}));
    EXPECT_EQ(player_->getItems(kCorn), 0);
}

TEST_F(TuDiManagerTest, SpeedUpPaysTheRoundedUpPrice) {
    TuDiBuildLayer* growing = field(10, Building::kProducing, kWheat, 50);  // 70 s left: 2 units
    player_->money = 1;
    // The price is 70 s divided by 60 s a unit, rounded up to 2, so a single unit falls short and
    // the purchase window opens.
    EXPECT_EQ(growing->getManager()->speedUpProduct(growing, 0), BuildingManager::kNothingDone);
    EXPECT_EQ(windows_->calls, (std::vector<std::string>{"buyMoney"}));
    EXPECT_TRUE(queued().empty());
    player_->money = 5;
    EXPECT_EQ(growing->getManager()->speedUpProduct(growing, 0), BuildingManager::kOperated);
    EXPECT_EQ(player_->money, 3);
    EXPECT_EQ(queued(), (std::vector<std::string>{"30002|10"}));
    ASSERT_FALSE(home_->flyIns.empty());
    // The two units fly as a payment, so the entry is not marked as a gain.
    EXPECT_FALSE(home_->flyIns.back().gain);
    EXPECT_EQ(home_->flyIns.back().count, 2);
    frames(1);
    EXPECT_EQ(growing->getStatus(), Building::kRipe);
}

// A crop whose row asks no price (or nothing left) is still reported finished.
TEST_F(TuDiManagerTest, ACropSpeedUpAtPriceZeroStillSends30002) {
    // No seconds per premium unit means no price, although the crop still has 70 s to grow.
    item(kWheat)->speedTime = 0;
    TuDiBuildLayer* growing = field(10, Building::kProducing, kWheat, 50);
    const int money = player_->money;
    EXPECT_EQ(growing->getManager()->speedUpProduct(growing, 0), BuildingManager::kOperated);
    EXPECT_EQ(player_->money, money);
    EXPECT_EQ(queued(), (std::vector<std::string>{"30002|10"}));
}

// Gold, money, experience and unknown ids have no item row: such a crop is neither shown nor sent.
// A crop without an item row (premium money, an unknown id) shows nothing and cannot be sped up; the
// harvest drops it with a log (the harvest sent), so the field can be sown again, and gives nothing.
TEST_F(TuDiManagerTest, ItemRowLookupsOfCropsAreGuarded) {
    // The requests expected so far; it grows by one harvest a round because the queue keeps those
    // of the round before.
    std::vector<std::string> harvests;
    for (int crop : {2, 424242}) {
        SCOPED_TRACE(crop);
        // The remainder keeps the two rounds apart: crop 2 gives object 12 at x 67, crop 424242
        // divides evenly by 7 and gives object 10 at x 63.
        const int objectId = 10 + crop % 7;
        TuDiBuildLayer* ripe = field(objectId, Building::kRipe, crop, 500, 63 + crop % 7 * 2, 56);
        frames(1);
        EXPECT_EQ(ripe->getCropHolder(), nullptr);
        EXPECT_EQ(ripe->getManager()->speedUpProduct(ripe, 0), BuildingManager::kNothingDone);
        EXPECT_EQ(queued(), harvests);
        // Made anew in each round, just before the harvest whose message it has to catch.
        engine::LogCapture log;
        EXPECT_EQ(ripe->optByItemConfig(item(kSickle), 0), BuildingManager::kOperated);
        EXPECT_TRUE(log.contains("field " + std::to_string(objectId) + ": the crop " + std::to_string(crop) +
                                 " has no item row, dropped"));
        EXPECT_EQ(ripe->getStatus(), Building::kIdle);
        EXPECT_EQ(ripe->getBuilding()->productCID, 0);
        harvests.push_back("30001|" + std::to_string(objectId));
        EXPECT_EQ(queued(), harvests);
    }
    // Neither round flew anything in, so the dropped crops brought no experience and no goods.
    EXPECT_TRUE(home_->flyIns.empty());
    EXPECT_EQ(dialogs_->outOfStep, 0);
}

}  // namespace
