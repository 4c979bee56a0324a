// The building layer: its tile rectangle and picture on a bare map, and on the rich sample farm its
// hit test, tint, click-sound throttle, tap bounce, the construction and opening animations and the
// tutorial arrow.
#include "world/BuildingLayer.h"

#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "model/BuildingConfig.h"
#include "model/SystemConfig.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/world/BuildingsFixture.h"
#include "tests/world/WorldFixture.h"
#include "world/BuildingLayerMovieListener.h"
#include "world/FunctionBuildManager.h"

namespace {

using world_test::WorldFixture;

// Runs on a bare grid without a farm. Its one kind is reshaped to 2 x 3 tiles, because a square
// footprint could not show whether a flip swaps width and height.
class BuildingLayerTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        makeGrid();
        // A 2 x 3 kind the base manager serves (a function building).
        kind_ = GameConfig::getRow<BuildingConfig>(1010);
        // A fatal assertion leaves SetUp before a null row is written to, and gtest then skips the
        // test body. The sizes go straight into the row returned by getRow, so they are set before
        // a test makes its layers.
        ASSERT_TRUE(kind_);
        kind_->tw = 2;
        kind_->th = 3;
    }
    BuildingConfig* kind_ = nullptr;
};

TEST_F(BuildingLayerTest, TileRectangleFromTheRecordTurnedWhenFlipped) {
    // The arguments give kind 1010 at tile (61, 55), and the trailing 1 is the flip. The 2 x 3 row
    // therefore has to read as 3 wide and 2 high on the layer.
    Building* record = building(1010, 50, 61, 55, nullptr, 1);
    BuildingLayer* layer = BuildingManager::createBuild(record);
    ASSERT_TRUE(layer);
    layer->initWithBuild(record);
    EXPECT_TRUE(layer->isFlip());
    EXPECT_EQ(layer->getTileX(), 61);
    EXPECT_EQ(layer->getTileY(), 55);
    EXPECT_EQ(layer->getTileWidth(), 3);
    EXPECT_EQ(layer->getTileHeigth(), 2);
    EXPECT_EQ(layer->getContentSize(), GameMapUtil::getContentSize(3, 2));
    EXPECT_EQ(layer->getStatus(), Building::kIdle);
    EXPECT_EQ(layer->getManager(), FunctionBuildManager::getInstance());
    // Three tiles from x 61 are 61 to 63 and two from y 55 are 55 to 56. So (63, 56) is the last
    // tile inside, while 64 and 57 are the first ones outside on each axis.
    EXPECT_TRUE(layer->isInRect({63, 56}));
    EXPECT_FALSE(layer->isInRect({64, 56}));
    EXPECT_FALSE(layer->isInRect({63, 57}));
    EXPECT_EQ(layer->getPositionForAni(), GameMapUtil::getCenterPosition(engine::Rect(61, 55, 3, 2)));
    // Turning the layer back swaps the sizes at once, without another initWithBuild. The position
    // is a separate step: refreshPosition(false) takes it from the record's tile and the current
    // footprint.
    layer->setIsFlip(false);
    EXPECT_EQ(layer->getTileWidth(), 2);
    EXPECT_EQ(layer->getTileHeigth(), 3);
    layer->refreshPosition(false);
    EXPECT_EQ(layer->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(61, 55, 2, 3)));

    // A building being placed counts from its placement tile, truncated.
    BuildingLayer* bought = BuildingLayer::create();
    // Initialised from a config row alone, the layer has no record. Its status is then -1 and its
    // tile comes from the placement tile instead of tx and ty.
    bought->initWithBuildConfig(kind_);
    bought->setPlacementTile({70.8f, 60.2f});
    EXPECT_EQ(bought->getBuilding(), nullptr);
    EXPECT_EQ(bought->getStatus(), -1);
    EXPECT_EQ(bought->getTileX(), 70);
    EXPECT_EQ(bought->getTileY(), 60);
    // The truncated origin (70, 60) with the unflipped 2 x 3 size covers x 70 to 71 and y 60 to
    // 62, so x 72 is already outside.
    EXPECT_TRUE(bought->isInRect({71, 62}));
    EXPECT_FALSE(bought->isInRect({72, 62}));
    // With true the layer is positioned from the placement tile, and the expected point is
    // computed from the fractional 70.8 and 60.2, not from the truncated tile that the hit test
    // counts from.
    bought->refreshPosition(true);
    EXPECT_EQ(bought->getPosition(), GameMapUtil::getLeftBottomPoint(engine::Rect(70.8f, 60.2f, 2, 3)));
}

TEST_F(BuildingLayerTest, ThePictureStandsOnTheFootprint) {
    Building* record = building(1000, 7, 60, 50, nullptr, 1);
    BuildingLayer* layer = BuildingManager::createBuild(record);
    layer->initWithBuild(record);
    // The layer's only direct child is the content node, and the picture hangs below that. Both
    // are anchored at the middle of their bottom edge and set at half the footprint's width, so
    // the picture grows upwards from the footprint's lower edge.
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    engine::Node* content = layer->getChildren().front();
    EXPECT_EQ(content->getAnchorPoint(), engine::Point(0.5f, 0));
    EXPECT_EQ(content->getPosition(), engine::Point(layer->getContentSize().width / 2, 0));
    EXPECT_EQ(content->getContentSize(), GameMapUtil::getContentSize(3, 3));
    // The picture comes first; a function building's signs follow it.
    ASSERT_GE(content->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(content->getChildren().front());
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->getAnchorPoint(), engine::Point(0.5f, 0));
    EXPECT_EQ(picture->getPosition(), engine::Point(layer->getContentSize().width / 2, 0));
    // The record's flip of 1 reaches the sprite as a horizontal mirror. The 3 x 3 footprint is
    // square, so here the mirror is the only visible effect of the flip.
    EXPECT_TRUE(picture->isFlipX());
    EXPECT_GT(picture->getContentSize().width, 0);
    // No record's row: nothing is made.
    EXPECT_EQ(BuildingManager::createBuild(building(424242, 8, 60, 50)), nullptr);
    // A null record gives null as well, so callers have to check the result before they call
    // initWithBuild on it.
    EXPECT_EQ(BuildingManager::createBuild(nullptr), nullptr);
}

}  // namespace

namespace {

using buildings_test::BuildingsFixture;

constexpr int kFlowerBed = 146;  // a decoration at (64, 69)
constexpr int kField = 118;      // an empty crop field at (63, 56)

// Each test starts from a freshly loaded rich farm, so tests may edit records, rows and the player
// without preparing the farm themselves.
class BuildingLayerOnTheFarmTest : public BuildingsFixture {
protected:
    void SetUp() override {
        BuildingsFixture::SetUp();
        loadFarm("rich");
    }

    // A plain layer of a record, on the map.
    BuildingLayer* placed(Building* record) {
        // The record's kind must have a config row, because createBuild returns null without one
        // and the next line uses the result unchecked. The layer joins the map through the call
        // that skips the placement check, so the caller picks the tile.
        BuildingLayer* layer = BuildingManager::createBuild(record);
        layer->initWithBuild(record);
        grid_->addBuildWithoutCheck(layer);
        return layer;
    }
};

TEST_F(BuildingLayerOnTheFarmTest, ARecordWithoutARowShowsNothing) {
    Building* unknown = Building::create(99999, 500, 0);
    // The layer is created directly because BuildingManager::createBuild would return null for
    // this kind. Initialising it must still leave a usable empty layer, with a zero footprint, no
    // picture and no actions allowed.
    BuildingLayer* layer = BuildingLayer::create();
    layer->initWithBuild(unknown);
    EXPECT_EQ(layer->getConfig(), nullptr);
    EXPECT_EQ(layer->getImageSprite(), nullptr);
    EXPECT_EQ(layer->getTileWidth(), 0);
    EXPECT_TRUE(layer->getContentLayer()->getChildren().empty());
    EXPECT_FALSE(layer->canOptBuild());
}

TEST_F(BuildingLayerOnTheFarmTest, HitTestIsThePictureBoxCentredOnTheFootprintEdgesIncluded) {
    // The base kind's test, on a plain layer of the bed's record (a decoration tests its own picture).
    ASSERT_NE(layerOf(kFlowerBed), nullptr);
    BuildingLayer* bed = BuildingLayer::create();
    bed->initWithBuild(host_->getBuildByOid(kFlowerBed));
    // The plain layer is not added to the map, so it borrows the position of the real bed. The
    // points below are offsets from that origin.
    bed->setPosition(layerOf(kFlowerBed)->getPosition());
    const engine::Point origin = bed->getPosition();
    // A 2 x 2 footprint is 256 wide; the row's 120 x 120 box starts 68 in.
    EXPECT_TRUE(bed->isInCurLayer(origin + engine::Point(68, 0)));
    EXPECT_TRUE(bed->isInCurLayer(origin + engine::Point(188, 120)));
    EXPECT_FALSE(bed->isInCurLayer(origin + engine::Point(67, 10)));
    EXPECT_FALSE(bed->isInCurLayer(origin + engine::Point(100, 121)));
    // Without a picture size the footprint's box counts.
    row(10037)->width = 0;
    // The row was changed after the layer was initialised and the result still changes, so the hit
    // test reads the size when it is asked. The fallback box is 256 x 128, with its far corner
    // included.
    EXPECT_TRUE(bed->isInCurLayer(origin + engine::Point(1, 1)));
    EXPECT_TRUE(bed->isInCurLayer(origin + engine::Point(256, 128)));
}

TEST_F(BuildingLayerOnTheFarmTest, TintHasOneTileAPieceColouredByPlaceability) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    // Setting the placeability is what creates the tint node. A 2 x 2 footprint needs four tiles,
    // and all of them turn red when the place is refused.
    bed->setIsPlaceAble(false);
    engine::SpriteBatchNode* tint = bed->getTileTint();
    ASSERT_NE(tint, nullptr);
    ASSERT_EQ(tint->getChildren().size(), 4u);
    for (engine::Node* tile : tint->getChildren())
        EXPECT_EQ(static_cast<engine::Sprite*>(tile)->getColor(), engine::Color3B(255, 0, 0));
    // Four different places inside the footprint's box.
    std::vector<engine::Point> places;
    for (engine::Node* tile : tint->getChildren()) {
        const engine::Point at = tile->getPosition();
        EXPECT_TRUE(at.x >= 0 && at.x < 256 && at.y >= 0 && at.y < 128) << at.x << "," << at.y;
        // Counting earlier positions catches tiles stacked on one spot, which the size check and
        // the bounds check would both let through.
        EXPECT_EQ(std::count(places.begin(), places.end(), at), 0);
        places.push_back(at);
    }
    bed->setIsPlaceAble(true);
    // The same node is recoloured, not rebuilt, when placeability changes. White leaves a sprite's
    // own colours unchanged.
    EXPECT_EQ(bed->getTileTint(), tint);
    EXPECT_EQ(static_cast<engine::Sprite*>(tint->getChildren()[0])->getColor(),
              engine::Color3B(255, 255, 255));
    // Returning to the normal look removes the tint node altogether, so getTileTint is null again
    // and a pointer kept from before must not be used.
    bed->showNormalAni();
    EXPECT_EQ(bed->getTileTint(), nullptr);
}

TEST_F(BuildingLayerOnTheFarmTest, ClickSoundThrottleCountsWholeSeconds) {
    // The limit of 2.9 is cut to 2 whole seconds. That is why the second request, 2.5 s after the
    // first, is granted; measured against 2.9 it would be refused.
    GameData::getSystemConfig()->soundSeconds = 2.9f;
    BuildingLayer* bed = layerOf(kFlowerBed);
    EXPECT_TRUE(bed->checkCanPlaySound());
    advance(2.5);  // more than 2 whole seconds
    EXPECT_TRUE(bed->checkCanPlaySound());
    advance(1.5);
    // A refused request must not restart the wait. Only then do 1.5 s and 0.6 s add up to the 2.1
    // s that lets the last request through; otherwise just 0.6 s would have passed.
    EXPECT_FALSE(bed->checkCanPlaySound());
    advance(0.6);  // 2.1 s since the last sound
    EXPECT_TRUE(bed->checkCanPlaySound());
}

TEST_F(BuildingLayerOnTheFarmTest, TapBouncesTreesAndDecorationsAtHomeOnly) {
    BuildingLayer* field = layerOf(kField);
    BuildingLayer* bed = layerOf(kFlowerBed);
    // Both layers get the same tap, but only the decoration starts an action on its content node.
    // The layer node itself is not what bounces.
    field->onClick(engine::Point());
    bed->onClick(engine::Point());
    EXPECT_EQ(field->getContentLayer()->numberOfRunningActions(), 0u);
    EXPECT_EQ(bed->getContentLayer()->numberOfRunningActions(), 1u);
    stepFrames(3);
    EXPECT_LT(bed->getContentLayer()->getScaleX(), 1.0f);
    // The bounce must end at exactly full scale on both axes, or repeated taps would leave the
    // picture distorted. It also has to be over before the visiting check, which expects no
    // running action.
    stepSeconds(0.3);
    EXPECT_FLOAT_EQ(bed->getContentLayer()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(bed->getContentLayer()->getScaleY(), 1.0f);

    // Having a visited player set means the farm on screen is someone else's. The same tap then
    // starts no bounce, and the building may not be operated.
    GameData::getInstance()->setVisitedPlayer(mox::Player::create());
    bed->onClick(engine::Point());
    EXPECT_EQ(bed->getContentLayer()->numberOfRunningActions(), 0u);
    EXPECT_FALSE(bed->canOptBuild());
}

TEST_F(BuildingLayerOnTheFarmTest, ConstructionDisplayBuildsItsClipOnceAndTheBoxReplacesIt) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    // This state hides the finished picture and shows the clip "building", parked on its hold
    // frame instead of playing.
    bed->showCreateImage(BuildingLayer::kPictureUnderConstruction);
    KPXMovieClipStage* stage = bed->getCreationStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(bed->getCreationClip(), nullptr);
    EXPECT_EQ(bed->getCreationClip()->getName(), "building");
    EXPECT_EQ(bed->getCreationClip()->getCurrentFrame(), BuildingLayer::kCreationHoldFrame);
    EXPECT_FALSE(bed->getImageSprite()->isVisible());
    // Fitted to the 2 x 2 footprint.
    EXPECT_FLOAT_EQ(stage->getScale(), 0.4f);
    // Asking for the state already shown keeps the same stage, so repeated calls do not reload the
    // clip. Only the change to the waiting state replaces the stage, with the clip "finish".
    bed->showCreateImage(BuildingLayer::kPictureUnderConstruction);
    EXPECT_EQ(bed->getCreationStage(), stage);
    bed->showCreateImage(BuildingLayer::kPictureWaitingToOpen);
    EXPECT_NE(bed->getCreationStage(), stage);
    EXPECT_EQ(bed->getCreationClip()->getName(), "finish");
}

TEST_F(BuildingLayerOnTheFarmTest, ConstructionStartSnapsOnItsFrameAndHoldsAtTheEndOfItsRound) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    // The busy flag goes up here and stays up until the clip's round has ended. Meanwhile the
    // state display must not replace the stage.
    bed->showStartCreateAni();
    EXPECT_TRUE(bed->isCreationBusy());
    KPXMovieClipStage* stage = bed->getCreationStage();
    ASSERT_NE(stage, nullptr);
    // Centred on a 5 x 5 footprint until it snaps: (5 - 2) x 128 / 2 and (5 - 2) x 64 / 2.
    EXPECT_EQ(stage->getPosition(), engine::Point(-192, -96));
    EXPECT_TRUE(played(BuildingLayer::kConstructionSound));
    // A tick's construction display leaves the running animation alone.
    bed->showCreateImage(BuildingLayer::kPictureUnderConstruction);
    EXPECT_EQ(bed->getCreationStage(), stage);
    EXPECT_FALSE(bed->getImageSprite()->isVisible());
    // At 24 frames a second, frame 47 is reached after about 1.96 s, and the extra 0.1 s steps
    // past it. The stage then jumps to the origin and to the 0.4 scale of the real footprint.
    stepSeconds(47.0 / 24 + 0.1);
    EXPECT_EQ(stage->getPosition(), engine::Point(0, 0));
    EXPECT_FLOAT_EQ(stage->getScale(), 0.4f);
    EXPECT_TRUE(bed->isCreationBusy());
    // The 64 frames last about 2.67 s, and by now about 3.06 s have passed. The end of the round
    // clears the busy flag and parks the clip on the hold frame, the same look that
    // showCreateImage gives.
    stepSeconds(1);  // the 64-frame round ends
    EXPECT_FALSE(bed->isCreationBusy());
    EXPECT_EQ(bed->getCreationClip()->getCurrentFrame(), BuildingLayer::kCreationHoldFrame);
}

TEST_F(BuildingLayerOnTheFarmTest, OpeningShowsThePictureAfterHalfASecondAndEndsWithItsRound) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    // The opening starts from the waiting box, so this puts the layer into the state that
    // showCreateFinishAni replaces with the clip "open".
    bed->showCreateImage(BuildingLayer::kPictureWaitingToOpen);
    bed->showCreateFinishAni();
    EXPECT_TRUE(bed->isCreationBusy());
    EXPECT_EQ(bed->getCreationClip()->getName(), "open");
    EXPECT_TRUE(played(BuildingLayer::kOpenSound));
    EXPECT_FALSE(bed->getImageSprite()->isVisible());
    // The picture returns while the clip is still on stage, so the two overlap for the second half
    // of the 1 s round. The end of the round then removes the stage and marks the state as opened.
    stepSeconds(0.5);
    EXPECT_TRUE(bed->getImageSprite()->isVisible());
    EXPECT_NE(bed->getCreationStage(), nullptr);
    stepSeconds(1);  // the 24-frame round ends
    EXPECT_FALSE(bed->isCreationBusy());
    EXPECT_EQ(bed->getCreationStage(), nullptr);
    EXPECT_EQ(bed->getCreationPictureState(), BuildingLayer::kPictureOpened);
}

// The "clear" round ends inside the update of a stage the layer itself holds: the layer leaves the
// map, and it and its stage last until the frame has ended.
TEST_F(BuildingLayerOnTheFarmTest, ClearClipRemovingItsOwnLayerInsideItsUpdateIsSafe) {
    Building* rock = Building::create(2001, 900, 0);
    rock->tx = 72;
    rock->ty = 72;
    engine::RefPtr<BuildingLayer> held = placed(rock);
    KPXMovieClipStage* stage =
        KPResourceCenter::sharedInstance()->loadKpxAniNode("var/animation/building/2001", true);
    ASSERT_NE(stage, nullptr);
    held->addChild(stage);
    KPXMovieClipInstance* clear = stage->createMovieClipInstanceByName("clear");
    ASSERT_NE(clear, nullptr);
    clear->setRepeat(-1);
    // The listener ties the clip's end-of-round event to the layer under the name "clear". When
    // that event arrives, the layer is taken out of the entity layer.
    clear->addEventListener(KPXMovieClipInstance::kEventRound,
                            kpx_event_selector(BuildingLayerMovieListener::onEventListener),
                            BuildingLayerMovieListener::create(held.get(), "clear"));
    // This takes the building off the grid but leaves its node in the entity layer, where the clip
    // goes on playing. The child count is read afterwards, so the drop by one can only come from
    // the end of the round.
    grid_->removeBuild(held.get());
    held = nullptr;  // only the map holds it now
    engine::Layer* entities = grid_->getEntityLayer();
    const std::size_t before = entities->getChildrenCount();
    stepSeconds(1);
    EXPECT_EQ(entities->getChildrenCount(), before - 1);
    // Further frames run after the removal, so an update that still reached the removed layer or
    // its stage would show up here.
    stepFrames(2);
}

// A clip that outlives its layer (a shared stage) calls no one at its next round.
TEST_F(BuildingLayerOnTheFarmTest, ClipOutlivingItsLayerCallsNoOne) {
    // The stage belongs to the grid and not to the layer, so its clip and the registered listeners
    // live on after the layer is destroyed.
    KPXMovieClipStage* shared = grid_->getNodeForCiTan();
    ASSERT_NE(shared, nullptr);
    KPXMovieClipInstance* clear = shared->createMovieClipInstanceByName("clear");
    ASSERT_NE(clear, nullptr);
    clear->setRepeat(-1);
    {
        engine::RefPtr<BuildingLayer> gone = BuildingLayer::create();
        BuildingLayerMovieListener* listener = BuildingLayerMovieListener::create(gone.get(), "building");
        clear->addEventListener(KPXMovieClipInstance::kEventRound,
                                kpx_event_selector(BuildingLayerMovieListener::onEventListener), listener);
        gone->createBuildingCreatingAni("building", true, true);  // registers its own listener too
        // Draining the pool inside the block drops the reference left by create(), so the RefPtr
        // is the last owner and the layer dies at the closing brace, before the clip's next round.
        drainAutoreleasePool();
    }
    stepSeconds(2);  // rounds end after the layer has gone
}

TEST_F(BuildingLayerOnTheFarmTest, TutorialArrowBobsAndIsMadeAfreshAfterItsRemoval) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    bed->showTutoJianTou(engine::Point(50, 80));
    engine::Sprite* arrow = bed->getTutoArrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_FLOAT_EQ(arrow->getRotation(), 35);
    EXPECT_EQ(arrow->getZOrder(), BuildingLayer::kArrowZ);
    // Half a second into the bob the arrow has risen by 20, from y 80 to 100. The tolerance allows
    // for frame steps that do not land exactly on the peak.
    stepSeconds(0.5);
    EXPECT_NEAR(arrow->getPosition().y, 100, 0.5f);
    bed->showTutoJianTou(engine::Point(10, 10));  // reused, placed again
    EXPECT_EQ(bed->getTutoArrow(), arrow);
    // Placing the arrow again must also drop the offset of the running bob, or its y would not be
    // exactly 10.
    EXPECT_EQ(arrow->getPosition(), engine::Point(10, 10));
    bed->hideTutoJianTou();
    EXPECT_EQ(bed->getTutoArrow(), nullptr);
    // Hiding an arrow that is already gone must do nothing. After that, showing it has to build a
    // new sprite, since the old one was removed and not just hidden.
    bed->hideTutoJianTou();
    bed->showTutoJianTou(engine::Point(20, 20));
    ASSERT_NE(bed->getTutoArrow(), nullptr);
    EXPECT_TRUE(bed->getTutoArrow()->isVisible());
    // A new picture hides the arrow but keeps it.
    bed->showImage();
    EXPECT_FALSE(bed->getTutoArrow()->isVisible());
}

TEST_F(BuildingLayerOnTheFarmTest, ClickSoundIsOneOfTwoByTheSharedDraw) {
    BuildingLayer* bed = layerOf(kFlowerBed);
    // Six calls at the same moment queue six sounds, so the wait kept by checkCanPlaySound is not
    // applied in here. The draw is random, so the test checks that each sound is one of the two
    // and not their order.
    for (int i = 0; i < 6; ++i)
        bed->playNormalClickSound(0);
    const std::vector<std::string>& queue = AudioManager::getInstance()->soundQueue();
    ASSERT_EQ(queue.size(), 6u);
    for (const std::string& sound : queue)
        EXPECT_TRUE(sound == BuildingLayer::kClickSounds[0] || sound == BuildingLayer::kClickSounds[1])
            << sound;
}

}  // namespace
