/*
 * Builds a small window of two picture offers and a close button, and routes their taps by tag.
 * The background and one menu holding all three buttons go on panel_ in init, and getButton finds
 * a button again through that menu's tag. All buttons share menuCallback, where only the close tag
 * acts on the window itself; the offers leave it open.
 */
#include "views/economy/ShowAdView.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "platform/I18nLocal.h"
#include "platform/ThirdPartyManager.h"
#include "ui/DialogButton.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

const engine::Point kMoreGamesAt(40, 195);
const engine::Point kVideoAt(40, 90);
const engine::Point kCloseAt(550, 272);
// The offers' captions sit this far from the middle of their pictures.
const engine::Point kCaptionShift(10, -5);

// A picture button with the "free" caption, its lower-left corner at the point.
void addOffer(std::vector<engine::MenuItem*>& items, const char* image, const engine::MenuCallback& callback,
              const engine::Point& at, int tag) {
    window_panel::addButton(items, getLocalizedString("free", "FREE"), image, callback, at, tag);
    // The shift is added to where the label already stands, so it may be applied only once per
    // button.
    if (engine::Node* caption = dialogButtonLabel(items.back()))
        caption->setPosition(caption->getPosition() + kCaptionShift);
}

}  // namespace

bool ShowAdView::init() {
    if (!CustomerLayer::init())
        return false;
    engine::Sprite* background = engine::Sprite::create(kBackgroundImage);
    const engine::Size size = background ? background->getContentSize() : engine::Size();
    // The panel takes the picture's size. When the picture can't be loaded the size is zero, but
    // the menu is still built on the panel.
    panel_ = dialog_frame::centredContent(this, size);
    if (background) {
        background->setAnchorPoint({0, 0});
        panel_->addChild(background);
    }
    auto callback = engine::menuSelector(this, &ShowAdView::menuCallback);
    std::vector<engine::MenuItem*> items;
    addOffer(items, kMoreGamesImage, callback, kMoreGamesAt, kMoreGamesTag);
    addOffer(items, kVideoImage, callback, kVideoAt, kVideoTag);
    dialog_frame::addImageButton(items, kCloseImage, callback, kCloseAt, kCloseTag);
    window_panel::addMenu(panel_, items, getTouchPriority(), kMenuTag);
    return true;
}

engine::MenuItem* ShowAdView::getButton(int tag) const {
    // Needs a finished init, since panel_ is used unchecked here. A tag that no button carries
    // gives null.
    engine::Node* menu = panel_->getChildByTag(kMenuTag);
    return menu ? static_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
}

void ShowAdView::menuCallback(engine::Ref* sender) {
    // The close takes the window, and its menu, away inside the menu's own call.
    engine::RefPtr<ShowAdView> self(this);
    switch (static_cast<engine::Node*>(sender)->getTag()) {
        case kCloseTag:
            removeFromParent();
            break;
        case kMoreGamesTag:
            ThirdPartyManager::getInstance()->openMoreGames();
            break;
        case kVideoTag:
            ThirdPartyManager::getInstance()->showVidioAd();
            break;
        default:
            break;
    }
}
