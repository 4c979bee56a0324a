#pragma once

#include <cstddef>
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class HttpClient;
class HttpResponse;
class Node;
class Ref;
}  // namespace engine
class BuildingLayer;
class ChatLayer;
class ChatMessage;
class CustomerSprite;
class HomeContentLayer;
class NumNotifySprite;
class OperateLayer;
class ProductSelectView;
class ShopView;
class ShowCreateTime;
class ShowGetItemInfo;
class TopLayer;
class VisitHomeMenuLayer;

// The farm's head-up display and the host of the panels over the map: the player's level, experience,
// storage fill, gold and premium money, thirteen buttons (tags 1 to 13) that open the main windows, two
// badges, the fly-ins of gained and spent items, and the visit HUD while the player visits a farm. It
// fades out while the player is idle and no window is open. Its stored touch priority is the base of
// the panels it opens; its buttons take touches at kButtonsPriority, after every window and before
// the map.
class HomeLayer : public CustomerLayer {
public:
    // The buttons' touch handler, swallowing.
    static constexpr int kButtonsPriority = -2;
    // Panels open this far below the home screen's priority (the chat window half as far), at these z.
    static constexpr int kPanelStep = 1000;
    static constexpr int kChatStep = 500;
    static constexpr int kShopZ = 10000;
    static constexpr int kPanelZ = 1000;
    static constexpr int kChatZ = 500;
    // The HUD pieces of the player panel move up this far while visiting.
    static constexpr float kVisitOffset = 75;
    // The fade of the idle HUD and its action tag on the container.
    static constexpr float kFadeSeconds = 1;
    static constexpr int kFadeActionTag = 1;
    // At most one gain and one spend fly-in start per interval (monotonic seconds).
    static constexpr double kFlyInInterval = 0.2;
    static constexpr float kFlySeconds = 1;
    static constexpr float kDropSeconds = 0.3f;
    static constexpr float kDropDistance = 50;
    static constexpr float kIconSize = 100;
    static constexpr int kDropZ = 100000000;
    // Buttons 8 (friends) and 7 (newspaper) show from these levels.
    static constexpr int kFriendsLevel = 5;
    static constexpr int kPaperLevel = 7;

    static HomeLayer* create(int priority) { return createWithPriority<HomeLayer>(priority); }
    ~HomeLayer() override;

    bool init() override;
    // Registers the buttons' handler at kButtonsPriority (not the stored priority).
    void registerTouch() override;
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The per-frame step: the open panels, one spend and one gain fly-in, the HUD's fade and badges.
    virtual void tick(float dt);

    // Refreshes the counters ("PLAYER_INFO_CHANGE"; the object is not read).
    void playerInfoChange(engine::Ref* object);
    // Opens the shop on the building or animal id the object holds as an engine integer, else on the one
    // last placed, else on its first tab ("SHOW_SHOP_VIEW").
    void showShopView(engine::Ref* object);
    // A visit began ("VISIT_OTHER_CITY_SUCC") or the player is back home ("BACK_TO_HOME_SUCC").
    void visitOtherCitySucc(engine::Ref* object);
    // Shows or hides the visit HUD for the farm on screen, as a farm switch does (a tutorial script that
    // ends on a visited farm lets it show).
    void refreshVisitHud();
    void backToHome(engine::Ref* object);

    // Panels over the map. Opening the operate overlay, the production strip or the countdown bubble
    // closes every other panel first; the shop and the chat window replace only their own kind.
    void hideChild();
    // The drag-to-operate overlay for a tapped building, with the items offered and the object id of
    // the animal it serves; the map returns to normal mode.
    void showOperateLayer(BuildingLayer* layer, engine::Array* items, int mode);
    void showProductView(BuildingLayer* layer);
    // The countdown bubble of a construction or product, or of an exploration, and its closing.
    void showBuildCreateTime(BuildingLayer* layer);
    void showExporeTime(BuildingLayer* layer);
    void showTimeClose();
    void openChatLayer();
    void closeChatLayer();

    // The button actions by tag (nothing while a tutorial sub-stage runs).
    void btnSelect(int tag);
    // Screen boxes of the shop, newspaper, settings and friends buttons (the tutorial's highlights).
    engine::Rect getShopBtnArea() const;
    engine::Rect getChargeBtnArea() const;
    engine::Rect getSettingBtnArea() const;
    engine::Rect getFriendBtnArea() const;

    // --- Fly-ins of gained and spent items (map points) ------------------------------------------------
    // Queued, played one per kFlyInInterval per kind.
    virtual void showGetItem(int itemId, int count, const engine::Point& from);
    virtual void showItemDrop(int itemId, int count, const engine::Point& from);
    // Played at once, shown after the delay.
    virtual void showGetItemWithDelay(int itemId, int count, const engine::Point& from, float delay);
    virtual void showItemDropWithDelay(int itemId, int count, const engine::Point& from, float delay);
    // A building's icon flies from the screen point to the shop button.
    void showGetBuildingAni(int buildingId, const engine::Point& screen);
    // One animation each; the info goes back to the pool as it starts.
    void showGetItemAni(ShowGetItemInfo* info);
    void showDropItemAni(ShowGetItemInfo* info);
    // The animations' end steps: the gain's sound and removal, the end of a delay, the spend's removal.
    static void showGetItemFinish(engine::Node* node);
    static void delayFinish(engine::Node* node);
    static void showItemDropFinish(engine::Node* node);

    // --- The chat exchange (HomeLayerChat.cpp) ----------------------------------------------------------
    // A send within this many seconds (on the server clock) of the last one that carried a line is
    // refused with a local warning line; the list keeps at most this many lines.
    static constexpr double kChatSendInterval = 3.0;
    static constexpr std::size_t kChatLinesKept = 20;
    // Sends the text on channel 1 (world) or 2 (guild) to the chat service of the player's room, the
    // own line showing at once; -1 asks for new lines only. The reply brings the lines since lastChatId.
    void sendChatMessage(int type, const std::string& text);
    // The completion of every chat request: the reply's lines join the lists, the event lines
    // replacing the event list; a failed request or an unreadable reply changes nothing.
    void onHttpRequestCompleted(engine::HttpClient* client, engine::HttpResponse* response);
    // The chat exchange's state: its message lists (ChatMessage), the last message id and the time of
    // the last send.
    engine::Array* getChatList() const { return chatList_; }
    engine::Array* getEventList() const { return eventList_; }
    int lastChatId = 0;
    double lastSendTime = 0;
    // The chat exchange's periodic hook (every "userDymanicSeconds"): lines arrive with the replies to
    // the player's own sends, so it has nothing to do.
    void updateDymanic(float /*dt*/) {}

    HomeContentLayer* getContentLayer() const { return content_; }
    engine::Array* getButtons() const { return buttons_; }
    engine::Array* getGainQueue() const { return gainQueue_; }
    engine::Array* getSpendQueue() const { return spendQueue_; }
    VisitHomeMenuLayer* getVisitLayer() const { return visitLayer_; }
    NumNotifySprite* getShopBadge() const { return shopBadge_; }
    NumNotifySprite* getFriendBadge() const { return friendBadge_; }
    ShopView* getShopView() const;
    OperateLayer* getOperateLayer() const;
    ProductSelectView* getProductView() const;
    ShowCreateTime* getCreateTimeView() const;
    ChatLayer* getChatLayer() const;
    float getVisitOffset() const { return visitOffset_; }
    bool isShown() const { return shown_; }

    // Where the fly-ins of each kind end (screen points, taken when the HUD is built).
    struct Targets {
        engine::Point gold, money, experience, other, warehouse, granary, building;
    };
    const Targets& getTargets() const { return targets_; }

protected:
    friend class engine::Layer;
    HomeLayer();

private:
    void observe(const char* name, void (HomeLayer::*handler)(engine::Ref*));
    void findPieces();
    void takeTargets();
    void showCounters();
    void showNoCounters();
    void showExpFill(float fill);
    void setVisitPieces(bool visiting);
    void emptyQueues();
    void playQueues();
    void updateShown();
    // The first visible button under the touch, as an index into the buttons array; -1 for none.
    int buttonAt(engine::Touch* touch) const;
    CustomerSprite* buttonAtIndex(int index) const;
    engine::Rect screenBoxOf(int tag) const;
    void closeShop();
    void closeOperateLayer();
    void closeProductView();
    void openCreateTime(BuildingLayer* layer, bool exploration);
    void enterNormalMode();
    // Appends a line to the chat list, its oldest lines leaving past kChatLinesKept.
    void appendChatLine(ChatMessage* line);

    engine::Array* chatList_ = nullptr;   // retained
    engine::Array* eventList_ = nullptr;  // retained
    Targets targets_;
    engine::Array* gainQueue_ = nullptr;   // retained, ShowGetItemInfo
    engine::Array* spendQueue_ = nullptr;  // retained, ShowGetItemInfo
    // Counters as last displayed.
    int shownExp_ = 0, shownGold_ = 0, shownMoney_ = 0, shownFoods_ = 0, shownGoods_ = 0;
    // Monotonic seconds of the last gain and spend fly-in (none yet: the first plays at once).
    double lastGainTime_;
    double lastSpendTime_;
    engine::RefPtr<TopLayer> top_;
    HomeContentLayer* content_ = nullptr;  // a child
    // Open panels: held, and open while they still have a parent (a panel may close itself).
    engine::RefPtr<ShopView> shop_;
    engine::RefPtr<OperateLayer> operate_;
    engine::RefPtr<ProductSelectView> productView_;
    engine::RefPtr<ShowCreateTime> createTime_;
    engine::RefPtr<ChatLayer> chat_;
    // HUD pieces, children of the container.
    VisitHomeMenuLayer* visitLayer_ = nullptr;
    float visitOffset_ = 0;
    engine::Node* expBar_ = nullptr;
    engine::Node* expBarCap_ = nullptr;
    engine::Node* granaryBar_ = nullptr;
    engine::Node* warehouseBar_ = nullptr;
    engine::Node* headImage_ = nullptr;
    NumNotifySprite* shopBadge_ = nullptr;
    NumNotifySprite* friendBadge_ = nullptr;
    bool shown_ = true;
    engine::Array* buttons_ = nullptr;  // retained: buttons 2 to 13, then the head frame
    int pressed_ = -1;
};
