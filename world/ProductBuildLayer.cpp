/*
 * Shows a building that makes goods: a wait clip chosen by status, a star effect with it, and a
 * row of finished goods in front, along with its sounds. showImage rebuilds the picture from the
 * config's clip file. After that movieClipFinish picks the next clip, called by the listener when
 * a round ends and by changeBuildStatus when the status changes. The goods' icons sit on the
 * grid's effect layer and not under this node, so icons_ keeps track of them and leaving the scene
 * has to remove them explicitly.
 */
#include "world/ProductBuildLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/scene/Sprite.h"
#include "model/Building.h"
#include "model/BuildingConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelHelpers.h"
#include "platform/HelperFunctions.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "state/GameData.h"
#include "ui/CommandEffectLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"
#include "world/KindSupport.h"

namespace {

// The twelve machine rows (building ids 10008 to 10019): click sound, working sounds (prefix and
// how many) and where the clip stands in the picture.
struct MachineRow {
    const char* clickSound;
    const char* workPrefix;
    int workSounds;
    float clipX, clipY;
};
// The position in the table is the building id minus kFirstMachine, so the order of the rows
// matters. A row left out would be filled with null names, not reported by the compiler.
constexpr MachineRow kMachines[ProductBuildLayer::kMachineRows] = {
    {"bakery.mp3", "Bakery_Action", 2, 0, 0},           {"FoodMixer.mp3", "FoodMixer_Action", 1, 40, 0},
    {"milkmill.mp3", "milkmill_Action", 1, 10, 25},     {"SugarMill.mp3", "SugarMill_Action", 1, 35, 35},
    {"CornMill.mp3", "CornMill_action", 2, 35, 20},     {"BBQ.mp3", "BBQ_ACTION", 2, 25, 0},
    {"PieKitchen.mp3", "PieKitchen_Action", 1, 40, 20}, {"Loom.mp3", "Loom_Action", 2, 0, 35},
    {"CakeOven.mp3", "CakeOven_Action", 1, 60, 50},     {"forge.mp3", "Forge_Action", 2, 35, 5},
    {"juicepress.mp3", "JuicePress_Action", 2, 0, 0},   {"Wine.mp3", "Wine_Action", 1, 35, 25},
};

// Gives names such as "wait2" or "eef1", which have to match the clip names inside the building's
// clip file.
std::string clipName(const char* prefix, int number) {
    return prefix + std::to_string(number);
}

}  // namespace

// The listener is autoreleased, so whoever creates it must hold a reference; movieClipFinish
// stores it in waitListener_.
WaitActionListener* WaitActionListener::create(ProductBuildLayer* layer, int clip) {
    auto* listener = new WaitActionListener(layer, clip);
    listener->autorelease();
    return listener;
}

WaitActionListener::WaitActionListener(ProductBuildLayer* layer, int clip)
    : BuildingLayerMovieListener(layer, clipName("wait", clip)), clip_(clip) {}

bool WaitActionListener::onRound(KPXMovieClipInstance*, const char*, const char*, int, const kpxEventExData*,
                                 _kpxContinueEventState, void*) {
    // layer_ is null once dropWaitListener has cut the link, and a late round event is then
    // ignored. The cast holds because the constructor accepts only a ProductBuildLayer.
    if (layer_)
        static_cast<ProductBuildLayer*>(layer_)->movieClipFinish(clip_);
    return true;
}

ProductBuildLayer* ProductBuildLayer::create() {
    return createWithPriority<ProductBuildLayer>(0);
}

ProductBuildLayer::ProductBuildLayer() : icons_(engine::Array::create()) {}

// The clip may hold the listener longer than this layer lives, so the listener's pointer back to
// the layer is cleared first.
ProductBuildLayer::~ProductBuildLayer() {
    dropWaitListener();
    removeIcons();
}

// Wraps any id into the table; the second modulo is needed because the first can be negative. An
// id one below the first machine gives -1, then 11; one past the last gives 0. Sounds therefore
// have a row for every id, while getAdjustPoint gives a zero offset outside the range.
int ProductBuildLayer::machineRow(int gid) {
    return ((gid - kFirstMachine) % kMachineRows + kMachineRows) % kMachineRows;
}

engine::Point ProductBuildLayer::getAdjustPoint(int gid) {
    if (gid < kFirstMachine || gid >= kFirstMachine + kMachineRows)
        return {};
    const MachineRow& row = kMachines[gid - kFirstMachine];
    return {row.clipX, row.clipY};
}

void ProductBuildLayer::dropWaitListener() {
    if (waitListener_) {
        waitListener_->forgetLayer();
        waitListener_ = nullptr;
    }
}

// Each icon is detached from its parent first; emptying the list alone would leave the pictures on
// the map.
void ProductBuildLayer::removeIcons() {
    for (std::size_t i = 0; i < icons_->count(); ++i) {
        if (auto* icon = dynamic_cast<engine::Node*>(icons_->objectAtIndex(i)))
            icon->removeFromParent();
    }
    icons_->removeAllObjects();
}

void ProductBuildLayer::showImage() {
    // Cut before resetImage discards the old clip, so no round event from it can reach the layer
    // during the rebuild.
    dropWaitListener();
    resetImage();
    starClip_ = nullptr;  // it played on the clip file that went
    starLevel_ = 0;
    removeIcons();
    BuildingConfig* config = getConfig();
    if (!config)
        return;
    showClipFile(config->getAni());
    // -1 stands for no finished clip, so this start is not counted as an idle round.
    movieClipFinish(-1);
    refreshProductInfo();
}

void ProductBuildLayer::changeBuildStatus(int status) {
    BuildingLayer::changeBuildStatus(status);
    // Reporting the idle clip swaps to the working clip at once when production starts. On a
    // change to idle, a running working clip is normally kept until its round ends; its own
    // listener then reports it and the idle clip follows.
    movieClipFinish(kIdleClip);
}

// clip is the number of the clip whose round just ended. A producing building wants the working
// clip; others want the idle clip, apart from the occasional variation below.
void ProductBuildLayer::movieClipFinish(int clip) {
    Building* building = getBuilding();
    int wanted = kIdleClip;
    bool keep = false;
    if (building && building->status == Building::kProducing) {
        wanted = kWorkingClip;
    } else if (building && building->status == Building::kIdle && clip == kIdleClip) {
        const int rounds = kindsupport::isVisiting() ? kIdleRoundsVisiting : kIdleRounds;
        // With a limit of 3, rounds one to three keep the idle clip; the fourth resets the counter
        // and picks the variation. When the variation ends, clip is no longer kIdleClip, so the
        // idle clip comes back.
        if (++idleRounds_ <= rounds) {
            keep = true;
        } else {
            idleRounds_ = 0;
            wanted = kIdleVariationClip;
        }
    }
    // Without a clip there is nothing to keep, so one is created even when the wanted number
    // equals the finished one.
    keep = imageClip_ && (keep || wanted == clip);
    auto* file = dynamic_cast<KPXMovieClipStage*>(imageNode_);
    if (!keep && file) {
        const std::string name = clipName("wait", wanted);
        // A clip that already has the wanted name is reused, and only its repeat, position and
        // flip are set again.
        if (imageClip_ && imageClip_->getName() != name) {
            imageClip_->removeSelf();
            imageClip_ = nullptr;
            dropWaitListener();
        }
        if (!imageClip_) {
            imageClip_ = file->createMovieClipInstanceByName(name);
            if (imageClip_) {
                // The listener is given the number of the new clip and reports it back at each
                // round; that number is what the next choice is based on.
                waitListener_ = WaitActionListener::create(this, wanted);
                imageClip_->addEventListener(KPXMovieClipInstance::kEventRound,
                                             kpx_event_selector(WaitActionListener::onRound),
                                             waitListener_.get());
            }
        }
        if (imageClip_) {
            imageClip_->setRepeat(-1);
            imageClip_->setPosition(engine::Point(0, 0));
            const engine::Point offset = getAdjustPoint(getConfig() ? getConfig()->gid : 0);
            if (building && isFlip()) {
                // A scale of -1 mirrors the clip about its own origin, so it is moved right by the
                // picture's width to cover its tiles again: in a picture 200 wide, x 30 lands at
                // 170. The file's x offset changes sign for the same reason, 40 becoming -40.
                imageClip_->setScaleX(-1);
                imageClip_->setPosition(
                    engine::Point(GameMapUtil::getContentSize(getTileWidth(), getTileHeigth()).width, 0));
                file->setPosition(-offset.x, offset.y);
            } else {
                file->setPosition(offset);
            }
        }
    }
    // Runs even when the clip was kept, because the star level can change in between and the
    // effect takes its position from the clip.
    showStarEffect();
}

void ProductBuildLayer::showStarEffect() {
    Building* building = getBuilding();
    auto* file = dynamic_cast<KPXMovieClipStage*>(imageNode_);
    if (!building || !file)
        return;
    const int level = building->curStarLevel(true);
    if (level >= 1 && level != starLevel_) {
        if (starClip_)
            starClip_->removeSelf();
        // Stored even if the clip then cannot be created, so a missing effect is not requested
        // again at each round but only when the level changes.
        starLevel_ = level;
        // Levels beyond the third show the third's effect.
        starClip_ = file->createMovieClipInstanceByName(clipName("eef", std::min(level, kMaxStarEffect)));
        if (starClip_) {
            starClip_->setRepeat(-1);
            starClip_->setZorder(kStarEffectZ);
        }
    }
    placeStarEffect();
}

void ProductBuildLayer::placeStarEffect() {
    if (!starClip_)
        return;
    // Taking over the main clip's position gives a flipped building's effect the same shift by the
    // picture's width, which its own mirroring needs.
    starClip_->setPosition(imageClip_ ? imageClip_->getPosition() : engine::Point(0, 0));
    starClip_->setScaleX(isFlip() ? -1 : 1);
}

// A flag of 0 plays the click sound; any other value plays one of the row's numbered working
// sounds.
void ProductBuildLayer::playNormalClickSound(int flag) {
    BuildingConfig* config = getConfig();
    if (!config || !checkCanPlaySound())
        return;
    const MachineRow& row = kMachines[machineRow(config->gid)];
    if (flag == 0) {
        kindsupport::playSound(row.clickSound);
        return;
    }
    char name[64];
    // The number is padded to two digits: "Loom_Action" with 2 gives "Loom_Action02.mp3".
    std::snprintf(name, sizeof name, "%s%02d.mp3", row.workPrefix,
                  GameData::getInstance()->randomValue(1, row.workSounds + 1));
    kindsupport::playSound(name);
}

// Uses the tile with the highest x and y of the building: one of 3 by 3 tiles at (10, 20) gives
// tile (12, 22).
engine::Point ProductBuildLayer::frontTileCentre() const {
    return GameMapUtil::getCenterPosition(engine::Rect(static_cast<float>(getTileX() + getTileWidth() - 1),
                                                       static_cast<float>(getTileY() + getTileHeigth() - 1),
                                                       1, 1));
}

void ProductBuildLayer::refreshProductInfo() {
    Building* building = getBuilding();
    BuildingConfig* config = getConfig();
    mox::GridLayer* grid = kindsupport::grid();
    if (kindsupport::isVisiting() || !building || !config || config->type != BuildingConfig::kMachine)
        return;
    const std::size_t finished = building->productList ? building->productList->count() : 0;
    // With no finished goods, or nowhere to draw them, the old icons go too, so collected goods do
    // not stay on the map.
    if (finished == 0 || !grid || !grid->getEffectLayer()) {
        removeIcons();
        return;
    }
    // Surplus icons are taken from the end, so those left keep their index, and with it their
    // place in the row; the loop below then gives them their new pictures.
    while (icons_->count() > finished) {
        if (auto* icon = dynamic_cast<engine::Node*>(icons_->lastObject()))
            icon->removeFromParent();
        icons_->removeLastObject();
    }
    const engine::Point front = frontTileCentre();
    for (std::size_t i = 0; i < std::min<std::size_t>(finished, kMaxIcons); ++i) {
        auto* entry = dynamic_cast<engine::Integer*>(building->productList->objectAtIndex(i));
        ItemConfig* item = entry ? model::itemRow(entry->getValue()) : nullptr;
        engine::Sprite* icon = nullptr;
        if (i < icons_->count()) {
            icon = dynamic_cast<engine::Sprite*>(icons_->objectAtIndex(i));
            if (icon)
                icon->setTexture(item ? zelkGetTexture(item->getImage()) : nullptr);
        } else {
            // A good without a row of its own keeps its place in the row but shows nothing.
            icon = item ? engine::Sprite::create(item->getImage()) : nullptr;
            if (!icon)
                icon = engine::Sprite::create();
            const engine::Size size = icon->getContentSize();
            // An empty sprite has no size, and the check avoids dividing by zero when scaling the
            // icon to kIconSize.
            if (size.width != 0 && size.height != 0) {
                icon->setScaleX(kIconSize / size.width);
                icon->setScaleY(kIconSize / size.height);
            }
            // Each further icon gets a lower z, so where neighbours overlap the earlier good lies
            // on top.
            grid->getEffectLayer()->addChild(icon, kIconZ - static_cast<int>(i));
            icons_->addObject(icon);
        }
        if (!icon)
            continue;
        // 0, -15, +15, -30, +30, ...: even places to the right, odd ones to the left.
        const float shift = static_cast<float>((i + 1) / 2) * kIconSpacing * (i % 2 == 0 ? 1.0f : -1.0f);
        icon->setPosition(front + engine::Point(shift, 0));
        // Only the first icon carries the effect, and the tag check keeps repeated refreshes from
        // stacking more of them on it.
        if (i == 0 && !icon->getChildByTag(kIconEffectTag)) {
            if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
                effect->showEffect(kIconEffect);
                icon->addChild(effect, kIconEffectTag, kIconEffectTag);
            }
        }
    }
}

// Has to be called while the icons are still up: an empty row is taken to mean that there is
// nothing to collect, and no effect plays.
void ProductBuildLayer::showProductCollectAni() {
    mox::GridLayer* grid = kindsupport::grid();
    if (icons_->count() == 0 || !grid || !grid->getEffectLayer())
        return;
    if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
        effect->showEffect(kCollectEffect);
        effect->setPosition(frontTileCentre() - engine::Point(kCollectEffectShift, 0));
        grid->getEffectLayer()->addChild(effect);
    }
}

void ProductBuildLayer::onEnter() {
    BuildingLayer::onEnter();
    // onExit took the icons down, so the row is built again from the building's product list on
    // each entry.
    refreshProductInfo();
}

void ProductBuildLayer::onExit() {
    // The icons hang on the effect layer and would otherwise remain on the map after this building
    // has left it.
    removeIcons();
    BuildingLayer::onExit();
}
