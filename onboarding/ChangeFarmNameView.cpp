/*
 * Lets the player rename the farm and pick, buy or reset a head picture in one window. init builds
 * the controls and the picture table, and the view then passes its own touches on to the name box
 * and the table. Tapping an owned picture only previews it through showHeadImage; the choice is
 * applied in closeCurWindow, while a rename, a purchase or a reset goes to PlayerManager at once.
 * Picture numbers start at 1 and table cells at 0, and number 0 means no picture. Closing can also
 * move the tutorial on.
 */
#include "onboarding/ChangeFarmNameView.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "onboarding/ChangeImageCell.h"
#include "onboarding/SettingsShell.h"
#include "onboarding/SpriteTexture.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/PanelPieces.h"
#include "world/WindowPanel.h"

namespace {

const engine::Rect kNamePanel(15, 166, 380, 78);
const engine::Rect kStripPanel(15, 15, 380, 142);
constexpr const char* kFieldImage = "ui/dialog/005002.png";
const engine::Rect kNameField(24, 180, 278, 50);
const engine::Point kHeadAt(32, 64);
constexpr const char* kHeadFrameImage = "ui/util/001020.png";
const engine::Point kHeadFrameAt(20, 40);
constexpr const char* kOkImage = "ui/dialog/003007.png";
const engine::Size kOkSize(61, 54);
const engine::Point kOkCentre(346, 204);
constexpr const char* kResetImage = "ui/dialog/003016.png";
const engine::Size kResetSize(70, 28);
const engine::Point kResetCentre(63, 41);
constexpr float kResetLabelFactor = 1.4f;
constexpr float kNameFontSize = 28;
const engine::Color3B kNameColour{155, 47, 11};
const engine::Point kCaptionAt(205, 132);
constexpr float kCaptionHeight = 20;
constexpr const char* kDividerImage = "ui/dialog/007002.png";
const engine::Size kDividerSize(90, 1);
const engine::Point kDividerAt(110, 90);
constexpr float kDividerTurn = -90;
const engine::Point kTableAt(112, 28);
// The owned set has 32 bits and bit 0 stands for no picture.
constexpr int kLastPicture = 31;

int tutorialSubStage() {
    return TutoLayerSeam::get()->subStage;
}

}  // namespace

// Balances the retain in init. pictures_ is still null when the base class's init failed.
ChangeFarmNameView::~ChangeFarmNameView() {
    if (pictures_)
        pictures_->release();
}

bool ChangeFarmNameView::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &ChangeFarmNameView::menuCallback);
    std::vector<engine::MenuItem*> items;
    content_ = settings_shell::build(this, settings_shell::kSmall,
                                     getLocalizedString("name_of_farm", "name of farm"), callback, items);
    ViewCreateHelper::addStretched(content_, dialog_frame::kInnerImage, kNamePanel);
    ViewCreateHelper::addStretched(content_, dialog_frame::kInnerImage, kStripPanel);
    ViewCreateHelper::addStretched(content_, kFieldImage, kNameField);

    // A missing first picture falls back to an empty sprite, because showHeadImage later swaps the
    // texture of headSprite_ and needs it to exist.
    headSprite_ = CustomerSprite::create(ChangeImageCell::kFirstImage);
    if (!headSprite_)
        headSprite_ = CustomerSprite::create();
    ViewCreateHelper::fitTo(headSprite_, ChangeImageCell::kPictureSize.width,
                            ChangeImageCell::kPictureSize.height);
    headSprite_->setAnchorPoint({0, 0});
    headSprite_->setPosition(kHeadAt);
    content_->addChild(headSprite_, 1);
    if (engine::Sprite* frame = engine::Sprite::create(kHeadFrameImage)) {
        frame->setAnchorPoint({0, 0});
        frame->setPosition(kHeadFrameAt);
        content_->addChild(frame);
    }

    okButton_ = MenuItemSingleImage::create(kOkImage, callback);
    ViewCreateHelper::fitTo(okButton_, kOkSize.width, kOkSize.height);
    okButton_->setPosition(kOkCentre);
    okButton_->setTag(kOkTag);
    // Starts disabled since the name box has no text yet; checkOkBtn enables it once something is
    // typed.
    okButton_->setEnabled(false);
    items.push_back(okButton_);
    resetButton_ = MenuItemImageLabelFnt::create(getLocalizedString("reset", "reset"), kResetImage, callback);
    if (resetButton_) {
        ViewCreateHelper::fitTo(resetButton_, kResetSize.width, kResetSize.height);
        resetButton_->setPosition(kResetCentre);
        resetButton_->setTag(kResetTag);
        resetButton_->setStringLabelFactor(kResetLabelFactor);
        items.push_back(resetButton_);
    }
    // The menu is made from items, so the OK and reset buttons have to be in the list by now.
    window_panel::addMenu(content_, items, getTouchPriority(), kMenuTag);

    mox::Player* host = GameData::getInstance()->getPlayer();
    nameBox_ = engine::EditBox::create(kNameField.size, nullptr);
    nameBox_->setAnchorPoint({0, 0});
    nameBox_->setPosition(kNameField.origin);
    nameBox_->setFont(FONT_ZH_USE, kNameFontSize);
    nameBox_->setFontColor(kNameColour);
    nameBox_->setPlaceholderFontColor(kNameColour);
    // The current name is set as placeholder, not as text, so OK stays disabled until the player
    // enters a name. Without a player the placeholder is empty.
    nameBox_->setPlaceHolder(host ? host->showName : std::string());
    nameBox_->setMaxLength(kNameMaxLength);
    nameBox_->setReturnType(engine::EditBox::ReturnType::Done);
    nameBox_->setDelegate(this);
    content_->addChild(nameBox_, 1);

    engine::Node* caption =
        panel_pieces::labelFnt(getLocalizedString("select_Image", "select Image"), kCaptionHeight);
    caption->setAnchorPoint({0.5f, 0});
    caption->setPosition(kCaptionAt);
    content_->addChild(caption, 1);
    if (engine::Sprite* divider = engine::Sprite::create(kDividerImage)) {
        ViewCreateHelper::fitTo(divider, kDividerSize.width, kDividerSize.height);
        // The 90 by 1 line is turned a quarter to stand upright, just left of the table at x 112.
        divider->setRotation(kDividerTurn);
        divider->setPosition(kDividerAt);
        content_->addChild(divider, 1);
    }

    pictures_ = engine::Array::create();
    // Array::create hands out an autoreleased object, so the view takes its own reference to keep
    // the list past this frame.
    pictures_->retain();
    SystemConfig* system = GameData::getSystemConfig();
    // The configured count is forced into 0 to 31: 40 gives pictures 1 to 31, while a negative
    // count or a missing configuration gives an empty table.
    const int count = std::clamp(system ? system->canbuyHeadCount : 0, 0, kLastPicture);
    for (int n = 1; n <= count; ++n)
        pictures_->addObject(engine::Integer::create(n));
    table_ = engine::TableView::create(this, kTableSize);
    table_->setDirection(engine::ScrollView::Direction::Horizontal);
    table_->setTableDelegate(this);
    // The table takes no touches by itself; the touch methods below forward them, so that
    // touchEnd_ is set before a cell tap is reported.
    table_->setTouchEnabled(false);
    table_->setPosition(kTableAt);
    content_->addChild(table_, 1);
    // Reloading asks this view for the cell count, so pictures_ must be filled first.
    table_->reloadData();

    showHeadImage(host ? host->imageId : 0);
    return true;
}

// Previews picture n without telling PlayerManager. n is remembered in shownImage_ even if the
// texture can't be replaced; the sprite is then hidden, as it is for 0 or without a player.
void ChangeFarmNameView::showHeadImage(int n) {
    shownImage_ = n;
    mox::Player* host = GameData::getInstance()->getPlayer();
    const bool shown = n > 0 && host && replaceSpriteTexture(headSprite_, host->getHeadImage(n));
    headSprite_->setVisible(shown);
}

void ChangeFarmNameView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    const int subStage = tutorialSubStage();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kOkTag: {
            // The rename counts for the tutorial when the server's reply accepts the name.
            const std::string name = nameBox_->getText();
            // An empty name is never submitted. Any result other than kDone leaves the window open
            // for another try.
            if (!name.empty() &&
                PlayerManager::getInstance()->changeCityNameAction(name) == PlayerManager::kDone)
                closeCurWindow();
            break;
        }
        // Reset takes effect at once and keeps the window open, unlike a previewed picture, which
        // waits for closeCurWindow.
        case kResetTag:
            PlayerManager::getInstance()->changeHeadImageAction(0);
            showHeadImage(0);
            break;
        case kCloseTag:
            // During the tutorial's rename step the close button only makes its sound, so the
            // player leaves by a successful rename or by a purchase that falls short.
            if (subStage != kTutorialSubStage)
                closeCurWindow();
            break;
        default:
            break;
    }
}

// The sender's tag is the cell index: tag 4 buys picture 5 and then refreshes cell 4.
void ChangeFarmNameView::menuCallback1(engine::Ref* sender) {
    const int index = static_cast<engine::Node*>(sender)->getTag();
    // Too little premium money opens the currency window and closes this one, inside the handler.
    engine::RefPtr<ChangeFarmNameView> self(this);
    if (PlayerManager::getInstance()->buyHeadImageAction(index + 1) == PlayerManager::kShort) {
        closeCurWindow();
        return;
    }
    // The cast yields null when the table has no cell for the index at the moment, and the refresh
    // is skipped.
    if (auto* cell = dynamic_cast<ChangeImageCell*>(table_->cellAtIndex(static_cast<unsigned>(index))))
        cell->refreshView();
}

// Applies the previewed picture if it differs from the player's and is owned: with picture 1 in
// use, previewing an owned 3 switches to 3, while an unowned one is dropped. self keeps the view
// alive past removeFromParent, and the tutorial advances only after the window has left its
// parent.
void ChangeFarmNameView::closeCurWindow() {
    engine::RefPtr<ChangeFarmNameView> self(this);
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host && shownImage_ != host->imageId && host->isImageBuy(shownImage_))
        PlayerManager::getInstance()->changeHeadImageAction(shownImage_);
    removeFromParent();
    if (tutorialSubStage() == kTutorialSubStage)
        TutoLayerSeam::get()->next(false);
}

// All three edit box callbacks end here, so the button follows the text during typing as well as
// when editing ends.
void ChangeFarmNameView::checkOkBtn() {
    okButton_->setEnabled(!nameBox_->getText().empty());
}

void ChangeFarmNameView::editBoxEditingDidEnd(engine::EditBox*) {
    checkOkBtn();
}

void ChangeFarmNameView::editBoxTextChanged(engine::EditBox*, const std::string&) {
    checkOkBtn();
}

void ChangeFarmNameView::editBoxReturn(engine::EditBox*) {
    checkOkBtn();
}

engine::Size ChangeFarmNameView::cellSizeForTable(engine::TableView*) {
    return ChangeImageCell::kSize;
}

// The table may ask before init has made the list; it then gets 0 cells.
unsigned ChangeFarmNameView::numberOfCellsInTableView(engine::TableView*) {
    return pictures_ ? static_cast<unsigned>(pictures_->count()) : 0;
}

engine::TableViewCell* ChangeFarmNameView::tableCellAtIndex(engine::TableView* table, unsigned idx) {
    auto* cell = dynamic_cast<ChangeImageCell*>(table->dequeueCell());
    if (!cell)
        cell = ChangeImageCell::create();
    // Recycled and new cells are both set up here, since a recycled one may have served another
    // index.
    cell->initWithConfig(static_cast<int>(idx),
                         engine::menuSelector(this, &ChangeFarmNameView::menuCallback1));
    return cell;
}

void ChangeFarmNameView::tableCellTouched(engine::TableView*, engine::TableViewCell* touched) {
    auto* cell = dynamic_cast<ChangeImageCell*>(touched);
    if (!cell)
        return;
    // A purchase that closes the window runs inside this handler.
    engine::RefPtr<ChangeFarmNameView> self(this);
    engine::RefPtr<ChangeImageCell> hold(cell);
    const int picture = cell->getIndex() + 1;
    // This can run a purchase through menuCallback1. Ownership is checked only afterwards, so a
    // picture recorded as bought by then is previewed instead of bringing up the tip.
    cell->isClickInImage(touchEnd_);
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (host && host->isImageBuy(picture)) {
        showHeadImage(picture);
    } else {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("buyFirst", "请先购买"));
    }
}

// A touch the base class refuses reaches neither control. Otherwise both get it, and nameTouched_
// notes whether the name box took it, so that only then is it sent the end of the touch.
bool ChangeFarmNameView::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    nameTouched_ = nameBox_->touchBegan(touch, event);
    table_->touchBegan(touch, event);
    return true;
}

void ChangeFarmNameView::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void ChangeFarmNameView::touchEnded(engine::Touch* touch, engine::Event* event) {
    // The table's tap handling can close the window, so the view holds itself until the end of the
    // method.
    engine::RefPtr<ChangeFarmNameView> self(this);
    // Must be stored before table_->touchEnded, because tableCellTouched uses it to tell where in
    // the cell the tap landed.
    touchEnd_ = touch->getLocation();
    // The flag is cleared before the box is called, so one touch can't end twice in it.
    if (std::exchange(nameTouched_, false))
        nameBox_->touchEnded(touch, event);
    table_->touchEnded(touch, event);
}

void ChangeFarmNameView::touchCancelled(engine::Touch* touch, engine::Event* event) {
    // A cancelled touch taps no cell, so it buys nothing.
    nameTouched_ = false;
    table_->touchCancelled(touch, event);
}
