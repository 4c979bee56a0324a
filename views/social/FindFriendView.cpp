/*
 * Builds the tab where the host reads and copies an id, searches for another player by id and
 * sends that player a request. The search button hands the field's text to FriendManager, and the
 * answer comes back as a notification for kFindFriendCommand, which resultComeBack turns into a
 * visible cell and an enabled add button. foundInfo_ carries the player from that answer to the
 * later tap on the add button. The buttons are reached by tag through the menu, so init must have
 * built the container and menu before their state can change.
 */
#include "views/social/FindFriendView.h"

#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "state/CommandManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/MenuItemImageLabelFnt.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/FriendGridTab.h"
#include "views/social/FriendItem.h"
#include "views/social/FriendManager.h"

namespace {

constexpr int kFindFriendCommand = 80005;
constexpr float kCaptionHeight = 22;
const engine::Point kIdCaptionAt(43, 342);
const engine::Point kSearchCaptionAt(43, 267);
constexpr const char* kFieldImage = "ui/dialog/005002.png";
const engine::Rect kIdField(143, 333, 317, 50);
const engine::Rect kSearchField(143, 257, 317, 50);
constexpr float kIdSize = 24;
constexpr float kInputSize = 20;
const engine::Color3B kBlack{0, 0, 0};
constexpr const char* kSmallButtonImage = "ui/dialog/003016.png";
const engine::Size kSmallButtonSize(94, 35);
const engine::Point kCopyAt(489, 342);
const engine::Point kSearchAt(489, 260);
constexpr const char* kAddImage = "ui/dialog/004023b.png";
const engine::Point kAddAt(327, 76);
const engine::Point kFoundAt(44, 119);

// Scaling to a fixed height keeps a translated caption as tall as its neighbour, whatever its
// text. The zero anchor makes the given point its lower-left corner.
void addCaption(engine::Node* parent, const std::string& text, const engine::Point& at) {
    engine::Node* caption = panel_pieces::labelFnt(text, kCaptionHeight);
    node_fit::toHeight(caption, kCaptionHeight);
    caption->setAnchorPoint({0, 0});
    caption->setPosition(at);
    parent->addChild(caption, 1);
}

}  // namespace

FindFriendView::FindFriendView() = default;

// The observer added in init captures this as a plain pointer, so it has to be gone before the
// object is; otherwise a late answer would call into freed memory.
FindFriendView::~FindFriendView() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

// The field and the menu derive their touch priorities from the tab's own here, once, so that
// priority must already be set when init runs.
bool FindFriendView::init() {
    if (!CustomerLayer::init())
        return false;
    // Only the buttons and the field take touches here.
    setTouchEnabled(false);
    container_ = engine::Node::create();
    container_->setContentSize(FriendGridTab::kContainerSize);
    addChild(container_);

    addCaption(container_, getLocalizedString("yourId", "YOUR ID"), kIdCaptionAt);
    addCaption(container_, getLocalizedString("SEARCH", "SEARCH"), kSearchCaptionAt);
    panel_pieces::addStretched(container_, kFieldImage, kIdField);
    panel_pieces::addStretched(container_, kFieldImage, kSearchField);
    // The label's box is as large as the field picture and starts at the same corner, so centring
    // the text in its box centres it in the frame.
    ownId_ = engine::LabelTTF::create("123456789", FONT_ZH_USE, kIdSize, kIdField.size,
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    ownId_->setColor(kBlack);
    ownId_->setAnchorPoint({0, 0});
    ownId_->setPosition(kIdField.origin);
    container_->addChild(ownId_, 1);

    editBox_ = engine::EditBox::create(kSearchField.size, nullptr);
    editBox_->setAnchorPoint({0, 0});
    editBox_->setPosition(kSearchField.origin);
    editBox_->setFont(FONT_ZH_USE, kInputSize);
    editBox_->setFontColor(kBlack);
    editBox_->setPlaceholderFontColor(kBlack);
    editBox_->setPlaceHolder(getLocalizedString("USER_INPUT_ID1", "请输入其他玩家ID"));
    editBox_->setMaxLength(kMaxIdLength);
    editBox_->setReturnType(engine::EditBox::ReturnType::Done);
    // A lower number is served first. For a tab at -200 the field gets -2200 and the menu -329, so
    // the field comes before the buttons and both come before the tab.
    editBox_->setTouchPriority(getTouchPriority() - kEditPriorityOffset);
    editBox_->setDelegate(this);
    container_->addChild(editBox_, 1);

    auto callback = engine::menuSelector(this, &FindFriendView::menuCallback);
    std::vector<engine::MenuItem*> items;
    const struct {
        const char* key;
        const char* image;
        engine::Point at;
        int tag;
    } buttons[] = {{"COPY", kSmallButtonImage, kCopyAt, kCopyTag},
                   {"SEARCH", kSmallButtonImage, kSearchAt, kSearchTag},
                   {"AddFriend", kAddImage, kAddAt, kAddTag}};
    for (const auto& spec : buttons) {
        // The keys COPY and SEARCH double as their own fallback text; the add button has a
        // separate one, because its key is not fit to be shown.
        const char* fallback = spec.tag == kAddTag ? "添加" : spec.key;
        MenuItemImageLabelFnt* button =
            MenuItemImageLabelFnt::create(getLocalizedString(spec.key, fallback), spec.image, callback);
        // A button that could not be made is left out of the menu. getButton then gives null for
        // its tag, and setEnabled passes over it.
        if (!button)
            continue;
        // The two small buttons share an image and are fitted to 94 x 35; the add button keeps the
        // size of its own picture.
        if (spec.tag != kAddTag)
            ViewCreateHelper::fitTo(button, kSmallButtonSize.width, kSmallButtonSize.height);
        button->setAnchorPoint({0, 0});
        button->setPosition(spec.at);
        button->setTag(spec.tag);
        items.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithItems(items);
    // With the menu at the container's origin, the positions in the table above are container
    // coordinates.
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    container_->addChild(menu, 1, kMenuTag);
    // There is nobody to add until a search succeeds. This has to follow addChild, since the
    // button is looked up through the container.
    setEnabled(kAddTag, false);

    // The wide form of the cell is built once and stays hidden; resultComeBack reuses it for later
    // answers.
    found_ = FriendItem::create();
    found_->createView(true);
    found_->setPosition(kFoundAt);
    found_->setVisible(false);
    container_->addChild(found_, 1);

    engine::NotificationCenter::getInstance()->addObserver(
        this, [this](engine::Ref* object) { resultComeBack(object); },
        CommandManager::getCommandTypeListner(kFindFriendCommand), nullptr);
    refreshView();
    return true;
}

// Gives null when the menu is missing, when no child has the tag, or when that child is not a menu
// item.
engine::MenuItem* FindFriendView::getButton(int tag) const {
    engine::Node* menu = container_->getChildByTag(kMenuTag);
    return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void FindFriendView::setEnabled(int tag, bool enabled) {
    if (engine::MenuItem* button = getButton(tag))
        button->setEnabled(enabled);
}

// Without a host the label keeps the text it has.
void FindFriendView::refreshView() {
    mox::Player* host = model::hostPlayer();
    if (host)
        ownId_->setString(host->referralCode);
}

// Tests for emptiness alone, not for the form of an id: "" turns the button off, while "7" or a
// single space turns it on.
void FindFriendView::checkOkBtn() {
    setEnabled(kSearchTag, !editBox_->getText().empty());
}

void FindFriendView::editBoxEditingDidBegin(engine::EditBox* /*box*/) {}

// The end of editing, a change of text and the return key all lead to the same check, so the
// button follows the field whichever of them arrives.
void FindFriendView::editBoxEditingDidEnd(engine::EditBox* /*box*/) {
    checkOkBtn();
}

void FindFriendView::editBoxTextChanged(engine::EditBox* /*box*/, const std::string& /*text*/) {
    checkOkBtn();
}

void FindFriendView::editBoxReturn(engine::EditBox* /*box*/) {
    checkOkBtn();
}

// The host's id is read afresh at the tap rather than taken from the label; it is empty when there
// is no host.
void FindFriendView::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    mox::Player* host = model::hostPlayer();
    const std::string ownId = host ? host->referralCode : std::string();
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCopyTag:
            ThirdPartyManager::getInstance()->copyStringToClip(ownId);
            break;
        case kSearchTag:
            // The host's own id is answered here with a tip and no search is started. The
            // emptiness test keeps an empty field from matching the empty id that stands for a
            // missing host.
            if (!ownId.empty() && editBox_->getText() == ownId)
                TipManagerSeam::get()->showTipInfo(getLocalizedString("yourSelf", "你自己"));
            else
                FriendManager::getInstance()->findFriendAction(editBox_->getText());
            break;
        case kAddTag:
            // The name comes from the last answer, not from the field, so text typed after the
            // search does not change who receives the request.
            if (foundInfo_)
                FriendManager::getInstance()->addFriendAction(foundInfo_->name);
            break;
        default:
            break;
    }
}

// Null or an object of another type fails the cast and counts as nobody found, and so does a
// missing host. In that case foundInfo_ keeps the earlier player, and it is the disabled add
// button that stops a request.
void FindFriendView::resultComeBack(engine::Ref* object) {
    auto* info = dynamic_cast<SimplePlayerInfo*>(object);
    mox::Player* host = model::hostPlayer();
    if (info && host) {
        // The RefPtr holds the record beyond this notification, until another answer replaces it.
        foundInfo_ = info;
        // The host is given the record first, because the cell below receives just the name and
        // looks for the record itself through getInfo.
        host->addSimpleFrindInfo(info);
        found_->initWithName(info->name);
        found_->setVisible(true);
        setEnabled(kAddTag, true);
    } else {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("noFindPlayer", "查无此人"));
        found_->setVisible(false);
        setEnabled(kAddTag, false);
    }
    setEnabled(kSearchTag, true);
}
