/*
 * Stacks the game's modal windows in one layer so that the newest lies above the rest. The typical
 * entry goes through open(), which takes the next touch priority, creates the window, adds it at
 * the next z order, then fills and usually animates it. Both stacking values are worked out from
 * the layer's present children, so no counter has to follow windows that close. A second path
 * keeps ready-made windows in a queue, from which tick takes one whenever the layer is empty.
 * Requests to buy lacking materials are sorted by what is lacking and end in the same entries.
 */
#include "ui/WindowManager.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Log.h"
#include "model/Building.h"
#include "model/ConsumeHelper.h"
#include "onboarding/LoadingView.h"
#include "onboarding/SystemSettingView.h"
#include "onboarding/ThirdPartConnectView.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "ui/CustomerLayer.h"
#include "ui/GameView.h"
#include "ui/GetItemEffectLayer.h"
#include "ui/SecondOptConfirmWindow.h"
#include "ui/WindowLayer.h"
#include "views/economy/BuyEveryDayOfferWindow.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"
#include "views/economy/BuyMateralWindow.h"
#include "views/economy/CapacityAddWindow.h"
#include "views/economy/CapacityInfoWindow.h"
#include "views/economy/CapacityNoEnoughWindow.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/LuBianXiaoDianView.h"
#include "views/economy/MyLiJuanView.h"
#include "views/economy/PaperWindow.h"
#include "views/economy/ReceiveGiftView.h"
#include "views/economy/RewardLetter.h"
#include "views/economy/ShowAdView.h"
#include "views/economy/SystemNpcOrderWindow.h"
#include "views/economy/SystemOrderView.h"
#include "views/economy/UnlockMapView.h"
#include "views/economy/UseLastOneItemWindow.h"
#include "views/economy/ZhuanPanWindow.h"
#include "views/social/AchievementWindow.h"
#include "views/social/ActivityView.h"
#include "views/social/EmployNpcHouse.h"
#include "views/social/ExploreNpcLevelUpWindow.h"
#include "views/social/FriendView.h"
#include "views/social/NpcExploreLevelSelectWindow.h"
#include "views/social/NpcExploreResultWindow.h"
#include "views/social/NpcExploreWindow.h"
#include "views/social/PlayerDetailDialog.h"
#include "world/BuildNeedRepairWindow.h"
#include "world/OpenMySteryWindow.h"
#include "world/StarInfoWindow.h"

namespace {
// The web view that lies over the windows.
constexpr int kWebViewTag = 0;
}  // namespace

// The window layer is read once here and kept, so the methods that use it test the pointer first,
// and without a layer no window is opened.
WindowManager::WindowManager()
    : queue_(engine::Array::create()), windowLayer_(GameView::getInstance()->getWindowLayer()) {
    // The array has to outlive this constructor, so the manager takes its own reference, which the
    // destructor gives back.
    queue_->retain();
}

WindowManager::~WindowManager() {
    // Windows still waiting lose the queue's hold on them together with the array.
    queue_->release();
}

// Starts from the number of children and then moves below any window already at or under that
// value. With windows at -801000 and -802000 of which the first has closed, one child gives a
// start of -802000; that value is taken, so the result is -803000. Counting alone would give two
// windows the same priority.
int WindowManager::getCurWindowPriority() const {
    // The same value as for an empty layer, -801000.
    if (!windowLayer_)
        return kBasePriority - kStep;
    const auto& children = windowLayer_->getChildren();
    int priority = -(static_cast<int>(children.size()) + 1) * kStep + kBasePriority;
    for (engine::Node* child : children) {
        // One pass is enough, because the value only ever goes down and so stays below the windows
        // already compared. A child that is no CustomerLayer is not compared, but it still counts
        // in the start value.
        auto* window = dynamic_cast<CustomerLayer*>(child);
        if (window && priority >= window->getTouchPriority())
            priority = window->getTouchPriority() - kStep;
    }
    return priority;
}

// The same rule as for the priority, with the direction turned round. An empty layer gives 1000;
// if windows stood at 1000 and 2000 and the first has closed, the start of 2000 is taken and the
// result is 3000.
int WindowManager::getCurWindowZOrder() const {
    if (!windowLayer_)
        return kStep;
    const auto& children = windowLayer_->getChildren();
    int z = (static_cast<int>(children.size()) + 1) * kStep;
    for (engine::Node* child : children) {
        auto* window = dynamic_cast<CustomerLayer*>(child);
        if (window && window->getZOrder() >= z)
            z = window->getZOrder() + kStep;
    }
    return z;
}

// Only the z order is set here. The touch priority was fixed when the caller created the window,
// so it should come from getCurWindowPriority() just before.
void WindowManager::addWindow(CustomerLayer* window) {
    if (window && windowLayer_)
        windowLayer_->addChild(window, getCurWindowZOrder());
}

// The window keeps the touch priority it was created with, however long it waits. One made while
// two windows were open may come out at -803000 into an empty layer; the next window then still
// goes below it, at -804000, since the real priorities are compared.
void WindowManager::addWindowToSeq(CustomerLayer* window) {
    if (window)
        queue_->addObject(window);
}

// Any child of the layer holds the queue back, the loading view included. Once a window is shown,
// the layer is no longer empty, so the next one waits until it has gone.
void WindowManager::tick(float /*dt*/) {
    if (queue_->empty() || !windowLayer_ || windowLayer_->getChildrenCount() > 0)
        return;
    // Holds the window while it passes from the queue to the layer, so dropping the queue's
    // reference cannot end its life inside this method.
    engine::RefPtr<CustomerLayer> window(static_cast<CustomerLayer*>(queue_->objectAtIndex(0)));
    windowLayer_->addChild(window.get(), getCurWindowZOrder());
    window->showWindowAni();
    // Windows are added at the back, so index 0 is still the one just shown, even if its animation
    // were to queue another.
    queue_->removeObjectAtIndex(0);
}

// Only open windows go. The queue is left as it is, so windows waiting in it come out from the
// next tick on.
void WindowManager::removeAllWindow() {
    if (windowLayer_)
        windowLayer_->removeAllChildren();
    // The loading view was a child of the layer and went with the others, so the pointer must not
    // be used by a later hideLoadingView().
    loadingView_ = nullptr;
    // The overlays the Java side draws over the windows go with them.
    ThirdPartyManager::getInstance()->hideBannerAd();
    MoxWebview::getInstance()->removeWebView(kWebViewTag);
}

int WindowManager::getChildCount() const {
    return windowLayer_ ? static_cast<int>(windowLayer_->getChildrenCount()) : 0;
}

// Returns null when there is no layer or the view cannot be created. In both cases an earlier
// loading view is already gone.
LoadingView* WindowManager::createLoadingView() {
    // Done before the priority and z order are read, so the old view does not count in them and
    // two loading views never stand side by side.
    hideLoadingView();
    if (!windowLayer_)
        return nullptr;
    LoadingView* view = LoadingView::create(getCurWindowPriority());
    if (!view)
        return nullptr;
    view->initWithType(LoadingView::kVisitType);
    windowLayer_->addChild(view, getCurWindowZOrder());
    loadingView_ = view;
    return view;
}

// May be called when nothing is shown. Clearing the pointer makes a second call do nothing.
void WindowManager::hideLoadingView() {
    if (!loadingView_)
        return;
    loadingView_->removeFromParent();
    loadingView_ = nullptr;
}

// The fill function runs at most once and before this method returns. That is why the entries
// below can capture their parameters by reference and move a callback out of them. If there is no
// layer or creation fails, fill is not run and such a callback is dropped without being called.
template <typename W, typename Fill>
void WindowManager::open(Fill fill, Open order) {
    if (!windowLayer_)
        return;
    // The priority goes into create, so it is read while the new window is not yet among the
    // children it is compared with.
    W* window = W::create(getCurWindowPriority());
    if (!window)
        return;
    // The window joins the layer before it is filled, so the fill code can already rely on its
    // having a parent.
    windowLayer_->addChild(window, getCurWindowZOrder());
    switch (order) {
        case Open::AnimateThenFill:
            window->showWindowAni();
            fill(window);
            break;
        case Open::FillThenAnimate:
            fill(window);
            window->showWindowAni();
            break;
        case Open::NoAnimation:
            fill(window);
            break;
    }
}

void WindowManager::notBuilt(const char* windowClass) {
    engine::log("window %s is not built yet", windowClass);
}

void WindowManager::showBuyGoldWindows() {
    open<BuyGoldOrMoneyWindow>(
        [](BuyGoldOrMoneyWindow* window) { window->initWithType(BuyGoldOrMoneyWindow::kGoldType); });
}
void WindowManager::showBuyMoneyWindows() {
    open<BuyGoldOrMoneyWindow>(
        [](BuyGoldOrMoneyWindow* window) { window->initWithType(BuyGoldOrMoneyWindow::kMoneyType); });
}
void WindowManager::showCapacityInfo(int kind) {
    open<CapacityInfoWindow>([&](CapacityInfoWindow* window) { window->initWithType(kind); });
}
void WindowManager::showSystemOrderView() {
    open<SystemOrderView>([](SystemOrderView*) {});
}
void WindowManager::showCapacityAddInfo(int kind) {
    open<CapacityAddWindow>([&](CapacityAddWindow* window) { window->initWithType(kind); });
}
void WindowManager::showCapacityNoEnough(int kind) {
    open<CapacityNoEnoughWindow>([&](CapacityNoEnoughWindow* window) { window->initWithType(kind); });
}
void WindowManager::showLevelUpWindows(LevelRewardConfig* row) {
    open<LevelUpWindow>([&](LevelUpWindow* window) { window->initWithConfig(row); });
}
void WindowManager::showNeedReapireWindow(BuildingLayer* layer) {
    open<BuildNeedRepairWindow>([&](BuildNeedRepairWindow* window) { window->initWithOid(layer); });
}
void WindowManager::showEmployHouseWindows() {
    open<EmployNpcHouse>([](EmployNpcHouse* /*window*/) {});
}
void WindowManager::showExploreSelectLevelWindows(BuildingLayer* layer) {
    open<NpcExploreLevelSelectWindow>(
        [&](NpcExploreLevelSelectWindow* window) { window->initWithBuildLayer(layer); });
}
void WindowManager::showExploreNpcSelectWindows(BuildingLayer* layer, int level) {
    open<NpcExploreWindow>([&](NpcExploreWindow* window) { window->initWithBuildLayer(layer, level); });
}
void WindowManager::showExploreResultWindows(BuildingLayer* layer) {
    open<NpcExploreResultWindow>([&](NpcExploreResultWindow* window) { window->initWithBuildLayer(layer); });
}
// Does not use open(), because the window is created and filled now but shown later by tick. Its
// priority therefore reflects the windows open at this moment.
void WindowManager::addExploreNpcLevelUpToSeq(int npcKind) {
    ExploreNpcLevelUpWindow* window = ExploreNpcLevelUpWindow::create(getCurWindowPriority());
    window->initWithObject(npcKind);
    addWindowToSeq(window);
}
void WindowManager::showZhuanPanWindow() {
    open<ZhuanPanWindow>([](ZhuanPanWindow*) {});
}
void WindowManager::showPaperWindow() {
    open<PaperWindow>([](PaperWindow*) {});
}
void WindowManager::showEveryDayOfferWindow(int type) {
    open<BuyEveryDayOfferWindow>([&](BuyEveryDayOfferWindow* window) { window->initWithType(type); });
}
void WindowManager::showOpenMySteryWindow(int place, int x, int y) {
    open<OpenMySteryWindow>([&](OpenMySteryWindow* window) { window->initWithPlace(place, x, y); });
}
void WindowManager::showLuBianXiaoDianWindow() {
    open<LuBianXiaoDianView>([](LuBianXiaoDianView*) {});
}
void WindowManager::showFriendInfoWindow() {
    open<FriendView>([](FriendView*) {});
}
void WindowManager::showPlayerDetailWindow(const std::string& playerId) {
    open<PlayerDetailDialog>([&](PlayerDetailDialog* window) { window->initWithInfo(playerId); });
}
void WindowManager::showExpanAreaView(int areaId) {
    open<UnlockMapView>([&](UnlockMapView* window) { window->initWithGid(areaId); });
}
void WindowManager::showBuildStarInfoWindow(BuildingLayer* layer) {
    open<StarInfoWindow>([&](StarInfoWindow* window) { window->initWithBuild(layer); });
}
void WindowManager::showSystemNPCOrder(SystemOrder* order) {
    open<SystemNpcOrderWindow>([&](SystemNpcOrderWindow* window) { window->initWithSysNpcOrder(order); });
}
void WindowManager::showMyLiJuanWindow() {
    open<MyLiJuanView>([](MyLiJuanView*) {});
}
void WindowManager::showCanReceiveLiPinView() {
    open<ReceiveGiftView>([](ReceiveGiftView*) {});
}
void WindowManager::showAchieveWindow() {
    open<AchievementWindow>([](AchievementWindow* /*window*/) {});
}
void WindowManager::showSettingView(int tab) {
    open<SystemSettingView>([&](SystemSettingView* window) { window->showTab(tab); }, Open::FillThenAnimate);
}
void WindowManager::showActivityView() {
    open<ActivityView>([](ActivityView* /*window*/) {});
}
void WindowManager::showGetItemWindow(const std::string& picture, int count) {
    open<GetItemEffectLayer>([&](GetItemEffectLayer* window) { window->initWith(picture, count); });
}
void WindowManager::showRewardWindow(Reward* reward) {
    open<RewardLetter>([&](RewardLetter* window) { window->initWithReward(reward); }, Open::NoAnimation);
}
// Uses the same window class as showLevelUpWindows, but fills it from a building's id instead of a
// level's reward row.
void WindowManager::showBuildStarLevelUp(int buildingObjectId) {
    open<LevelUpWindow>([&](LevelUpWindow* window) { window->initWithBuildingGid(buildingObjectId); });
}
// A null building opens nothing.
void WindowManager::showStarLevelUp(Building* building) {
    if (building)
        showBuildStarLevelUp(building->gid);
}

// The helper reduces the need to what the host is short of, and only that shortage decides which
// window opens.
void WindowManager::showBuyMaterial(engine::Dictionary* need, MaterialCallback callback, int flag) {
    buyLacking(ConsumeHelper::getInstance()->getNoEnoughMaterial(need), std::move(callback), flag);
}

void WindowManager::showBuyMaterial(const std::string& need, MaterialCallback callback, int flag) {
    buyLacking(ConsumeHelper::getInstance()->getNoEnoughMaterial(need), std::move(callback), flag);
}

// The keys are item ids as text, and only the first match counts. A shortage of "1" and "7" opens
// the gold window alone; "7" is not mentioned there, and the callback is dropped uncalled. A
// shortage of "7" alone goes to the materials window with the callback.
void WindowManager::buyLacking(engine::Dictionary* lacking, MaterialCallback callback, int flag) {
    if (!lacking || lacking->empty())
        return;
    if (lacking->hasKey("1")) {
        showBuyGoldWindows();
    } else if (lacking->hasKey("2")) {
        showBuyMoneyWindows();
    } else {
        showMaterailNoEnoughWidnows(lacking, std::move(callback), flag);
    }
}

void WindowManager::showThirdPartConnectDialog() {
    open<ThirdPartConnectView>([](ThirdPartConnectView*) {});
}
void WindowManager::showAdView() {
    open<ShowAdView>([](ShowAdView*) {});
}
void WindowManager::showUseLastItemWindows(engine::Dictionary* items, Callback callback) {
    open<UseLastOneItemWindow>(
        [&](UseLastOneItemWindow* window) { window->initWithDict(items, std::move(callback)); });
}
// The flag arrives as a number; any value other than 0 turns the animation on.
void WindowManager::showMaterailNoEnoughWidnows(engine::Dictionary* missing, Callback callback,
                                                int animated) {
    open<BuyMateralWindow>(
        [&](BuyMateralWindow* window) { window->initWithDict(missing, std::move(callback), animated != 0); });
}

// The texts are only borrowed for the call, while the callback is moved on to the window.
void WindowManager::showSecondOptWindow(const std::string& title, const std::string& message,
                                        Callback callback) {
    open<SecondOptConfirmWindow>([&](SecondOptConfirmWindow* window) {
        window->initWithTileAndMessage(title, message, std::move(callback));
    });
}
