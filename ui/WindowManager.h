#pragma once

#include <functional>
#include <string>

#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
class Building;
class BuildingLayer;
class CustomerLayer;
class LevelRewardConfig;
class LoadingView;
class Reward;
class SystemOrder;
class WindowLayer;

// Opens every modal window into the window layer. Each new window gets a touch priority below and a
// z order above every open one, so the newest window takes touches first and draws on top. Windows
// queued with addWindowToSeq wait until the window layer is empty and come out one per frame.
// It is the core's WindowManagerSeam (installed by the app's wiring).
class WindowManager : public SingletonSeam<WindowManager>, public WindowManagerSeam {
public:
    // Start values of the stacking rule, and its step.
    static constexpr int kBasePriority = -800000;
    static constexpr int kStep = 1000;

    WindowManager();
    ~WindowManager() override;

    // Touch priority and z order for the next window (read before it is added).
    int getCurWindowPriority() const;
    int getCurWindowZOrder() const;
    // Adds a created window at the next z order, without the open animation.
    void addWindow(CustomerLayer* window);
    // Queues a window created with getCurWindowPriority(); shown by tick into an empty window layer.
    void addWindowToSeq(CustomerLayer* window);
    // The per-frame step of the queue: at most one queued window, only when no window is open.
    virtual void tick(float dt);
    // Closes every window and the loading view; hides the banner advert and closes the web view 0.
    void removeAllWindow();
    // Children of the window layer (the loading view included).
    int getChildCount() const;

    // The modal loading view of a farm visit (type 1), above every open window; a shown one goes first.
    LoadingView* createLoadingView();
    void hideLoadingView();
    LoadingView* getLoadingView() const { return loadingView_; }

    // --- One entry per window kind ----------------------------------------------------------------
    // The purchase for what the host lacks of a need (item-list text or material dictionary): gold
    // first, then premium money, else the missing-materials window, which alone gets the callback and
    // the fly-in flag; nothing when nothing lacks.
    void showBuyMaterial(engine::Dictionary* need, MaterialCallback callback, int flag) override;
    void showBuyMaterial(const std::string& need, MaterialCallback callback, int flag) override;
    void showBuyGoldWindows() override;
    void showBuyMoneyWindows() override;
    // Storage kind 1 granary, 2 warehouse.
    virtual void showCapacityInfo(int kind);
    virtual void showSystemOrderView();
    void showCapacityAddInfo(int kind);
    void showCapacityNoEnough(int kind) override;
    void showLevelUpWindows(LevelRewardConfig* row) override;
    virtual void showNeedReapireWindow(BuildingLayer* layer);
    virtual void showEmployHouseWindows();
    virtual void showExploreSelectLevelWindows(BuildingLayer* layer);
    virtual void showExploreNpcSelectWindows(BuildingLayer* layer, int level);
    virtual void showExploreResultWindows(BuildingLayer* layer);
    void addExploreNpcLevelUpToSeq(int npcKind) override;
    virtual void showZhuanPanWindow();
    virtual void showPaperWindow();
    void showEveryDayOfferWindow(int type);
    // Place 2 while visiting, else 1; the box's tile.
    virtual void showOpenMySteryWindow(int place, int x, int y);
    virtual void showLuBianXiaoDianWindow();
    virtual void showFriendInfoWindow();
    virtual void showPlayerDetailWindow(const std::string& playerId);
    void showExpanAreaView(int areaId) override;
    virtual void showBuildStarInfoWindow(BuildingLayer* layer);
    virtual void showSystemNPCOrder(SystemOrder* order);
    virtual void showMyLiJuanWindow();
    virtual void showCanReceiveLiPinView();
    virtual void showAchieveWindow();
    // The tab is selected before the open animation.
    virtual void showSettingView(int tab);
    virtual void showActivityView();
    void showGetItemWindow(const std::string& picture, int count) override;
    // The letter opens without the open animation.
    virtual void showRewardWindow(Reward* reward);
    void showBuildStarLevelUp(int buildingObjectId);
    // The same for a building record.
    void showStarLevelUp(Building* building) override;
    void showThirdPartConnectDialog();
    virtual void showAdView();
    // The callback gets the pressed button's tag.
    void showUseLastItemWindows(engine::Dictionary* items, Callback callback) override;
    // What is missing, bought with premium money; the flag chooses the fly-in of the bought items.
    virtual void showMaterailNoEnoughWidnows(engine::Dictionary* missing, Callback callback, int animated);
    // The confirmation window; the callback gets 1 for confirm, 0 for close.
    void showSecondOptWindow(const std::string& title, const std::string& message, Callback callback);

private:
    // Creates the window at the next priority, adds it at the next z order, then fills and animates it
    // in the order given; nothing when creation fails.
    enum class Open { AnimateThenFill, FillThenAnimate, NoAnimation };
    template <typename W, typename Fill>
    void open(Fill fill, Open order = Open::AnimateThenFill);
    // A window whose class a later part of the game builds: opens nothing yet.
    static void notBuilt(const char* windowClass);
    void buyLacking(engine::Dictionary* lacking, MaterialCallback callback, int flag);

    engine::Array* queue_;                // retained, with the windows it holds
    LoadingView* loadingView_ = nullptr;  // owned by the window layer
    WindowLayer* windowLayer_;
};
