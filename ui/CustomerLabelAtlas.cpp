/*
 * Creates autoreleased character-map labels and sets a label's own colour again whenever its
 * parent's opacity reaches it.
 */
#include "ui/CustomerLabelAtlas.h"

CustomerLabelAtlas* CustomerLabelAtlas::create(const std::string& text, const std::string& charMapFile,
                                               int itemWidth, int itemHeight, int startCharacter) {
    auto* label = new CustomerLabelAtlas();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharacter)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

void CustomerLabelAtlas::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    engine::LabelAtlas::updateDisplayedOpacity(parentOpacity);
    // Has to follow the base call, so that the colour is applied with the new opacity already in
    // place.
    setColor(getColor());
}
