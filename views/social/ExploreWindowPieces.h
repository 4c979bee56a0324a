#pragma once

// What the tavern and exploration windows build their panes from: a body-text label, a counter of an
// icon and its number, a line fitted to a height (and a width), the lines that describe an
// adventurer, a hit test in screen space and the tag of a pressed button.

#include <array>
#include <string>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Node.h"
#include "model/NpcConfig.h"
#include "model/PlayerExploreNPC.h"
#include "state/GameData.h"
#include "views/economy/NodeFit.h"
#include "world/WindowPanel.h"

namespace explore_pieces {

constexpr float kTextSize = 16;
constexpr float kCounterIcon = 28;
// The body text of the dialogs.
constexpr engine::Color3B kText{140, 60, 60};

// A label of the body text anchored at the point (left middle unless told), added to the parent.
inline engine::LabelTTF* textLabel(engine::Node* parent, const std::string& text, const engine::Point& at,
                                   float size = kTextSize, const engine::Point& anchor = {0, 0.5f}) {
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_ZH_USE, size);
    label->setColor(kText);
    label->setAnchorPoint(anchor);
    label->setPosition(at);
    parent->addChild(label, 1);
    return label;
}

// An icon with its number to the right, the icon's left middle at the point; the number is returned.
inline engine::LabelTTF* counter(engine::Node* parent, const char* icon, const engine::Point& at) {
    window_panel::addIcon(parent, icon, kCounterIcon, at - engine::Point(0, kCounterIcon / 2));
    return textLabel(parent, "", at + engine::Point(kCounterIcon + 4, 0));
}

// The text shown that high, or narrower when it would be wider than a width above 0.
inline void fitLine(engine::LabelTTF* label, const std::string& text, float height, float maxWidth = 0) {
    label->setString(text);
    label->setScale(1);
    node_fit::toHeight(label, height);
    const float width = label->getContentSize().width * label->getScaleX();
    if (maxWidth > 0 && width > maxWidth)
        label->setScale(label->getScaleX() * maxWidth / width);
}

// Whether a shown node's box holds the screen point.
inline bool hits(const engine::Node* node, const engine::Point& screen) {
    if (!node || !node->isVisible() || !node->getParent())
        return false;
    return node->boundingBox().containsPoint(node->getParent()->convertToNodeSpace(screen));
}

// A localised caption: key and fallback.
struct Caption {
    const char* key;
    const char* fallback;
};
// The lines that describe an adventurer, in their order on the panes.
constexpr int kAdventurerLineCount = 6;
constexpr Caption kAdventurerLines[kAdventurerLineCount] = {
    {"exploreName1", "名字:"}, {"exploreName4", "等级:"},     {"exploreName2", "职业:"},
    {"exploreName3", "擅长:"}, {"exploreName5", "距离升级:"}, {"exploreName6", "探索次数:"}};
constexpr int kNameLine = 0, kJobLine = 2, kSpecialtyLine = 3;

// The values of those lines for an adventurer: name, level, job, specialty, the way to the next
// level and the explorations finished.
inline std::array<std::string, kAdventurerLineCount> adventurerLines(PlayerExploreNPC* npc) {
    NpcConfig* row = npc->getConfig();
    return {row ? row->getName() : "", std::to_string(npc->curLevel()), row ? row->getJobDesc() : "",
            row ? row->getDesc() : "", npc->getNextLevelDesc(),         std::to_string(npc->exploreNum)};
}

// The tag of a menu callback's sender; -1 for none.
inline int tagOf(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace explore_pieces
