/*
 * Shows a gained item in the middle of the visible area, with a glow effect, its picture and a
 * count, until a touch ends on the layer. All parts hang from holder_, so they are placed relative
 * to one centred square. A missing effect or picture is skipped and the rest still appears.
 */
#include "ui/GetItemEffectLayer.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "platform/AudioManager.h"
#include "ui/CommandEffectLayer.h"
#include "ui/CustomerSprite.h"

void GetItemEffectLayer::initWith(const std::string& imageName, int count) {
    engine::Director* director = engine::Director::getInstance();
    holder_ = engine::Layer::create();
    holder_->setContentSize(engine::Size(kHolderSize, kHolderSize));
    // A layer ignores its anchor by default; without this the holder's corner, not its middle,
    // would sit at the screen centre.
    holder_->ignoreAnchorPointForPosition(false);
    holder_->setAnchorPoint(engine::Point(0.5f, 0.5f));
    const engine::Size visible = director->getVisibleSize();
    holder_->setPosition(director->getVisibleOrigin() + engine::Point(visible.width / 2, visible.height / 2));
    addChild(holder_);

    // Added first so that the picture and count draw over it.
    if (CommandEffectLayer* effect = CommandEffectLayer::create(CommandEffectLayer::kPriority)) {
        effect->showEffect(CommandEffectLayer::kItemEffect);
        effect->setScale(kEffectScale);
        holder_->addChild(effect);
    }
    if (CustomerSprite* image = CustomerSprite::create(imageName)) {
        image->setPosition(kImageCentre);
        holder_->addChild(image);
    }
    if (count >= 2) {
        engine::LabelTTF* label =
            // Appended, not "x" + text: GCC 12 at -O3 reports a false overlap in "literal" + temporary
            // string.
            engine::LabelTTF::create(std::string("x").append(std::to_string(count)), "", kCountFontSize,
                                     engine::Size(kCountWidth, 0), engine::TextHAlignment::Center);
        label->setColor(engine::Color3B{0, 0, 0});
        label->setAnchorPoint(engine::Point(0, 1));
        // The anchor is the label's top left corner, so the text hangs kCountGap below the
        // picture's centre.
        label->setPosition(kImageCentre.x, kImageCentre.y - kCountGap);
        holder_->addChild(label);
    }
}

void GetItemEffectLayer::touchEnded(engine::Touch*, engine::Event*) {
    AudioManager::getInstance()->addSoundToList(kCloseSound);
    // Stays last, since removal may destroy this layer.
    removeFromParent();
}
