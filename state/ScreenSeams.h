#pragma once

// What the game's core (model/, state/) asks of the screens above it. Each interface is named after
// the presentation class that implements it and keeps that class's method names, so a call from the
// core reads as the documented call: `WindowManagerSeam::get()->showBuyMaterial(...)`. The app's
// wiring (app/PresentationWiring.cpp) installs the implementations at start-up; until then, and in the
// core's own tests, every call does nothing (tests put recorders in place with replaceImplementation).

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "platform/Seam.h"

namespace engine {
class Array;
class Dictionary;
class Node;
}  // namespace engine
class Building;
class LevelRewardConfig;
class Reward;

// The modal windows (ui/WindowManager).
class WindowManagerSeam : public Seam<WindowManagerSeam> {
public:
    using Callback = std::function<void(int)>;
    using MaterialCallback = Callback;

    // The purchase for what the host lacks of a need (material dictionary or item-list text).
    virtual void showBuyMaterial(engine::Dictionary* /*need*/, MaterialCallback /*callback*/, int /*flag*/) {}
    virtual void showBuyMaterial(const std::string& /*need*/, MaterialCallback /*callback*/, int /*flag*/) {}
    virtual void showBuyGoldWindows() {}
    virtual void showBuyMoneyWindows() {}
    // Storage kind 1 granary, 2 warehouse.
    virtual void showCapacityNoEnough(int /*kind*/) {}
    virtual void showLevelUpWindows(LevelRewardConfig* /*row*/) {}
    virtual void showGetItemWindow(const std::string& /*picture*/, int /*count*/) {}
    virtual void showStarLevelUp(Building* /*building*/) {}
    // The callback gets the pressed button's tag.
    virtual void showUseLastItemWindows(engine::Dictionary* /*items*/, Callback /*callback*/) {}
    // The land expansion window of an area.
    virtual void showExpanAreaView(int /*areaId*/) {}
    // An adventurer of the kind rose a level: its window waits in the queue until no window is open.
    virtual void addExploreNpcLevelUpToSeq(int /*npcKind*/) {}
};

// The player's messages and the fatal dialogs (ui/DialogManager).
class DialogManagerSeam : public Seam<DialogManagerSeam> {
public:
    using Answer = std::function<void(int button)>;

    // Button styles of the in-game messages.
    static constexpr int kStyleOk = 1;
    static constexpr int kStyleOkCancel = 2;
    static constexpr int kStyleOkBack = 4;
    static constexpr int kStyleRetryCancel = 5;

    // The in-game message; the answer gets 1 for OK or Retry, 0 for Cancel or Back.
    virtual void showCommonMessage(const std::string& /*title*/, const std::string& /*text*/,
                                   Answer /*answer*/, int /*style*/) {}
    // No title, no answer, style 1.
    virtual void showCommonMessage(const std::string& text) {
        showCommonMessage("", text, nullptr, kStyleOk);
    }
    // The connection failure of a site: Restart only, or Retry and Quit.
    virtual void showNetWorkError(bool /*restartOnly*/, int /*site*/) {}
    // The same dialog with Retry and Quit, saying that the file cannot be saved: something in the save
    // folder stands in its place and cannot be removed.
    virtual void showSaveFolderBlocked(int /*site*/, const std::string& /*name*/) {}
    // State that contradicts the server: Restart only.
    virtual void throwDataNoSync() {}
    virtual void showSessionTimeout() {}
    // Maintenance notice with the given text.
    virtual void showSystemInRemian(const std::string& /*text*/) {}
    // Type 0 Okay, 1 Restart, 2 Quit, other types no button; inGame shows it as an in-game message.
    virtual void showMessageFromServer(const std::string& /*text*/, int /*type*/, int /*inGame*/) {}
    virtual void showNeedDownloadNewClient(const std::string& /*text*/) {}
};

// The floating one-line tips (ui/TipManager).
class TipManagerSeam : public Seam<TipManagerSeam> {
public:
    // A yellow tip.
    virtual void showTipInfo(const std::string& /*text*/) {}
};

// The overlay's banners (ui/TopLayer, the one in the layer registry).
class TopLayerSeam : public Seam<TopLayerSeam> {
public:
    // The new-event poster.
    virtual void showHasNewActivityAni() {}
    // The achievement banner with its name.
    virtual void showArchCanGetAni(const std::string& /*name*/) {}
};

// The fly-ins of gained and spent items (ui/GameView, through the home screen).
class GameViewSeam : public Seam<GameViewSeam> {
public:
    virtual void showGetItem(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
    virtual void showDropItem(int /*itemId*/, int /*count*/, const engine::Point& /*from*/) {}
};

// The farm map's geometry (GameMapUtil): map-layer pixels of tile rectangles and of the screen.
class GameMapUtilSeam : public Seam<GameMapUtilSeam> {
public:
    // The centre of a tile rectangle's pixel box on the map.
    virtual engine::Point getCenterPosition(const engine::Rect& /*tileRect*/) const { return {}; }
    // The map-layer point under the middle of the visible screen, where gains and spends that belong
    // to no building fly from.
    virtual engine::Point getMapPositionInScreenCenter() const { return {}; }
};

// The farm map (mox::GridLayer).
class GridLayerSeam : public Seam<GridLayerSeam> {
public:
    // Redraws the locked and unlocked land after an expansion opened.
    virtual void refreshUnlockArea() {}
    // Entering the game: lays the map out, then places the buildings of a list (Building records).
    virtual void initInfo() {}
    virtual void initBuildList(engine::Array* /*buildings*/) {}
};

// The scripted tutorial (TutoLayer): the state the core reads and writes.
class TutoLayerSeam : public Seam<TutoLayerSeam> {
public:
    // 0: no tutorial sub-stage runs.
    int subStage = 0;
    // Above 0: the building or animal kind the running script wants the shop reopened at after a
    // failed placement.
    int shopId = 0;
    // Levels reached while a sub-stage ran; their level-up windows open when the tutorial ends.
    std::vector<int> deferredLevels;
    // The step inside the running script, read together with the sub-stage.
    int stepId = 0;
    // The object id of the animal the tutorial points at; 0 for none.
    int targetAnimalOid = 0;

    // Advances the tutorial: the next queued dialog, else (unless keepStep) the script's next step.
    virtual void next(bool /*keepStep*/) {}
    // After a successful feed, and after a successful collect, in the tutorial: points at the next
    // animal to serve, or advances.
    virtual void feedAnimalCheck() {}
    virtual void colleckAnimalCheck() {}
    // After an animal was bought in sub-stage 8: advances once the coop is stocked, else asks for
    // another.
    virtual void buyFeedAnimalCheck() {}
    // In sub-stage 10: points at an eating animal of the coop to speed up, or advances.
    virtual void speedAnimalCheck() {}
    // The delivery cart came home during sub-stage 301.
    virtual void showMacheTuto() {}
    // The first order's visitor stands on the farm, and is tapped.
    virtual void showSystemOrderTuto() {}
    virtual void showNpcSystemOrderDialog() {}
    // The tutorials of the tavern (1010) and of building 1012, started once they are built (every
    // window closed first).
    virtual void showJiuGuanTuto() {}
    virtual void showMaTouTuto() {}
    // The player closed the level-up window: the tutorial may start the new level's script.
    virtual void checkTuto(bool /*afterLevelUp*/) {}

    // The guide's figure that the tutorial put on the map (not held); a farm load forgets it.
    engine::Node* npcNode = nullptr;
};

// The movers on the roads (MoveAbleManager): the delivery cart, the visitors bringing orders and the
// reward gifts.
class MoveAbleManagerSeam : public Seam<MoveAbleManagerSeam> {
public:
    // The cart: whether its figure is on the map, whether it is driving, its home tile (loads are
    // paid and collected at the centre of the 2 x 2 tiles from there), its departure and the pop-up over it
    // when a load is collected.
    virtual bool hasCar() const { return false; }
    virtual bool isCarMoving() const { return false; }
    virtual engine::Point getCarInitPosition() const { return {}; }
    virtual void showReadyToGoAni() {}
    virtual void showCarCollectEffect() {}
    // The figure of the visitor bringing an order (by the order's object id): on the map, where, and
    // sent walking back.
    virtual bool hasNpcForSystemOrder(int /*gid*/) const { return false; }
    virtual engine::Point getNpcPositionBySystemOrderGid(int /*gid*/) const { return {}; }
    virtual void moveBackNpc(int /*gid*/, int /*cancelled*/) {}
    // The mystery-box figure leaves the map.
    virtual void removeSteryBox() {}
    // The gift figure that holds a reward letter (null when none stands on the map), and the gifts
    // rebuilt from the global state's reward letters.
    virtual engine::Node* getRewardNode(Reward* /*reward*/) const { return nullptr; }
    virtual void refreshRewardList() {}
    // A gift for one new letter.
    virtual void addRewardSp(Reward* /*reward*/) {}
};

// The friend manager (views/social/FriendManager): the reply steps of a farm switch and the friend
// state the reply dispatcher reads and writes.
class FriendManagerSeam : public Seam<FriendManagerSeam> {
public:
    // The reply step of the way home (2004) and of a visit (80007); 0 when the reply was unreadable.
    virtual void backToHomeSucc(int /*succ*/) {}
    virtual void visitOtherPlayerResult(int /*succ*/) {}
    virtual bool checkIsFriend(const std::string& /*name*/) { return false; }
    virtual bool checkIsReqFriend(const std::string& /*name*/) { return false; }
    // The players to recommend (SimplePlayerInfo) from a reply, in place of the last list.
    virtual void setRecommendPlayers(engine::Array* /*players*/) {}
};

// What a restart asks of the presentation (the app's wiring): its managers go at their places in the
// restart order among the core's (GameData::purgeGameState), and after the global state is gone a
// fresh root scene is built (GameView::restartGame).
class RestartSeam : public Seam<RestartSeam> {
public:
    // TipManager, DialogManager, WindowManager, BuildingManager.
    virtual void destroyWindowManagers() {}
    virtual void destroyMoveAbleManager() {}
    // PlayerOrderManager, FriendManager, ExploreManager.
    virtual void destroyFeatureManagers() {}
    // Forgets the layer registry, which points into the scene that the restart empties next.
    virtual void forgetLayers() {}
    virtual void rebuildRootScene() {}
};
