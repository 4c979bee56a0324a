/*
 * Sizes the layer and adds the inherited link table, inset 20 from the left and right edges.
 */
#include "onboarding/SettingMoreView.h"

namespace {
const engine::Rect kTable(20, 10, 560, 380);
}  // namespace

bool SettingMoreView::init() {
    if (!SettingLinkListLayer::init())
        return false;
    setContentSize(kContentSize);
    addLinkTable(this, kTable);
    return true;
}
