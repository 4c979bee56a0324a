#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TableView.h"

class CustomerSprite;
class MenuItemSingleImage;

// One head picture of the name window's strip: the picture (cell i shows picture i + 1) and, while
// the picture is not owned, its buy button with the premium-money price. The button lies outside any
// menu: the window's cell tap reaches it through isClickInImage.
class ChangeImageCell : public engine::TableViewCell {
public:
    static constexpr engine::Size kSize{91, 106};
    static constexpr const char* kBackgroundImage = "ui/util/001020.png";
    static constexpr const char* kFirstImage = "var/item/1.png";
    static constexpr const char* kBuyImage = "ui/dialog/003006a.png";
    static constexpr const char* kMoneyIcon = "var/item/2.png";
    static constexpr engine::Size kPictureSize{64, 58};

    static ChangeImageCell* create();

    // The button calls the callback with itself, tagged i; the cell shows picture i + 1.
    void initWithConfig(int index, engine::MenuCallback buy);
    // The buy button shows exactly while the picture is not owned.
    void refreshView();
    // A point (world) on the visible buy button activates it: true; else false.
    bool isClickInImage(const engine::Point& point);

    int getIndex() const { return index_; }
    CustomerSprite* getPicture() const { return picture_; }
    MenuItemSingleImage* getBuyButton() const { return buyButton_; }

protected:
    ChangeImageCell() = default;

private:
    bool init();

    int index_ = 0;
    CustomerSprite* picture_ = nullptr;         // a child
    MenuItemSingleImage* buyButton_ = nullptr;  // a child
};
