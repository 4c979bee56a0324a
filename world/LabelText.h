#pragma once

#include <string>

#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"

// The text of a panel's label, which the shared builders make as a bitmap-font label or, without
// the font, as a TTF label.
inline void setLabelText(engine::Node* label, const std::string& text) {
    if (auto* fnt = dynamic_cast<engine::LabelBMFont*>(label))
        fnt->setString(text);
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
}

inline std::string labelText(engine::Node* label) {
    if (auto* fnt = dynamic_cast<engine::LabelBMFont*>(label))
        return fnt->getString();
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        return ttf->getString();
    return {};
}
