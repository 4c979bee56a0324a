/*
 * Shows up to two edit buttons above a building and turns a tap on one into an operation of the
 * map grid. initWithBuild rebuilds the children for a building, sizes the overlay by the number of
 * buttons and lets placeAbove position it. Touches then go through buttonAt, which decides whether
 * the overlay claims them, and touchEnded passes the button's tag to the parent grid. The overlay
 * therefore has to be a child of the grid for its buttons to act.
 */
#include "world/MapEditLayer.h"

#include <algorithm>
#include <vector>

#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Touch.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "model/BuildingConfig.h"
#include "ui/GameView.h"
#include "world/BuildingLayer.h"
#include "world/GameMapUtil.h"
#include "world/GridLayer.h"

namespace {

engine::Rect tileRectOf(const BuildingLayer& layer) {
    return {static_cast<float>(layer.getTileX()), static_cast<float>(layer.getTileY()),
            static_cast<float>(layer.getTileWidth()), static_cast<float>(layer.getTileHeigth())};
}

}  // namespace

MapEditLayer* MapEditLayer::create() {
    auto* layer = new MapEditLayer();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

MapEditLayer::MapEditLayer() = default;
MapEditLayer::~MapEditLayer() = default;

bool MapEditLayer::init() {
    if (!engine::Layer::init())
        return false;
    buttons_ = engine::Array::create();
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

void MapEditLayer::initWithBuild(BuildingLayer* layer) {
    building_ = layer;
    // Old buttons leave both the node tree and the array, so the overlay can be set up again for
    // another building.
    removeAllChildren();
    buttons_->removeAllObjects();
    BuildingConfig* config = layer ? layer->getConfig() : nullptr;
    // A null layer also ends here, which is why placeAbove can use building_ without a test.
    if (!config)
        return;
    auto addButton = [this](const char* picture, int op) {
        engine::Sprite* button = engine::Sprite::create(picture);
        if (!button)
            return;
        const engine::Size size = button->getContentSize();
        if (size.width != 0 && size.height != 0) {
            // The picture is stretched to the button side whatever its own size: one 50 wide gets
            // a horizontal scale of 2. An empty picture keeps its scale, as dividing by zero would
            // spoil it.
            button->setScaleX(kButtonSide / size.width);
            button->setScaleY(kButtonSide / size.height);
        }
        // The tag is the only link between the sprite and its operation; touchEnded hands it on
        // unchanged.
        button->setTag(op);
        addChild(button, 1);
        buttons_->addObject(button);
    };
    // Turn is added before store, so with both present turn takes the left place.
    if (config->canWhirl != 0)
        addButton(kTurnPicture, kTurn);
    if (config->type == BuildingConfig::kDecoration)
        addButton(kStorePicture, kStore);

    const std::size_t count = buttons_->count();
    auto* first = count > 0 ? static_cast<engine::Node*>(buttons_->objectAtIndex(0)) : nullptr;
    if (count == 1) {
        setContentSize(engine::Size(kButtonSide, kButtonSide));
        first->setPosition(kButtonSide / 2, kButtonSide / 2);
    } else if (count == 2) {
        setContentSize(engine::Size(kTwoButtonsWidth, first->getContentSize().height));
        first->setPosition(kButtonSide / 2, kButtonSide / 2);
        static_cast<engine::Node*>(buttons_->objectAtIndex(1))->setPosition(kSecondButtonX, kButtonSide / 2);
    }
    if (count > 0) {
        if (engine::Scale9Sprite* back = engine::Scale9Sprite::create(kBackground)) {
            back->setPreferredSize(getContentSize());
            back->setAnchorPoint(engine::Point(0, 0));
            back->setPosition(0, 0);
            addChild(back, 0);
        }
    }
    // Placing comes last because it reads the content size set above.
    placeAbove();
}

void MapEditLayer::placeAbove() {
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Size size = getContentSize();
    // The box is measured before the map scrolls; the shift is kept in dx and dy and added to the
    // overlay's position afterwards.
    const engine::Rect box = GameMapUtil::getScreenRect(tileRectOf(*building_));
    // Bring the building on screen, with room for the overlay above it.
    float dx = 0, dy = 0;
    // A left edge at -30 gives a dx of 30. A building sticking out on both sides is aligned to the
    // left edge, since that test comes first.
    if (box.origin.x < 0)
        dx = -box.origin.x;
    else if (box.origin.x + box.size.width > visible.width)
        dx = visible.width - (box.origin.x + box.size.width);
    // The overlay's height counts as part of the building here: on a screen 640 high, a top at 600
    // with an overlay 100 high gives a dy of -60.
    if (box.origin.y < 0)
        dy = -box.origin.y;
    else if (box.origin.y + box.size.height + size.height > visible.height)
        dy = visible.height - (box.origin.y + box.size.height + size.height);
    if (dx != 0 || dy != 0) {
        if (mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr)
            grid->moveByAdjust(engine::Point(dx, dy));
    }
    engine::Point at(box.origin.x + box.size.width / 2 - size.width / 2 + dx,
                     box.origin.y + box.size.height + dy);
    // The grid may not scroll by the full shift, so the overlay itself is clamped too. The outer
    // max wins, so an overlay wider than the screen starts at 0.
    at.x = std::max(0.0f, std::min(at.x, visible.width - size.width));
    at.y = std::max(0.0f, std::min(at.y, visible.height - size.height));
    setPosition(getParent() ? getParent()->convertToNodeSpace(at) : at);
}

engine::Node* MapEditLayer::buttonAt(const engine::Point& screen) const {
    const engine::Point local = convertToNodeSpace(screen);
    // Bounding boxes are in this layer's space, hence the conversion of the screen point first.
    for (engine::Ref* object : buttons_->snapshot()) {
        auto* button = static_cast<engine::Node*>(object);
        if (button->boundingBox().containsPoint(local))
            return button;
    }
    return nullptr;
}

bool MapEditLayer::touchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    return buttonAt(touch->getLocation()) != nullptr;
}

void MapEditLayer::touchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The store button closes this overlay: it stays alive, and the buttons are walked as they were.
    engine::RefPtr<MapEditLayer> keep(this);
    // The point where the finger lifts decides, not where it landed: sliding from one button to
    // the other runs the second, and lifting outside both runs nothing.
    const engine::Point local = convertToNodeSpace(touch->getLocation());
    mox::GridLayer* grid = dynamic_cast<mox::GridLayer*>(getParent());
    const std::vector<engine::Ref*> buttons = buttons_->snapshot();
    for (engine::Ref* object : buttons) {
        auto* button = static_cast<engine::Node*>(object);
        if (grid && button->boundingBox().containsPoint(local))
            grid->editOpt(button->getTag());
    }
}
