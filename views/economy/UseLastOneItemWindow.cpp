/*
 * Builds a two-button question on top of the inherited frame, item row and answer handling. init
 * makes the frame first, collects both buttons in one list and turns that list into the menu last.
 * initWithDict then supplies the items and the callback that a later tap answers.
 */
#include "views/economy/UseLastOneItemWindow.h"

#include <vector>

#include "engine/scene/Layer.h"
#include "platform/I18nLocal.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"

namespace {

constexpr const char* kButtonImage = "ui/dialog/003016.png";
constexpr const char* kContinueMark = "ui/dialog/003004.png";
constexpr const char* kCancelMark = "ui/dialog/003004b.png";
const engine::Point kContinueAt(60, 25);
const engine::Point kCancelAt(250, 25);

// The mark centred on the button, fitted to the side when one is given.
void addMark(MenuItemSingleImage* button, const char* image, float side) {
    CustomerSprite* mark = CustomerSprite::create(image);
    // Without its picture the button simply stays unmarked and still works.
    if (!mark)
        return;
    // Continue passes 57 and gets its mark fitted to a 57 by 57 box; cancel passes 0 and keeps the
    // picture's own size.
    if (side > 0)
        ViewCreateHelper::fitTo(mark, side, side);
    const engine::Size size = button->getContentSize();
    mark->setPosition(size.width / 2, size.height / 2);
    button->addChild(mark, 1);
}

}  // namespace

bool UseLastOneItemWindow::init() {
    if (!CustomerLayer::init())
        return false;
    auto callback = engine::menuSelector(this, &UseLastOneItemWindow::menuCallback);
    std::vector<engine::MenuItem*> items;
    buildFrame(getLocalizedString("USELASTITEMDESC", "您即将用掉最后一份农作物，要继续吗？"), callback,
               items);
    addMark(dialog_frame::addImageButton(items, kButtonImage, callback, kContinueAt, kContinueTag),
            kContinueMark, kMarkSide);
    addMark(dialog_frame::addImageButton(items, kButtonImage, callback, kCancelAt, kCancelTag), kCancelMark,
            0);
    addMenu(items);
    return true;
}

void UseLastOneItemWindow::initWithDict(engine::Dictionary* items, Callback callback) {
    fillRow(items, std::move(callback), false);
}

void UseLastOneItemWindow::menuCallback(engine::Ref* sender) {
    dialog_frame::tapSound();
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // The tag itself is the answer, 1 for continue and 0 for cancel. Another tag only makes the
    // tap sound.
    if (tag == kContinueTag || tag == kCancelTag)
        answer(tag);
}
