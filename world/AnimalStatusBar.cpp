/*
 * Mirrors one animal's state in a small panel built by ViewCreateHelper. init looks up the panel's
 * pieces by tag, initWithAnimal binds the animal and its building, and each tick then picks
 * showProducing or showState from the record's status and refits the name's background. The
 * progress, button and price pointers are null when a piece is absent or of another type, so they
 * are checked before use. A tap on the speed-up button goes through menuCallback to
 * AnimalBuildManager.
 */
#include "world/AnimalStatusBar.h"

#include "model/Animal.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerProgress.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NumWithIconLayer.h"
#include "ui/ViewCreateHelper.h"
#include "world/AnimalBuildManager.h"
#include "world/AnimalSprite.h"
#include "world/BuildingLayer.h"
#include "world/LabelText.h"

namespace {

constexpr float kNameBackExtraWidth = 16;
constexpr float kNameBackLessHeight = 10;

// The name of the animal's product; the kind's own name for a product without an item row.
std::string productName(FeedAnimalConfig* kind) {
    if (ItemConfig* product = GameConfig::getRow<ItemConfig>(kind->outputCID))
        return product->getName();
    return kind->getName();
}

}  // namespace

AnimalStatusBar* AnimalStatusBar::create() {
    auto* bar = new AnimalStatusBar();
    // new leaves one reference here: a failed init gives it up at once, a good one hands it to the
    // autorelease pool, so the caller must hold the bar to keep it.
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

AnimalStatusBar::AnimalStatusBar() = default;
AnimalStatusBar::~AnimalStatusBar() = default;

bool AnimalStatusBar::init() {
    if (!engine::Layer::init())
        return false;
    panel_ = ViewCreateHelper::createProductingLayer([this](engine::Ref* sender) { menuCallback(sender); });
    addChild(panel_);
    progress_ = dynamic_cast<CustomerProgress*>(panel_->getChildByTag(kProgressTag));
    nameText_ = panel_->getChildByTag(kNameTag);
    timeText_ = panel_->getChildByTag(kTimeTag);
    nameBack_ = panel_->getChildByTag(kNameBackTag);
    price_ = dynamic_cast<NumWithIconLayer*>(panel_->getChildByTag(kPriceTag));
    menu_ = dynamic_cast<engine::Layer*>(panel_->getChildByTag(ViewCreateHelper::kMenuTag));
    // kButtonTag and kProgressTag are both 1; they don't clash because the button is looked up in
    // the menu and the progress in the panel.
    if (menu_)
        button_ = dynamic_cast<MenuItemSingleImage*>(menu_->getChildByTag(kButtonTag));
    setLabelText(timeText_, "");
    if (nameBack_)
        nameBack_->setVisible(false);
    setContentSize(panel_->getContentSize());
    return true;
}

void AnimalStatusBar::setMenuTouchPriority(int priority) {
    if (menu_)
        menu_->setTouchPriority(priority);
}

void AnimalStatusBar::initWithAnimal(AnimalSprite* animal, BuildingLayer* layer) {
    animal_ = animal;
    layer_ = layer;
    tick(0);
}

void AnimalStatusBar::tick(float /*seconds*/) {
    Animal* animal = animal_ ? animal_->getAnimal() : nullptr;
    FeedAnimalConfig* kind = animal ? animal->getConfig() : nullptr;
    // Without an animal or a kind the panel keeps what it last showed. The check also lets
    // showProducing use the record and its kind unchecked.
    if (!kind)
        return;
    switch (animal->status) {
        case Animal::kEating:
            showProducing();
            break;
        case Animal::kReady: {
            showState(getLocalizedString("canCollect", "可以收集"), 1);
            TutoLayerSeam* tutorial = TutoLayerSeam::get();
            // This can hold on several ticks in a row while the stage and step stay the same, so
            // speedAnimalCheck may be called more than once.
            if (tutorial->subStage == kTutorialSpeedUpStage && tutorial->stepId == kTutorialReadyStep &&
                tutorial->targetAnimalOid == animal->gid)
                tutorial->speedAnimalCheck();
            break;
        }
        default:
            showState(getLocalizedString("hungry", "饥饿"), 0);
            break;
    }
    // Comes after the texts are set, because the background's size is taken from the name label.
    fitNameBack();
}

void AnimalStatusBar::showProducing() {
    Animal* animal = animal_->getAnimal();
    setLabelText(nameText_, productName(animal->getConfig()));
    setLabelText(timeText_, stringFromTimeR(animal->retainTimeToFinish(), false));
    if (progress_)
        progress_->setCurScale(animal->timeFactorToFinish());
    if (button_)
        button_->setVisible(true);
    if (price_) {
        price_->setVisible(true);
        price_->setNum(animal->needMoneyToSpeedUp());
    }
    armForTutorial();
}

void AnimalStatusBar::showState(const std::string& state, float progress) {
    setLabelText(timeText_, state);
    setLabelText(nameText_, animal_->getConfig() ? animal_->getConfig()->getName() : "");
    if (progress_)
        progress_->setCurScale(progress);
    if (button_)
        button_->setVisible(false);
    if (price_)
        price_->setVisible(false);
}

void AnimalStatusBar::armForTutorial() {
    // activate stands in for the first tap. As tick runs every frame, the isInsecondConfirm test
    // keeps a button already armed from being activated again, which would count as the second
    // tap.
    if (TutoLayerSeam::get()->subStage <= 0 || !button_ || !button_->needSecondConfirm() ||
        button_->isInsecondConfirm())
        return;
    button_->setShowTip(false);
    button_->activate();
    button_->setShowTip(true);
}

void AnimalStatusBar::fitNameBack() {
    if (!nameText_ || !nameBack_)
        return;
    const engine::Size name(nameText_->getContentSize().width * nameText_->getScaleX(),
                            nameText_->getContentSize().height * nameText_->getScaleY());
    // A label of 42 by 15 at scale 2 counts as 84 by 30, so the background becomes 100 by 20. It
    // is set only when it differs, as this runs on each tick.
    const engine::Size back(name.width + kNameBackExtraWidth, name.height - kNameBackLessHeight);
    if (!(nameBack_->getContentSize() == back))
        nameBack_->setContentSize(back);
}

void AnimalStatusBar::menuCallback(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || item->getTag() != kButtonTag || !animal_ || !layer_)
        return;
    // The speed-up re-publishes the player, which may close the overlay holding this bar.
    engine::RefPtr<AnimalStatusBar> keep(this);
    AnimalBuildManager::getInstance()->speedUpProduct(layer_.get(), animal_.get());
    // The stage is read after the speed-up, so a change made during that call is seen.
    if (TutoLayerSeam::get()->subStage == kTutorialSpeedUpStage)
        TutoLayerSeam::get()->speedAnimalCheck();
}

std::string AnimalStatusBar::getNameText() const {
    return labelText(nameText_);
}

std::string AnimalStatusBar::getTimeText() const {
    return labelText(timeText_);
}

float AnimalStatusBar::getProgress() const {
    return progress_ ? progress_->getCurScale() : 0;
}
