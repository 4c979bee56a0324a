/*
 * Builds and closes the notice shown after a level rise. Entering the scene starts the overlay's
 * banner, while initWithObject separately fills the dialog from the NpcConfig row of the given
 * kind. Both buttons lead to the same callback, which removes the window.
 */
#include "views/social/ExploreNpcLevelUpWindow.h"

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "model/GameConfig.h"
#include "model/NpcConfig.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "ui/CustomerSprite.h"
#include "ui/GameView.h"
#include "ui/TopLayer.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/DialogFrame.h"
#include "world/WindowPanel.h"

namespace {

const engine::Size kSize(400, 411);
const engine::Rect kFrame(0, 40, 372, 340);
const engine::Point kCloseAt(334, 342);
const engine::Point kOkAt(126, 10);
const engine::Point kClipAt(180, 103);
const engine::Point kPictureAt(30, 103);

}  // namespace

void ExploreNpcLevelUpWindow::onEnter() {
    CustomerLayer::onEnter();
    // Without a game view or its top layer the window still opens, just without the banner.
    if (TopLayer* top = GameView::exists() ? GameView::getInstance()->getTopLayer() : nullptr) {
        engine::Director* director = engine::Director::getInstance();
        const engine::Size visible = director->getVisibleSize();
        top->showLevelUpAni(director->getVisibleOrigin() +
                            engine::Point(visible.width / 2, visible.height / 2));
    }
}

void ExploreNpcLevelUpWindow::initWithObject(int npcKind) {
    // A second call replaces the whole dialog. The old clip goes with it as its child, so clip_
    // has to be assigned again below before it is used.
    if (dialog_)
        dialog_->removeFromParent();
    dialog_ = dialog_frame::centredContent(this, kSize);
    auto callback = engine::menuSelector(this, &ExploreNpcLevelUpWindow::menuCallback);
    ViewCreateHelper::addStretched(dialog_, dialog_frame::kFrameImage, kFrame);
    std::vector<engine::MenuItem*> items;
    dialog_frame::addImageButton(items, dialog_frame::kCloseImage, callback, kCloseAt, kCloseTag);
    dialog_frame::addImageButton(items, kOkImage, callback, kOkAt, kOkTag);
    window_panel::addMenu(dialog_, items, getTouchPriority(), kMenuTag);
    if (CustomerSprite* picture = CustomerSprite::create(kPicture)) {
        picture->setAnchorPoint({0, 0});
        picture->setPosition(kPictureAt);
        dialog_->addChild(picture, 1);
    }
    NpcConfig* row = GameConfig::getRow<NpcConfig>(npcKind);
    // An unknown kind, or an animation that does not load, leaves clip_ null; the picture and both
    // buttons are already in place by then.
    clip_ = row ? KPResourceCenter::sharedInstance()->loadKpxAniNode(row->getAniName(), true) : nullptr;
    if (!clip_)
        return;
    clip_->setPosition(kClipAt);
    dialog_->addChild(clip_, 2);
    if (KPXMovieClipInstance* cheer = clip_->createMovieClipInstanceByName(kClip)) {
        cheer->setRepeat(-1);
        cheer->play();
    }
}

void ExploreNpcLevelUpWindow::menuCallback(engine::Ref* /*sender*/) {
    dialog_frame::tapSound();
    // The parent may hold the last reference, so this one keeps the window alive until the
    // callback returns.
    engine::RefPtr<ExploreNpcLevelUpWindow> self(this);
    removeFromParent();
}
