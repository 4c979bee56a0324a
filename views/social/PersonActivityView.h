#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class Layer;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class ItemNameWithNum;
class MenuItemImageLabelFnt;
class SystemActivity;
class SystemActivityConfig;

// The personal tab of the event window, in one of three modes fixed when it is built: no running
// event; a bonus event (its percentage on experience or gold); or a contribution event, whose score
// climbs five phase thresholds, each phase's reward claimed by the main button, and whose score comes
// from handing in items (plus and minus choose how many contributions) or from exploring.
class PersonActivityView : public CustomerLayer {
public:
    enum Mode { kNoEvent = 0, kBonus = 1, kContribution = 2 };
    static constexpr int kMenuTag = 300;
    static constexpr int kCloseTag = 0;
    static constexpr int kMainTag = 1;
    static constexpr int kMinusTag = 2;
    static constexpr int kPlusTag = 3;
    static constexpr int kPhases = 5;
    static constexpr int kNeedIcons = 3;
    static constexpr int kExplorationWorld = 0;

    static PersonActivityView* create(int priority) {
        return createWithPriority<PersonActivityView>(priority);
    }
    ~PersonActivityView() override;
    bool init() override;

    void refresView();
    void menuCallback(engine::Ref* sender);
    // The material check's answer for the chosen contributions.
    void contributeItemsCallback(int result);
    void update(float dt) override;
    // Touches outside its buttons go on to the event window.
    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

    // Where the mark of a threshold sits along the bar, against the last shown threshold.
    static float markX(int threshold, int last);
    // The picture of a phase reward: its first item's picture; "var/item/1.png" for an empty reward.
    static std::string rewardPicture(const std::string& rewardText);

    Mode getMode() const { return mode_; }
    int getWorldType() const { return worldType_; }
    int getContributeCount() const { return contributeCount_; }
    engine::Layer* getContent() const { return content_; }
    engine::Node* getNameLabel() const { return name_; }
    engine::Node* getDescLabel() const { return desc_; }
    engine::Node* getCountdown() const { return countdown_; }
    engine::Node* getBar() const { return bar_; }
    engine::Layer* getBubble() const { return bubble_; }
    engine::LabelTTF* getBubbleText() const { return bubbleText_; }
    engine::Sprite* getMark(int i) const { return marks_[static_cast<std::size_t>(i)]; }
    const std::string& getMarkPicture(int i) const { return markPictures_[static_cast<std::size_t>(i)]; }
    ItemNameWithNum* getNeedIcon(int i) const { return needIcons_[static_cast<std::size_t>(i)]; }
    engine::Layer* getBasketPile() const { return pile_; }
    engine::MenuItem* getButton(int tag) const;
    MenuItemImageLabelFnt* getMainButton() const { return main_; }
    engine::Node* getGoldMark() const { return goldMark_; }
    engine::Node* getExpMark() const { return expMark_; }
    engine::Node* getFactorLabel() const { return factor_; }
    const std::string& getEventPicture() const { return eventPicture_; }

protected:
    friend class engine::Layer;
    PersonActivityView() = default;

private:
    static SystemActivity* currentEvent();
    void buildNoEvent();
    void buildBonus();
    void buildContribution();
    void buildItemContribution();
    void buildExploration();
    void refreshBonus(SystemActivityConfig* row);
    void refreshContribution(SystemActivity* event, SystemActivityConfig* row);
    void showMark(int i, const std::string& picture, float x);
    void showEventPicture(SystemActivityConfig* row, const engine::Point& at);
    void enableCountButtons();
    void fillBasket(SystemActivityConfig* row);

    Mode mode_ = kNoEvent;
    int worldType_ = 0;
    int contributeCount_ = 0;
    engine::Layer* content_ = nullptr;  // children
    engine::Node* name_ = nullptr;
    engine::Node* desc_ = nullptr;
    engine::Node* countdown_ = nullptr;
    engine::Node* factor_ = nullptr;
    engine::Node* goldMark_ = nullptr;
    engine::Node* expMark_ = nullptr;
    engine::Layer* barLayer_ = nullptr;
    engine::Node* bar_ = nullptr;
    engine::Layer* bubble_ = nullptr;
    engine::LabelTTF* bubbleText_ = nullptr;
    std::array<engine::Sprite*, kPhases> marks_{};
    std::array<std::string, kPhases> markPictures_{};
    std::array<ItemNameWithNum*, kNeedIcons> needIcons_{};
    engine::Layer* pile_ = nullptr;
    engine::Node* menu_ = nullptr;
    MenuItemImageLabelFnt* main_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    std::string eventPicture_;
};
