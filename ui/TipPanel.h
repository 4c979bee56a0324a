#pragma once

#include <string>

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine

// The common body of the item and building information panels: a w x h inner panel with the name at
// the top, the description in the middle and, for a time of at least one second, the time near the
// bottom; all black and centred.
struct TipPanelLabels {
    engine::LabelTTF* name = nullptr;
    engine::LabelTTF* desc = nullptr;
    engine::LabelTTF* time = nullptr;
};
TipPanelLabels buildTipPanel(engine::Node* panel, float w, float h, const std::string& name,
                             const std::string& desc, int seconds);
