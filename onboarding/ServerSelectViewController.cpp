/*
 * Builds the server list screen and turns a tapped row into the chosen server. init creates the
 * frame, title, OK button and table; initWithView has to follow, because it picks the first
 * selected row and loads the table. Touches claimed by the layer are passed to the table, which
 * reports a tap to tableCellTouched. That moves selectedRow_, the value both cell building and
 * repainting compare with, and OK hands it to the start-up layer.
 */
#include "onboarding/ServerSelectViewController.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "onboarding/GameLoadingLayerSeam.h"
#include "onboarding/ServerListInfo.h"
#include "onboarding/StartUpLayout.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/MenuItemImageLabel.h"

namespace {

constexpr const char* kListFrame = "ui/server/serverList.png";
constexpr const char* kRowImage = "ui/server/serverBtn.png";
constexpr const char* kButtonNormal = "ui/common/130X48_1.png";
constexpr const char* kButtonSelected = "ui/common/130X48_2.png";
constexpr const char* kButtonDisabled = "ui/common/130X48_3.png";
constexpr const char* kTapSound = "Menu_Tap.wav";

constexpr float kTitleFontSize = 24;
constexpr engine::Size kTitleBox{236, 40};
constexpr float kTitleBelowTop = 30;
constexpr float kOkAboveBottom = 55;
constexpr float kTableAboveFrameBottom = 80;
// Subtracted from the screen's own touch priority: a screen at 0 has its OK menu at -128.
constexpr int kMenuPriorityOffset = 128;

constexpr float kRowFontSize = 28;
// One text of a row. tableCellAtIndex creates a label from each record when it makes a new cell,
// and later finds the label again by its tag.
struct RowLabel {
    int tag;
    engine::Size box;
    engine::Point at;  // its upper left corner in the cell
    engine::TextHAlignment alignment;
};
constexpr RowLabel kRowLabels[] = {
    {ServerSelectViewController::kNumberTag, {56, 56}, {14, 54}, engine::TextHAlignment::Center},
    {ServerSelectViewController::kNameTag, {260, 56}, {70, 52}, engine::TextHAlignment::Left},
    {ServerSelectViewController::kStatusTag, {80, 56}, {340, 52}, engine::TextHAlignment::Left},
};

constexpr int kClosedStatus = 0;
constexpr int kOpenStatus = 1;

}  // namespace

// Status 0 is yellow, 1 is green and any other value, negative ones included, is white. A missing
// status reads as 0 and so is yellow.
engine::Color3B ServerSelectViewController::statusColour(int status) {
    if (status == kClosedStatus)
        return kClosedColour;
    return status == kOpenStatus ? kOpenColour : kOtherColour;
}

bool ServerSelectViewController::init() {
    if (!CustomerLayer::init())
        return false;
    const engine::Point centre = StartUpLayout::centre();
    const engine::Point origin = StartUpLayout::origin();
    StartUpLayout::addBackground(this);
    // Stays 0 when the frame picture cannot be created. The title and table are still placed,
    // measured from the centre alone: the title 30 below it and the table's origin 80 above it.
    float frameHeight = 0;
    if (engine::Sprite* frame = engine::Sprite::create(kListFrame)) {
        frame->setPosition(centre);
        frameHeight = frame->getContentSize().height;
        addChild(frame);
    }
    engine::LabelTTF* title =
        engine::LabelTTF::create(getLocalizedString("SERVER_LIST_TITLE", "Server List"), "", kTitleFontSize,
                                 kTitleBox, engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    title->setPosition({centre.x, centre.y + frameHeight / 2 - kTitleBelowTop});
    addChild(title);

    okButton_ = MenuItemImageLabel::create(
        getLocalizedString("UI:Button:BTN_YES", "OK"), kButtonNormal, kButtonSelected, kButtonDisabled,
        engine::menuSelector(this, &ServerSelectViewController::menuCallback), 0);
    engine::Menu* menu = engine::Menu::create();
    if (okButton_) {
        okButton_->setTag(kOkTag);
        okButton_->setPosition({centre.x, origin.y + kOkAboveBottom});
        menu->addChild(okButton_);
    }
    // The OK button was given a position in this layer's coordinates, which fits only while the
    // menu itself sits at the origin.
    menu->setPosition({0, 0});
    menu->setTouchPriority(getTouchPriority() - kMenuPriorityOffset);
    addChild(menu);

    // The array is borrowed without a retain, so the global server list has to stay alive and in
    // place while this screen is open. An unusable list leaves servers_ null, and the table then
    // has no rows.
    if (GameData::exists())
        servers_ = ServerListInfo::gameServers(GameData::getInstance()->getServerList());
    table_ = engine::TableView::create(this, kTableSize);
    table_->setDirection(engine::ScrollView::Direction::Vertical);
    table_->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    table_->setTableDelegate(this);
    // The screen claims every touch and hands it on, so the list takes none of its own.
    table_->setTouchEnabled(false);
    // Centres the table across the screen and puts its lower edge 80 above the frame's. With a
    // frame 600 high, that is centre.y - (300 - 80), or 220 below the centre.
    table_->setPosition(
        {centre.x - kTableSize.width / 2, centre.y - (frameHeight / 2 - kTableAboveFrameBottom)});
    addChild(table_);
    return true;
}

// Ids are compared as texts, so an entry whose "id" is an integer object still matches the saved
// text. The first match wins; without a saved server, a usable list or a match, row 0 stays
// selected.
void ServerSelectViewController::initWithView() {
    selectedRow_ = 0;
    std::string saved;
    if (GameData::exists()) {
        // The call fills three values, but only the saved server id is used here.
        std::string uuid, password;
        GameData::getInstance()->readPlayerAccountInfo(uuid, saved, password);
    }
    if (!saved.empty() && servers_) {
        for (std::size_t row = 0; row < servers_->count(); ++row) {
            auto* entry = static_cast<engine::Dictionary*>(servers_->objectAtIndex(row));
            if (ServerListInfo::text(entry, "id") == saved) {
                selectedRow_ = static_cast<int>(row);
                break;
            }
        }
    }
    // Loading comes last because tableCellAtIndex colours each row by selectedRow_.
    table_->reloadData();
}

engine::Size ServerSelectViewController::cellSizeForTable(engine::TableView*) {
    return kCellSize;
}

unsigned ServerSelectViewController::numberOfCellsInTableView(engine::TableView*) {
    return servers_ ? static_cast<unsigned>(servers_->count()) : 0;
}

// Takes a used cell from the table when there is one and builds a new one otherwise. Either way
// the texts and colours are then written again for this row.
engine::TableViewCell* ServerSelectViewController::tableCellAtIndex(engine::TableView* table, unsigned row) {
    engine::TableViewCell* cell = table->dequeueCell();
    // The children are added only to a new cell. A dequeued one already carries them, and adding
    // them again would stack a second set on top.
    if (!cell) {
        cell = engine::TableViewCell::create();
        cell->setContentSize(kCellSize);
        if (engine::Sprite* background = engine::Sprite::create(kRowImage)) {
            background->setAnchorPoint({0, 0});
            cell->addChild(background, 0, kBackgroundTag);
        }
        for (const RowLabel& rowLabel : kRowLabels) {
            engine::LabelTTF* label = engine::LabelTTF::create(
                "", "", kRowFontSize, rowLabel.box, rowLabel.alignment, engine::TextVAlignment::Center);
            label->setAnchorPoint({0, 1});
            label->setPosition(rowLabel.at);
            cell->addChild(label, 1, rowLabel.tag);
        }
    }
    // The cast relies on gameServers having checked every entry. With a null entry the number
    // shows as 0 and both texts are empty.
    auto* entry = servers_ ? static_cast<engine::Dictionary*>(servers_->objectAtIndex(row)) : nullptr;
    // The three labels are created with every new cell, so the lookup is used unchecked. The
    // background is different: it is absent when its picture could not be created, hence the test
    // further down.
    auto label = [cell](int tag) { return static_cast<engine::LabelTTF*>(cell->getChildByTag(tag)); };
    label(kNumberTag)->setString(std::to_string(ServerListInfo::integer(entry, "index")));
    label(kNameTag)->setString(ServerListInfo::text(entry, "name"));
    label(kStatusTag)->setString(ServerListInfo::text(entry, "statusName"));
    label(kStatusTag)->setColor(statusColour(ServerListInfo::status(entry)));
    // Painted by its own row: a reused cell keeps nothing of the row it showed before.
    if (engine::Node* background = cell->getChildByTag(kBackgroundTag))
        background->setColor(static_cast<int>(row) == selectedRow_ ? kSelectedColour : kRowColour);
    return cell;
}

void ServerSelectViewController::paintRow(int row) {
    // A negative row is refused before the cast to unsigned. tableCellTouched can pass -1 as the
    // previous row if initWithView has not run.
    if (row < 0 || !table_)
        return;
    engine::TableViewCell* cell = table_->cellAtIndex(static_cast<unsigned>(row));
    engine::Node* background = cell ? cell->getChildByTag(kBackgroundTag) : nullptr;
    if (background)
        background->setColor(row == selectedRow_ ? kSelectedColour : kRowColour);
}

void ServerSelectViewController::tableCellTouched(engine::TableView*, engine::TableViewCell* cell) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    const int row = static_cast<int>(cell->getIdx());
    // A tap on the row already selected plays the sound and changes nothing. The range test keeps
    // selectedRow_ on a real entry.
    if (row == selectedRow_ || !servers_ || static_cast<std::size_t>(row) >= servers_->count())
        return;
    const int previous = selectedRow_;
    // selectedRow_ has to change before the painting, since paintRow compares with it. Moving from
    // row 0 to row 3, paintRow(0) now gives grey and paintRow(3) gives white.
    selectedRow_ = row;
    paintRow(previous);
    paintRow(row);
}

// Acts on the OK button alone, though the tap sound plays for any sender. Before initWithView
// selectedRow_ is -1, which becomes a huge number when cast to std::size_t and is therefore
// refused by the range test as well.
void ServerSelectViewController::menuCallback(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(kTapSound);
    if (static_cast<engine::Node*>(sender)->getTag() != kOkTag)
        return;
    // A row without an entry chooses nothing: the screen stays.
    if (!servers_ || static_cast<std::size_t>(selectedRow_) >= servers_->count())
        return;
    // Choosing the server may take the start-up layer, and this screen with it, apart.
    engine::RefPtr<ServerSelectViewController> self(this);
    // What is passed is the row in the "gameserver" array, not the server's "id", so the receiver
    // has to look it up in the same list.
    GameLoadingLayerSeam::get()->serverSelect(selectedRow_);
    removeFromParent();
}

// The table sees the start of a touch only if the base layer accepts it. The move, end and cancel
// methods pass their events on without a test, relying on the touch having been claimed here.
bool ServerSelectViewController::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event))
        return false;
    table_->touchBegan(touch, event);
    return true;
}

void ServerSelectViewController::touchMoved(engine::Touch* touch, engine::Event* event) {
    table_->touchMoved(touch, event);
}

void ServerSelectViewController::touchEnded(engine::Touch* touch, engine::Event* event) {
    table_->touchEnded(touch, event);
}

void ServerSelectViewController::touchCancelled(engine::Touch* touch, engine::Event* event) {
    table_->touchCancelled(touch, event);
}
