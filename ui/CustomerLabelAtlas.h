#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/LabelAtlas.h"

// A character-map label whose own colour survives every change of its displayed opacity, so that a
// fading parent never leaves it tinted wrongly. The digit labels of the shared views use it.
class CustomerLabelAtlas : public engine::LabelAtlas {
public:
    // Null when the character map cannot be loaded.
    static CustomerLabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                                      int itemHeight, int startCharacter);

    void updateDisplayedOpacity(std::uint8_t parentOpacity) override;

protected:
    CustomerLabelAtlas() = default;
};
