/*
 * Shows a have/need number pair through two text labels placed side by side. The labels are made
 * once while the node is created, and setNum then does all the text, scale, position and colour
 * work, so the first fill and later updates take the same path.
 */
#include "ui/CustomerLabel.h"

#include <string>

#include "engine/scene/LabelTTF.h"
#include "state/GameData.h"

CustomerLabel* CustomerLabel::create(int have, int need, int width) {
    auto* label = new CustomerLabel();
    if (!label->initWithNum(have, need, width)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool CustomerLabel::initWithNum(int have, int need, int width) {
    if (!engine::Node::init())
        return false;
    haveLabel_ = engine::LabelTTF::create("", FONT_NUM_USE, kFontSize);
    needLabel_ = engine::LabelTTF::create("", FONT_NUM_USE, kFontSize);
    if (!haveLabel_ || !needLabel_)
        return false;
    // With the anchor at the lower left corner, setNum can place each label by its left edge, and
    // scaling leaves that edge where it is.
    for (engine::LabelTTF* label : {haveLabel_, needLabel_}) {
        label->setAnchorPoint(engine::Point(0, 0));
        label->setHorizontalAlignment(engine::TextHAlignment::Left);
        addChild(label);
    }
    needLabel_->setColor(kTextColor);
    // Comes last because setNum uses both labels without checking them.
    setNum(have, need, width);
    return true;
}

void CustomerLabel::setNum(int have, int need, int width) {
    if (width > 0)
        width_ = width;
    have_ = have;
    need_ = need;
    haveLabel_->setString(std::to_string(have));
    needLabel_->setString("/" + std::to_string(need));

    const int w1 = static_cast<int>(haveLabel_->getContentSize().width);
    const int w2 = static_cast<int>(needLabel_->getContentSize().width);
    // A width of 100 with texts of 30 and 40 leaves 30, so they start at 15 and 45. Texts of 50
    // and 75 do not fit: the scale becomes 0.8 and the need text starts at 40.
    const int spare = width_ - (w1 + w2);
    if (spare < 0) {
        // The need text starts where the scaled have text ends, so the pair spans exactly the width.
        const float scale = static_cast<float>(width_) / static_cast<float>(w1 + w2);
        haveLabel_->setScale(scale);
        needLabel_->setScale(scale);
        haveLabel_->setPosition(0, 0);
        needLabel_->setPosition(static_cast<float>(w1) * scale, 0);
    } else {
        haveLabel_->setScale(1);
        needLabel_->setScale(1);
        haveLabel_->setPosition(static_cast<float>(spare / 2), 0);
        needLabel_->setPosition(static_cast<float>(w1 + spare / 2), 0);
    }
    // Having exactly the needed number counts as enough.
    haveLabel_->setColor(have < need ? kShortColor : kTextColor);
    setContentSize(engine::Size(static_cast<float>(width_), haveLabel_->getContentSize().height));
}
