/*
 * Draws a fraction as a bar made of sprites. The init methods load the pictures and pass them to
 * setSingleImage or setThreePieces, which record the mode, the length and the full-size measures.
 * setCurScale then works out each state from those measures and not from the previous fraction, so
 * repeated updates do not add up errors. One of the init methods has to succeed before fractions
 * or marks have a bar to work on.
 */
#include "ui/CustomerProgress.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/scene/Sprite.h"

namespace {

void anchorAtOrigin(engine::Node* node, engine::Point position = {}) {
    node->setAnchorPoint(engine::Point(0, 0));
    node->setPosition(position);
}

}  // namespace

CustomerProgress::CustomerProgress() : marks_(engine::retained(engine::Array::create())) {}

CustomerProgress::~CustomerProgress() {
    engine::releaseAndClear(marks_);
}

CustomerProgress* CustomerProgress::create() {
    auto* bar = new CustomerProgress();
    if (!bar->init()) {
        bar->release();
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool CustomerProgress::setSingleImage(engine::Sprite* image, float length) {
    if (!image)
        return false;
    mode_ = kSingleImage;
    // Does not resize the image, which keeps its own width; it serves to place the marks.
    length_ = length;
    image_ = image;
    anchorAtOrigin(image_);
    addChild(image_);
    // Kept uncropped, because cropping an already cropped rectangle would shrink the bar further
    // with each update.
    fullRect_ = image_->getTextureRect();
    return true;
}

bool CustomerProgress::initWithImageByName(const std::string& imageFile, float length) {
    return setSingleImage(engine::Sprite::create(imageFile), length);
}

bool CustomerProgress::initWithImage(const std::string& frameName, float length) {
    return setSingleImage(engine::Sprite::createWithSpriteFrameName(frameName), length);
}

engine::Sprite* CustomerProgress::addBackground(const std::string& backgroundFile) {
    engine::Sprite* background = engine::Sprite::create(backgroundFile);
    if (background) {
        anchorAtOrigin(background);
        addChild(background);
    }
    return background;
}

bool CustomerProgress::initWithImageAndBg(const std::string& imageFile, const std::string& backgroundFile) {
    engine::Sprite* background = addBackground(backgroundFile);
    // The bar's length follows from the background: one 200 wide gives a bar of 180.
    if (!background ||
        !initWithImageByName(imageFile, background->getContentSize().width - kBackgroundMargin))
        return false;
    // Set after the init, which puts the image at the origin.
    image_->setPosition(kBackgroundInsetX, kBackgroundInsetY);
    return true;
}

bool CustomerProgress::setThreePieces(engine::Sprite* middle, engine::Sprite* startCap,
                                      engine::Sprite* endCap, float length) {
    if (!middle || !startCap || !endCap)
        return false;
    // Both caps must leave room for the middle, or the bar's pieces cannot be stretched to a fraction.
    if (startCap->getContentSize().width <= 0 || middle->getContentSize().width <= 0 ||
        length <= 2 * startCap->getContentSize().width)
        return false;
    // Fields are written only after all checks have passed, so rejected pieces leave the earlier
    // state in place.
    mode_ = kThreePiece;
    length_ = length;
    middle_ = middle;
    startCap_ = startCap;
    endCap_ = endCap;
    const float capWidth = startCap_->getContentSize().width;
    const float middleWidth = middle_->getContentSize().width;
    anchorAtOrigin(startCap_);
    anchorAtOrigin(middle_, engine::Point(capWidth, 0));
    anchorAtOrigin(endCap_, engine::Point(length, 0));
    endCap_->setScaleX(-1);  // mirrored: it extends to the left of its position
    // With a length of 200, caps 20 wide and a middle 10 wide, the middle has 160 to fill and its
    // full scale is 16.
    middleFullScale_ = (length - 2 * capWidth) / middleWidth;
    middle_->setScaleX(static_cast<float>(middleFullScale_));
    // One cap's part of the whole length, 0.1 in that example. Below twice this share there is no
    // room for a middle.
    capShare_ = capWidth / length;
    addChild(middle_);
    addChild(startCap_);
    addChild(endCap_);
    return true;
}

bool CustomerProgress::initWithMiddleImage1(const std::string& middleFile, const std::string& capFile,
                                            float length) {
    // The cap picture is loaded twice because each end needs a sprite of its own.
    return setThreePieces(engine::Sprite::create(middleFile), engine::Sprite::create(capFile),
                          engine::Sprite::create(capFile), length);
}

bool CustomerProgress::initWithMiddleImage(const std::string& middleFrame, const std::string& capFrame,
                                           float length) {
    return setThreePieces(engine::Sprite::createWithSpriteFrameName(middleFrame),
                          engine::Sprite::createWithSpriteFrameName(capFrame),
                          engine::Sprite::createWithSpriteFrameName(capFrame), length);
}

bool CustomerProgress::initWithStartAndMidImage(const std::string& middleFile, const std::string& capFile,
                                                const std::string& backgroundFile) {
    engine::Sprite* background = addBackground(backgroundFile);
    if (!background ||
        !initWithMiddleImage1(middleFile, capFile, background->getContentSize().width - kBackgroundMargin))
        return false;
    const engine::Point inset(kBackgroundInsetX, kBackgroundInsetY);
    // All three pieces move by the same inset. Later layouts keep it, as they measure x from the
    // start cap and leave y alone.
    for (engine::Sprite* piece : {startCap_, middle_, endCap_})
        piece->setPosition(piece->getPosition() + inset);
    return true;
}

// Replaces the marks of an earlier call. The length must be set by then, as it is 0 before an init
// and would put every mark at x = 0.
void CustomerProgress::addBiaoChiImage(const std::string& frameName,
                                       const std::vector<std::string>& positions) {
    for (engine::Ref* mark : marks_->snapshot())
        static_cast<engine::Node*>(mark)->removeFromParent();
    marks_->removeAllObjects();
    for (const std::string& position : positions) {
        engine::Sprite* mark = engine::Sprite::createWithSpriteFrameName(frameName);
        if (!mark)
            continue;
        // An entry of "0.5" on a bar of length 200 lands at x = 100; text that does not start with
        // a number reads as 0.
        anchorAtOrigin(mark, engine::Point(std::strtof(position.c_str(), nullptr) * length_, 0));
        addChild(mark);
        marks_->addObject(mark);
    }
}

// The fraction is used as given, so the caller keeps it between 0 and 1.
void CustomerProgress::setCurScale(float fraction) {
    curScale_ = fraction;
    if (mode_ == kSingleImage) {
        if (!image_)
            return;
        // Works on a copy and changes only the width: a full width of 200 at 0.25 shows the left
        // 50.
        engine::Rect rect = fullRect_;
        rect.size.width *= fraction;
        image_->setTextureRect(rect);
    } else if (mode_ != kThreePiece) {
        // Relies on the rectangle recorded by setSingleImage; without one, the size is zero.
        setContentSize(engine::Size(fullRect_.size.width * fraction, fullRect_.size.height));
    } else if (startCap_) {
        layoutThreePieces(fraction);
    }
}

// Has three cases: nothing shown at 0 or less, two narrowed caps while the bar is shorter than
// both, and full caps around a stretched middle beyond that.
void CustomerProgress::layoutThreePieces(float fraction) {
    const double capWidth = startCap_->getContentSize().width;
    const double middleWidth = middle_->getContentSize().width;
    if (fraction <= 0) {
        startCap_->setVisible(false);
        middle_->setVisible(false);
        endCap_->setVisible(false);
        return;
    }
    startCap_->setVisible(true);
    endCap_->setVisible(true);
    const double startX = startCap_->getPositionX();
    // The added 1 / width lets a piece overlap its right neighbour by about a point, so no gap shows.
    if (fraction <= 2 * capShare_) {
        middle_->setVisible(false);
        // Each cap takes half of the filled length. With length 200 and caps of 20, a fraction of
        // 0.1 gives s = 0.5, so two caps of 10 make up the 20 needed.
        const double s = fraction * 0.5 / capShare_;
        startCap_->setScaleX(static_cast<float>(s + 1 / capWidth));
        endCap_->setScaleX(static_cast<float>(-s));
        // The mirrored cap's position is its right edge, so its own width is added to the start
        // cap's end: 11 + 10 = 21 from startX, including the overlap.
        endCap_->setPositionX(static_cast<float>(startX + capWidth * startCap_->getScaleX() + capWidth * s));
        return;
    }
    middle_->setVisible(true);
    // An earlier small fraction may have narrowed the caps, so both go back to full width.
    startCap_->setScaleX(1);
    endCap_->setScaleX(-1);
    // Maps the range above the two caps onto the middle's scale. With a full scale of 16, a
    // fraction of 0.6 gives 0.4 / 0.8 * 16 = 8, and a fraction of 1 gives 16.
    const double k = (fraction - 2 * capShare_) / (1 - 2 * capShare_) * middleFullScale_;
    middle_->setScaleX(static_cast<float>(k + 1 / middleWidth));
    middle_->setPositionX(static_cast<float>(startX + capWidth * startCap_->getScaleX()));
    // Uses k without the overlap, so the end stays exact. Here, leaving out the start cap's
    // offset, 20 + 8 * 10 + 20 = 120, which is 0.6 of 200.
    endCap_->setPositionX(static_cast<float>(middle_->getPositionX() + k * middleWidth + capWidth));
}
