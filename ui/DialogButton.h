#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

// The labelled image button of the dialogs: a MenuItemImageLabelFnt, or, when the label font cannot
// be read, the image with a TTF label, so a dialog can always be answered.
engine::MenuItem* createDialogButton(const std::string& text, const std::string& image,
                                     engine::MenuCallback callback);
void setDialogButtonText(engine::MenuItem* button, const std::string& text);
// The button's label, of either form; null for another kind of item.
engine::Node* dialogButtonLabel(engine::MenuItem* button);
