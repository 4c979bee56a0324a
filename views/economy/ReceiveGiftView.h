#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
}  // namespace engine

// The mailbox's gift cards: the card the friends sent (naming the first sender) with its collect
// button, then the total the player holds, then the four card bonuses, each pressed card exchanging
// its cards for a drawn reward. Each view replaces the window's children.
class ReceiveGiftView : public CustomerLayer {
public:
    enum Mode { kCardMode = 0, kTotalMode = 1, kExchangeMode = 2 };
    // The one button of each view: collect, go on to the bonuses, close.
    static constexpr int kButtonTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr int kBonusRows = 4;
    // The tags of a bonus column's pieces.
    static constexpr int kPriceTag = 1;
    static constexpr int kFirstOptionTag = 2;
    static constexpr int kSecondOptionTag = 3;
    static constexpr int kSecondCountTag = 4;
    static constexpr const char* kCollectSound = "PaperNoise.mp3";
    // The sender's name while it is not known.
    static constexpr const char* kNoSender = "Guset";

    static ReceiveGiftView* create(int priority) { return createWithPriority<ReceiveGiftView>(priority); }
    ~ReceiveGiftView() override;

    bool init() override;
    void initReceiveView();
    void showTotalView();
    void showChangeView();
    // Waits for the sender's summary and shows its name once it came.
    void update(float dt) override;
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch*, engine::Event*) override {}
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    // A cancelled touch releases the pressed card but never exchanges.
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    int getMode() const { return mode_; }
    engine::Layer* getView() const { return view_; }
    engine::Node* getSenderLabel() const { return sender_; }
    engine::Node* getTotalLabel() const { return total_; }
    // The exchange view's column of the bonus row (1 to 4), and its card picture; null outside it.
    engine::Node* getColumn(int row) const;
    engine::Node* getCard(int row) const;
    // 0 to 3 while a card is pressed, -1 otherwise.
    int getPressed() const { return pressed_; }

protected:
    friend class engine::Layer;
    ReceiveGiftView();

private:
    // Removes every child, and with them the view's state, before the next view is built.
    void clearView();
    engine::Layer* newView(const engine::Size& size);
    void addMenu(const std::vector<engine::MenuItem*>& items);
    void addColumn(int row);
    // The card picture under the touch, -1 for none.
    int cardAt(const engine::Point& location) const;
    // Releases the pressed card; true when the touch ends on it.
    bool releaseCard(engine::Touch* touch);

    int mode_ = kCardMode;
    engine::Layer* view_ = nullptr;  // children
    engine::Node* sender_ = nullptr;
    engine::Node* total_ = nullptr;
    std::string waitingFor_;  // the sender whose summary was asked for
    int pressed_ = -1;
    std::vector<engine::RefPtr<engine::Node>> cards_;  // in column order
};
