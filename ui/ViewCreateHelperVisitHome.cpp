// The visit HUD's builder.
#include <vector>

#include "engine/scene/LabelTTF.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scale9Sprite.h"
#include "state/GameData.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "ui/ViewCreateHelper.h"
#include "ui/VisitViewTypes.h"

using namespace visit_view;

namespace {

// Badges and texts lie above the menu at z 10, so a level badge covers the edge of the head button
// it belongs to; the neighbors' backgrounds are at 0.
constexpr int kTextZ = 20;
constexpr int kMenuZ = 10;
constexpr const char* kLevelBadge = "ui/home/001020-x.png";
constexpr const char* kNamePlate = "ui/common/labelBG.png";
constexpr const char* kNeighbourHead = "ui/util/001020.png";
constexpr engine::Size kNeighbourHeadSize{70, 69};
// Center of the digits measured from the badge's lower-left corner: a badge at (67, 56) has its
// digits centered at (83, 73).
constexpr engine::Point kDigitsOnBadge{16, 17};
constexpr float kDigitsScale = 0.7f;
constexpr float kNeighbourNameSize = 16;
constexpr float kNameSize = 30;
constexpr engine::Point kNameOnPlate{0, 8};
constexpr engine::Color3B kNameColour{155, 47, 11};
constexpr engine::Color3B kWhite{255, 255, 255};

// The pieces in the layout's order; the buttons are collected for the one menu.
class VisitHomeBuilder {
public:
    // The callback is kept by reference, so the caller's object must outlive the builder.
    // createVisitHome guarantees this by building within a single statement.
    VisitHomeBuilder(engine::Node* layer, int base, const engine::MenuCallback& callback)
        : layer_(layer), base_(base), callback_(callback) {}

    // The same four steps build each neighbor's side, then come the visited player's own pieces.
    // Buttons are only collected on the way, so the menu must be created after the last of them; a
    // button made later would not be in it.
    void build() {
        side("ui/home/001028b.png", {-7, 57}, kPreviousName);
        arrow("ui/home/001028a.png", kPreviousButton, {-20, 64});
        neighbourHead(kPreviousHead, {69, 88.5f});
        badge({67, 56}, kPreviousLevel);
        side("ui/home/001027b.png", {429, 57}, kNextName);
        arrow("ui/home/001027a.png", kNextButton, {473, 64});
        neighbourHead(kNextHead, {444, 88.5f});
        badge({452, 51}, kNextLevel);
        button("ui/home/001019.png", kGuildButton, {103, 83});
        button("ui/util/001021.png", kHeadButton, {152, 70});
        badge({211, 77}, kLevel);
        button("ui/home/001022.png", kUnusedButton, {249, 80});
        button("ui/home/001023.png", kLikeButton, {305, 80});
        button("ui/home/001048.png", kAddFriendButton, {358, 79});
        name();
        engine::Menu* menu = engine::Menu::createWithItems(buttons_);
        menu->setPosition(0, 0);
        layer_->addChild(menu, kMenuZ, base_ + ViewCreateHelper::kMenuTag);
    }

private:
    // Pieces made here get no tag and cannot be looked up later. A null result lets the callers
    // fall back to an empty size.
    CustomerSprite* sprite(const char* image, engine::Point at, int z) {
        CustomerSprite* piece = CustomerSprite::create(image);
        if (!piece)
            return nullptr;
        piece->setAnchorPoint({0, 0});
        piece->setPosition(at);
        layer_->addChild(piece, z);
        return piece;
    }

    // A neighbour's background with its name plate and name label hanging below it.
    void side(const char* image, engine::Point at, int nameTag) {
        CustomerSprite* background = sprite(image, at, 0);
        const engine::Size size = background ? background->getContentSize() : engine::Size();
        // The plate is as wide as the background and half as high, and it hangs from the
        // background's lower edge by its top-left corner. A 200 x 60 background at y 57 gets a 200
        // x 30 plate reaching down to y 27. Without the background the size is zero, but the label
        // is still added under its tag.
        const engine::Size plate(size.width, size.height / 2);
        if (engine::Scale9Sprite* backing = engine::Scale9Sprite::create(kNamePlate)) {
            backing->setPreferredSize(plate);
            backing->setAnchorPoint({0, 1});
            backing->setPosition(at);
            layer_->addChild(backing);
        }
        engine::LabelTTF* label =
            engine::LabelTTF::create("name", FONT_NUM_USE, kNeighbourNameSize, plate,
                                     engine::TextHAlignment::Center, engine::TextVAlignment::Top);
        label->setColor(kWhite);
        label->setAnchorPoint({0, 1});
        label->setPosition(at);
        layer_->addChild(label, kTextZ, base_ + nameTag);
    }

    // A level badge with its digits.
    void badge(engine::Point at, int digitsTag) {
        // The badge shares the digits' z and is added first, so the digits are drawn on top. It
        // stays even when the digit atlas cannot be loaded.
        sprite(kLevelBadge, at, kTextZ);
        CustomerLabelAtlas* digits = ViewCreateHelper::getLabelImage(
            "66", ViewCreateHelper::kDigitAtlas, ViewCreateHelper::kDigitWidth,
            ViewCreateHelper::kDigitHeight, ViewCreateHelper::kDigitFirstChar);
        if (!digits)
            return;
        // Centering keeps a level of one, two or three digits in the middle of the badge.
        digits->setAnchorPoint({0.5f, 0.5f});
        digits->setPosition(at + kDigitsOnBadge);
        digits->setScale(kDigitsScale);
        layer_->addChild(digits, kTextZ, base_ + digitsTag);
    }

    // Sets a lower-left anchor and position that arrow and neighbourHead then replace through the
    // returned item. The tag includes the base, so a callback has to subtract the base to compare
    // it with the plain button tags.
    MenuItemSingleImage* button(const char* image, int tag, engine::Point corner) {
        MenuItemSingleImage* item = MenuItemSingleImage::create(image, callback_);
        item->setAnchorPoint({0, 0});
        item->setPosition(corner);
        item->setTag(base_ + tag);
        buttons_.push_back(item);
        return item;
    }

    // An arrow placed by its centre at (own width / 2, own height / 2) past the corner.
    void arrow(const char* image, int tag, engine::Point corner) {
        // The position depends on the picture's size, so the button is created at the origin first
        // and moved once the size is known.
        MenuItemSingleImage* item = button(image, tag, {});
        const engine::Size size = item->getContentSize();
        // The arrow covers the same area as with a lower-left anchor at the corner, but scaling it
        // later would happen about its middle. A 60 x 80 arrow for the corner (-20, 64) is
        // positioned at (10, 104).
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(size.width / 2 + corner.x, size.height / 2 + corner.y);
    }

    void neighbourHead(int tag, engine::Point centre) {
        MenuItemSingleImage* item = button(kNeighbourHead, tag, {});
        // Scales the placeholder head to 70 x 69; the anchor at the center keeps it centered on
        // the given point at that scale.
        ViewCreateHelper::fitTo(item, kNeighbourHeadSize.width, kNeighbourHeadSize.height);
        item->setAnchorPoint({0.5f, 0.5f});
        item->setPosition(centre);
    }

    void name() {
        CustomerSprite* plate = sprite("ui/home/001031.png", {122, 7}, kTextZ);
        // The text box takes the plate's size, so the name is centered on the plate in both
        // directions before it is raised by 8 units to (122, 15). The point (122, 7) is written
        // both here and for the plate, and the two must be changed together.
        const engine::Size box = plate ? plate->getContentSize() : engine::Size();
        engine::LabelTTF* label =
            engine::LabelTTF::create("00", FONT_NUM_USE, kNameSize, box, engine::TextHAlignment::Center,
                                     engine::TextVAlignment::Center);
        label->setColor(kNameColour);
        label->setAnchorPoint({0, 0});
        label->setPosition(engine::Point(122, 7) + kNameOnPlate);
        layer_->addChild(label, kTextZ, base_ + kName);
    }

    engine::Node* layer_;
    // Added to every tag given to a button, label or the menu, which keeps this group apart from
    // other children of the layer: with a base of 1000 the menu has tag 1300.
    int base_;
    const engine::MenuCallback& callback_;
    std::vector<engine::MenuItem*> buttons_;
};

}  // namespace

// The layer must not be null here, unlike in createHomeView. The builder is a temporary; the layer
// keeps the finished nodes.
void ViewCreateHelper::createVisitHome(engine::Node* layer, int baseTag,
                                       const engine::MenuCallback& callback) {
    VisitHomeBuilder(layer, baseTag, callback).build();
}
