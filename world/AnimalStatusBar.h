#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
}
class AnimalSprite;
class BuildingLayer;
class CustomerProgress;
class MenuItemSingleImage;
class NumWithIconLayer;

// The small panel the drag-to-operate overlay shows under the animal it serves: hungry, producing
// (the product's name, the time left, the progress and a premium-currency speed-up with its price),
// or ready to collect. Its owner ticks it every frame, so a change of state shows in the next frame.
class AnimalStatusBar : public engine::Layer {
public:
    // Tags of the production panel's pieces (ViewCreateHelper::createProductingLayer).
    static constexpr int kProgressTag = 1;
    static constexpr int kNameTag = 100;
    static constexpr int kTimeTag = 101;
    static constexpr int kNameBackTag = 102;
    static constexpr int kButtonTag = 1;
    static constexpr int kPriceTag = 3;
    // The tutorial's speed-up stage, and its step that waits for the pointed animal to be ready.
    static constexpr int kTutorialSpeedUpStage = 10;
    static constexpr int kTutorialReadyStep = 32;

    static AnimalStatusBar* create();
    ~AnimalStatusBar() override;
    bool init() override;

    // Binds the animal and its building (both held) and shows its state at once.
    void initWithAnimal(AnimalSprite* animal, BuildingLayer* layer);
    // The state of the animal now.
    void tick(float seconds);
    // The speed-up button.
    void menuCallback(engine::Ref* sender);
    // The speed-up button's menu takes touches at this priority.
    void setMenuTouchPriority(int priority);

    AnimalSprite* getAnimalSprite() const { return animal_.get(); }
    std::string getNameText() const;
    std::string getTimeText() const;
    float getProgress() const;
    MenuItemSingleImage* getSpeedUpButton() const { return button_; }
    NumWithIconLayer* getPrice() const { return price_; }
    engine::Node* getNameBack() const { return nameBack_; }

protected:
    AnimalStatusBar();
    friend class engine::Layer;

private:
    void showProducing();
    void showState(const std::string& state, float progress);
    void fitNameBack();
    // The tutorial's one-tap speed-up: a two-tap button stands armed, without its tip.
    void armForTutorial();

    engine::RefPtr<AnimalSprite> animal_;
    engine::RefPtr<BuildingLayer> layer_;
    engine::Node* panel_ = nullptr;  // a child; the pieces below are its children
    CustomerProgress* progress_ = nullptr;
    engine::Node* nameText_ = nullptr;
    engine::Node* timeText_ = nullptr;
    engine::Node* nameBack_ = nullptr;
    engine::Layer* menu_ = nullptr;
    MenuItemSingleImage* button_ = nullptr;
    NumWithIconLayer* price_ = nullptr;
};
