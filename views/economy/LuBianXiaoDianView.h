#pragma once

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class LabelTTF;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class CustomerLabelAtlas;
class CustomerScrollView;
class MenuItemSingleImage;
class PlayerOrderCell;
class PlayerOrderInfo;

// The roadside shop of the farm on screen. At home the host lists goods in empty slots, changes or
// withdraws listings, collects sold slots, buys a slot and is sent to the friends to unlock more;
// visiting, the host buys the farm's listings and may ask its owner to be a friend. The plates walk
// to the previous and the next friend's shop. The slots lie in two rows, filled column by column.
class LuBianXiaoDianView : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPreviousArrowTag = 1;
    static constexpr int kPreviousHeadTag = 2;
    static constexpr int kNextArrowTag = 3;
    static constexpr int kNextHeadTag = 4;
    static constexpr int kAddFriendTag = 9;
    static constexpr int kPreviousLevelTag = 101;
    static constexpr int kPreviousNameTag = 102;
    static constexpr int kNextLevelTag = 103;
    static constexpr int kNextNameTag = 104;
    static constexpr int kTitleTag = 106;
    static constexpr int kMenuTag = 300;
    static constexpr float kColumnWidth = 120;
    static constexpr float kRowHeight = 111;
    // A press that travels further than this along either axis is a swipe, not a tap.
    static constexpr int kTapSlack = 40;
    static constexpr int kChildZ = 1000;
    static constexpr int kChildPriorityStep = 1000;
    static constexpr const char* kCollectSound = "pickup.mp3";

    static LuBianXiaoDianView* create(int priority) {
        return createWithPriority<LuBianXiaoDianView>(priority);
    }
    ~LuBianXiaoDianView() override;

    bool init() override;
    // The slots shown: the farm's own, and at home the slots its capacity opens, the slot to buy and
    // the slot more friends would unlock.
    void initDataList();
    void refreshView();
    void refreshViewExt();
    // The neighbour plates and the add-friend button, once at opening.
    void visitPlayerInfoChange();
    void cellOnClick(int index);
    void menuCallback(engine::Ref* sender);
    // Closes the window; in a tutorial every window goes and the tutorial moves on.
    void closeCurWindow();

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    engine::Array* getOrderList() const { return orders_.get(); }
    const std::vector<PlayerOrderCell*>& getCells() const { return cells_; }
    engine::Layer* getFrame() const { return frame_; }
    engine::Layer* getContainer() const { return container_; }
    CustomerScrollView* getScrollView() const { return scroll_; }
    engine::Node* getButton(int tag) const;
    engine::Node* getLabel(int tag) const;
    int getPressedIndex() const { return pressed_; }
    int getLastBoughtIndex() const { return lastBought_; }

protected:
    friend class engine::Layer;
    LuBianXiaoDianView();

private:
    void addNeighbourPlate(int side, std::vector<engine::MenuItem*>& items);
    void fillNeighbour(int side, const std::string& name);
    // Leaves for the friend's shop: the window goes first (the banner stays for the next one).
    void visitNeighbour(int side);
    // The pressed cell (its index, -1 for none) comes back to its size and is forgotten.
    int releasePressed();
    // Whether the slot's tap spends or takes something (a purchase, a collect, a bought slot).
    bool tapTrades(int index) const;
    static bool tutorialRuns();

    engine::RefPtr<engine::Array> orders_;
    engine::RefPtr<PlayerOrderInfo> orderInfo_;
    std::vector<PlayerOrderCell*> cells_;  // children of the container
    std::string neighbours_[2];            // previous and next friend; empty for none
    int pressed_ = -1;
    int lastBought_ = -1;
    engine::Point touchStart_;
    engine::Layer* frame_ = nullptr;  // children
    engine::Layer* container_ = nullptr;
    CustomerScrollView* scroll_ = nullptr;
    engine::Node* menu_ = nullptr;
};
