#pragma once

#include <vector>

#include "ui/CustomerLayer.h"

namespace engine {
class Dictionary;
class Layer;
class MenuItem;
class Node;
class Ref;
}  // namespace engine
class ItemNameWithNum;
class KPXMovieClipInstance;
class KPXMovieClipStage;

// The daily lucky wheel: a crystal ball spun once a day for free and again for premium money. A spin
// plays the ball, draws the prize (the draw the server repeats) and shows it until the next touch,
// which flies it to its counter; the buttons wait while the ball is busy.
class ZhuanPanWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kPaidTag = 1;
    static constexpr int kFreeTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kLamps = 3;
    static constexpr const char* kMovie = "ui/animation/shuijingq";
    static constexpr const char* kSpinSound = "LuckyWheel_Magic.mp3";
    static constexpr const char* kPrizeSound = "MagicSound.mp3";
    static constexpr const char* kRetryImage = "ui/dialog/again.png";

    static ZhuanPanWindow* create(int priority) { return createWithPriority<ZhuanPanWindow>(priority); }

    bool init() override;
    void refresh();
    void menuCallback(engine::Ref* sender);
    void showOpenAni();
    void showOpenAniFinish();
    void showGetAni(engine::Dictionary* prize);
    void showGetAniFinish();
    void showGetItem();

    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch*, engine::Event*) override {}
    void touchCancelled(engine::Touch*, engine::Event*) override {}

    bool isBusy() const { return busy_; }
    bool isPrizeReady() const { return prizeReady_; }
    int getPrizeId() const { return prizeId_; }
    int getPrizeCount() const { return prizeCount_; }
    engine::Layer* getPanel() const { return panel_; }
    engine::MenuItem* getFreeButton() const { return free_; }
    engine::MenuItem* getPaidButton() const { return paid_; }
    engine::Node* getPriceLabel() const { return price_; }
    engine::Node* getLuckGoldLabel() const { return luckGold_; }
    ItemNameWithNum* getPrizeWidget() const { return prize_; }
    engine::Node* getLamp(int i) const { return lamps_[i]; }
    // The name of the clip the ball plays now.
    const std::string& getClipName() const { return clipName_; }

protected:
    friend class engine::Layer;
    ZhuanPanWindow() = default;

private:
    void buildButtons();
    void buildJackpots();
    void playClip(const char* name, int listenerKind);

    engine::Layer* panel_ = nullptr;  // children
    KPXMovieClipStage* ball_ = nullptr;
    KPXMovieClipInstance* clip_ = nullptr;  // of the ball's stage
    std::string clipName_;
    std::vector<engine::Node*> lamps_;  // the lit stars
    engine::MenuItem* free_ = nullptr;
    engine::MenuItem* paid_ = nullptr;
    engine::Node* price_ = nullptr;
    engine::Node* luckGold_ = nullptr;
    ItemNameWithNum* prize_ = nullptr;
    int prizeId_ = 0;
    int prizeCount_ = 0;
    bool busy_ = false;
    bool prizeReady_ = false;
};
