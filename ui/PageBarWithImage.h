#pragma once

#include <string>
#include <vector>

#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
}  // namespace engine

class MenuItemSingleImage;

// A clipped horizontal strip of images with arrows and swiping (the shop's category selector). The
// selected image is drawn larger and centred; choosing one by arrow or swipe tells the owner its
// index (an engine integer).
class PageBarWithImage : public CustomerLayer {
public:
    static constexpr const char* kBackgroundImage = "ui/dialog/002005.png";
    static constexpr const char* kPreviousImage = "ui/home/001028a.png";
    static constexpr const char* kNextImage = "ui/home/001027a.png";
    static constexpr int kPreviousTag = 100;
    static constexpr int kNextTag = 101;
    static constexpr float kWidth = 218;
    static constexpr float kHeight = 94;
    static constexpr float kStripWidth = 500;
    static constexpr float kFirstImageX = 15;
    static constexpr float kImageStep = 60;
    static constexpr float kImageY = 48;
    static constexpr float kImageSize = 30;
    static constexpr float kSelectedImageSize = 50;
    // The strip x that centres image 0.
    static constexpr int kCentreX = 109;
    static constexpr float kMoveDuration = 0.5f;
    static constexpr int kMenuZOrder = 10;
    static constexpr int kMenuPriorityOffset = -128;

    static PageBarWithImage* create(int priority) { return createWithPriority<PageBarWithImage>(priority); }

    // The callback gets an auto-released engine::Integer holding the chosen index.
    void initWithTarget(engine::MenuCallback callback, int count, const std::vector<std::string>& imageNames);
    // Marks and centres the image without telling the owner (the initial choice).
    void showIndex(int index);
    // Chooses the image and tells the owner; the previous one shrinks back.
    void selectIndex(int index);

    int getSelectedIndex() const { return selected_; }
    bool isMoving() const { return moving_; }
    engine::Layer* getStrip() const { return strip_; }
    engine::Array* getImages() const { return images_; }
    MenuItemSingleImage* getPreviousArrow() const { return previous_; }
    MenuItemSingleImage* getNextArrow() const { return next_; }

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    PageBarWithImage();
    ~PageBarWithImage() override;

private:
    void arrowTapped(engine::Ref* sender);
    void centreOn(int index);
    engine::Node* imageAt(int index) const;
    int lastIndex() const;

    engine::MenuCallback callback_;
    int selected_ = -1;
    bool moving_ = false;
    engine::Layer* strip_ = nullptr;   // a child
    engine::Array* images_ = nullptr;  // retained
    MenuItemSingleImage* previous_ = nullptr;
    MenuItemSingleImage* next_ = nullptr;
};
