/*
 * Offers the languages as a row of check boxes and restarts the game in the one that is tapped.
 * init marks the current language, touchEnded finds the box under the finger, and languageSelect
 * moves the mark, saves the index and schedules the restart for the next frame. An index means the
 * same thing throughout: place in the language table, place in the check box array and saved
 * value. The close button just removes the window, as a choice is saved at the moment of the tap.
 */
#include "onboarding/SelectLanguageView.h"

#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "onboarding/SettingsShell.h"
#include "onboarding/SpriteTexture.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

const engine::Rect kInner(15, 16, 380, 220);
constexpr const char* kBoxFrameImage = "ui/dialog/005002.png";
const engine::Size kBoxFrameSize(160, 60);
const engine::Point kBoxFrameAt(20, 160);
constexpr float kBoxFrameStep = 200;
const engine::Point kCheckBoxAt(30, 167);
const engine::Size kCheckBoxSize(50, 44);
const engine::Point kLabelAt(88, 181);
// Check boxes and labels advance by 198 while their frames advance by 200: the second frame starts
// at x = 220, its box at 228 and its label at 286.
constexpr float kRowStep = 198;
constexpr float kLabelFontSize = 15;
constexpr const char* kRestartKey = "restartInLanguage";

struct Language {
    const char* key;
    const char* fallback;
};
// The order is part of the saved setting: a tap on entry 1 stores 1, so moving entries would
// change what stored values mean.
constexpr Language kLanguages[SelectLanguageView::kLanguageCount] = {
    {"language_english", "ENGLISH"},
    {"language_zh-Hant", "繁體中文"},
};

}  // namespace

// Balances the retain in init. The pointer is still null if init stopped before creating the
// array.
SelectLanguageView::~SelectLanguageView() {
    if (checkBoxes_)
        checkBoxes_->release();
}

bool SelectLanguageView::init() {
    if (!CustomerLayer::init())
        return false;
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, settings_shell::kSmall, getLocalizedString("language", "language"),
                                     engine::menuSelector(this, &SelectLanguageView::menuCallback), items);
    ViewCreateHelper::addStretched(content_, dialog_frame::kInnerImage, kInner);
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);

    checkBoxes_ = engine::Array::create();
    // The array is kept in a member beyond this call, so it needs a reference of its own.
    checkBoxes_->retain();
    // An index that has no row here matches no i in the loop and leaves every box unchecked.
    checked_ = GameData::getInstance()->getLanguageIndex();
    for (int i = 0; i < kLanguageCount; ++i) {
        const float shift = kRowStep * static_cast<float>(i);
        ViewCreateHelper::addStretched(content_, kBoxFrameImage,
                                       {kBoxFrameAt.x + kBoxFrameStep * static_cast<float>(i), kBoxFrameAt.y,
                                        kBoxFrameSize.width, kBoxFrameSize.height});
        engine::Sprite* box = engine::Sprite::create(i == checked_ ? kCheckedImage : kUncheckedImage);
        // An empty sprite keeps the array complete, so box i still belongs to language i when a
        // picture is missing.
        if (!box)
            box = engine::Sprite::create();
        ViewCreateHelper::fitTo(box, kCheckBoxSize.width, kCheckBoxSize.height);
        box->setAnchorPoint({0, 0});
        box->setPosition({kCheckBoxAt.x + shift, kCheckBoxAt.y});
        content_->addChild(box, 1);
        checkBoxes_->addObject(box);
        engine::LabelTTF* label = engine::LabelTTF::create(
            getLocalizedString(kLanguages[i].key, kLanguages[i].fallback), FONT_ZH_USE, kLabelFontSize);
        label->setColor({0, 0, 0});
        label->setAnchorPoint({0, 0});
        label->setPosition({kLabelAt.x + shift, kLabelAt.y});
        content_->addChild(label, 1);
    }
    // Looked up with the others, though the window offers no simplified Chinese row.
    getLocalizedString("language_simplyfied", "中文");
    return true;
}

// Returns null for an index out of range or before the array exists; languageSelect uses that as
// its validity test.
engine::Sprite* SelectLanguageView::getCheckBox(int index) const {
    if (!checkBoxes_ || index < 0 || index >= static_cast<int>(checkBoxes_->count()))
        return nullptr;
    return static_cast<engine::Sprite*>(checkBoxes_->objectAtIndex(static_cast<std::size_t>(index)));
}

void SelectLanguageView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    if (static_cast<engine::Node*>(sender)->getTag() == kCloseTag)
        removeFromParent();
}

// Only the check boxes react, not their labels or frames. The point is converted to the
// coordinates of content_, because the boxes are its children and their bounds are expressed
// there.
void SelectLanguageView::touchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Point at = content_->convertToNodeSpace(touch->getLocation());
    for (int i = 0; i < kLanguageCount; ++i) {
        if (getCheckBox(i)->boundingBox().containsPoint(at)) {
            languageSelect(i);
            return;
        }
    }
}

void SelectLanguageView::languageSelect(int index) {
    // Once a restart is pending, further taps are ignored, so the saved language cannot change
    // again and the restart is queued once.
    if (restarting_ || !getCheckBox(index))
        return;
    // The old box is cleared before the new one is marked. When the tapped language is already the
    // current one, both calls hit the same box and this order leaves it checked.
    replaceSpriteTexture(getCheckBox(checked_), kUncheckedImage);
    replaceSpriteTexture(getCheckBox(index), kCheckedImage);
    checked_ = index;
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setIntegerForKey(kLanguageKey, index);
    // Writes the choice out before the restart is even scheduled, so the restarted game can read
    // it.
    defaults->flush();
    // The restart tears down this window and the touch dispatch that runs it: it waits for the next
    // frame, out of the touch handler.
    restarting_ = true;
    scheduleOnce(
        [this](float) {
            // Holds the view until restartGame returns, since the restart removes this window
            // while its own callback is running.
            engine::RefPtr<SelectLanguageView> self(this);
            GameData::restartGame();
        },
        0, kRestartKey);
}
