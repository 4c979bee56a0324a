/*
 * Slides a row of images under a fixed clip rectangle and keeps one of them chosen. initWithTarget
 * builds the background, strip and arrows, and until it has run the bar takes no touches. Arrow
 * taps and finished drags both lead to selectIndex, which shrinks the old image, lets showIndex
 * mark and centre the new one, and then calls the owner. While the slide started by centreOn runs,
 * moving_ shuts out new drags and arrow steps.
 */
#include "ui/PageBarWithImage.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Array.h"
#include "engine/base/Integer.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "platform/AudioManager.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/NodeLayout.h"
#include "ui/ScissorScope.h"
#include "ui/ViewCreateHelper.h"

namespace {

constexpr engine::Point kPreviousCorner{2, 17};
constexpr engine::Point kNextCorner{165, 17};

}  // namespace

PageBarWithImage::PageBarWithImage() : images_(engine::retained(engine::Array::create())) {}

PageBarWithImage::~PageBarWithImage() {
    engine::releaseAndClear(images_);
}

void PageBarWithImage::initWithTarget(engine::MenuCallback callback, int count,
                                      const std::vector<std::string>& imageNames) {
    callback_ = std::move(callback);
    if (engine::Scale9Sprite* background = engine::Scale9Sprite::create(kBackgroundImage)) {
        background->setPreferredSize(engine::Size(kWidth, kHeight));
        background->setAnchorPoint(engine::Point(0, 0));
        background->setPosition(0, 0);
        addChild(background);
    }
    setContentSize(engine::Size(kWidth, kHeight));

    strip_ = engine::Layer::create();
    strip_->setContentSize(engine::Size(kStripWidth, kHeight));
    strip_->setPosition(0, 0);
    addChild(strip_);
    // Bounded by the names and never negative: a count of 8 with 5 names gives 5, a count of -3
    // gives 0.
    const int shown = std::min(std::max(count, 0), static_cast<int>(imageNames.size()));
    for (int i = 0; i < shown; ++i) {
        CustomerSprite* image = CustomerSprite::create(imageNames[static_cast<std::size_t>(i)]);
        if (!image)
            image = CustomerSprite::create();  // keeps the indices of the others
        image->setPosition(kFirstImageX + kImageStep * static_cast<float>(i), kImageY);
        ViewCreateHelper::fitTo(image, kImageSize, kImageSize);
        strip_->addChild(image);
        images_->addObject(image);
    }

    previous_ = MenuItemSingleImage::create(kPreviousImage,
                                            engine::menuSelector(this, &PageBarWithImage::arrowTapped));
    previous_->setTag(kPreviousTag);
    node_layout::placeByLowerLeft(previous_, kPreviousCorner);
    next_ =
        MenuItemSingleImage::create(kNextImage, engine::menuSelector(this, &PageBarWithImage::arrowTapped));
    next_->setTag(kNextTag);
    node_layout::placeByLowerLeft(next_, kNextCorner);
    engine::Menu* menu = engine::Menu::createWithItems({previous_, next_});
    menu->setPosition(0, 0);
    menu->setTouchPriority(getTouchPriority() + kMenuPriorityOffset);
    addChild(menu, kMenuZOrder);
}

// A negative index, such as selected_ before the first choice, is turned away here because the
// cast would make it a huge unsigned value.
engine::Node* PageBarWithImage::imageAt(int index) const {
    if (index < 0)
        return nullptr;
    return static_cast<engine::Node*>(images_->objectAtIndex(static_cast<std::size_t>(index)));
}

int PageBarWithImage::lastIndex() const {
    return static_cast<int>(images_->count()) - 1;
}

void PageBarWithImage::centreOn(int index) {
    engine::Node* image = imageAt(index);
    if (!image)
        return;
    // Image i sits at 15 + 60 * i in the strip, so image 2 at 135 needs the strip at 109 - 135 =
    // -26 to land in the middle of the 218 wide bar.
    const float x = static_cast<float>(kCentreX - static_cast<int>(image->getPositionX()));
    // Stopping an earlier slide also drops its closing CallFunc, so clearing moving_ is left to
    // the new sequence.
    strip_->stopAllActions();
    moving_ = true;
    strip_->runAction(engine::Sequence::create({engine::MoveTo::create(kMoveDuration, engine::Point(x, 0)),
                                                engine::CallFunc::create([this] { moving_ = false; })}));
}

// Does not touch the size of the image chosen before; selectIndex shrinks that one first.
void PageBarWithImage::showIndex(int index) {
    engine::Node* image = imageAt(index);
    if (index == selected_ || !image)
        return;
    selected_ = index;
    ViewCreateHelper::fitTo(image, kSelectedImageSize, kSelectedImageSize);
    // Each arrow vanishes at its own end of the row, so a single image hides both.
    if (previous_)
        previous_->setVisible(index != 0);
    if (next_)
        next_->setVisible(index != lastIndex());
    centreOn(index);
}

void PageBarWithImage::selectIndex(int index) {
    if (index == selected_ || !imageAt(index))
        return;
    if (engine::Node* before = imageAt(selected_))
        ViewCreateHelper::fitTo(before, kImageSize, kImageSize);
    showIndex(index);
    if (callback_) {
        // Keeps the bar alive if the owner drops it inside the callback. selected_ is already
        // updated, so the owner reads the new index there.
        engine::RefPtr<PageBarWithImage> hold(this);
        callback_(engine::Integer::create(index));
    }
}

bool PageBarWithImage::touchBegan(engine::Touch* touch, engine::Event* event) {
    if (!CustomerLayer::touchBegan(touch, event) || moving_ || !strip_)
        return false;
    // boundingBox is in the parent's coordinates, so the touch is converted to that space before
    // the test.
    const engine::Point local =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    return boundingBox().containsPoint(local);
}

void PageBarWithImage::touchMoved(engine::Touch* touch, engine::Event*) {
    strip_->setPositionX(strip_->getPositionX() + touch->getDelta().x);
}

void PageBarWithImage::touchEnded(engine::Touch*, engine::Event*) {
    const int x = static_cast<int>(strip_->getPositionX());
    // Reverses centreOn: a strip resting at -26 gives (109 + 26) / 60 = 2. Dragged right past 109
    // it gives 0, dragged far left it stops at the last image. Without images the result is -1,
    // which equals selected_, and centreOn then does nothing.
    const int index =
        std::min(x < kCentreX + 1 ? (kCentreX - x) / static_cast<int>(kImageStep) : 0, lastIndex());
    if (index == selected_) {
        centreOn(index);  // a drag that keeps the choice still puts the strip back in place
    } else {
        selectIndex(index);
    }
}

void PageBarWithImage::touchCancelled(engine::Touch* touch, engine::Event* event) {
    touchEnded(touch, event);
}

void PageBarWithImage::arrowTapped(engine::Ref* sender) {
    AudioManager::getInstance()->addSoundToList(MenuItemSingleImage::kTapSound);
    if (moving_)
        return;
    const int tag = static_cast<engine::Node*>(sender)->getTag();
    // With nothing chosen yet (-1) the next arrow picks image 0.
    if (tag == kPreviousTag && selected_ > 0) {
        selectIndex(selected_ - 1);
    } else if (tag == kNextTag && selected_ < lastIndex()) {
        selectIndex(selected_ + 1);
    }
}

void PageBarWithImage::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible())
        return;
    // Lives to the end of the function, so the children drawn by the base visit are clipped too;
    // the 500 wide strip reaches beyond the bar.
    ScissorScope clip(renderer, this, parentToWorld, engine::Size(kWidth, kHeight));
    CustomerLayer::visit(renderer, parentToWorld);
}
