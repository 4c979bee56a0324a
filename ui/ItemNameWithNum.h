#pragma once

#include <string>

#include "engine/scene/Layer.h"

namespace engine {
class LabelBMFont;
class LabelTTF;
class Sprite;
}  // namespace engine

// An item's icon with a number (a price, a stock, have against need, a selection count), in one
// layout per init operation. Every init rebuilds the widget, so one widget can be filled again.
class ItemNameWithNum : public engine::Layer {
public:
    // Layout codes of the image forms.
    static constexpr int kLeft = 0;
    static constexpr int kTopLeft = 1;
    static constexpr int kRight = 2;
    static constexpr int kBelow = 4;
    // Height the bitmap-font counts are scaled to.
    static constexpr float kFntHeight = 22;

    static ItemNameWithNum* create();

    int getCid() const { return cid_; }
    int getNum() const { return num_; }
    // Stores n and writes it ("x%d" with the prefix) into the labels; in the have/need forms it is the
    // have count, red when short where the form says so.
    void changeNum(int n);
    void changeImage(const std::string& name);
    void showLabel(bool show);
    // Scheduled by the selection cells: the labels follow the host player's stock of the item.
    void update(float dt) override;

    void initWithSpAndNumInFnt(const std::string& image, int num, float w, float h, int layout, float gap,
                               bool xPrefix);
    void initWithSpAndNum(const std::string& image, int num, float w, float h, int layout, float gap,
                          bool xPrefix);
    void initWithItemAndNum(int id, int num, float w, float h);
    // Selection cells (100 x 90): a count only for granary and warehouse goods.
    void initWithItemAndNumForSelect(int id, int num);
    void initWithItemAndNumForSelect1(int id, int num);
    // Have against need, in four placements.
    void initWithItemNumAndNeedNum(int id, int have, int need, float w, float h);
    void initWithItemNumAndNeedNum1(int id, int have, int need, float w, float h);
    void initWithItemNumAndNeedNum2(int id, int have, int need, float w, float h);
    void initWithItemNumAndNeedNum3(const std::string& image, int have, int need, float w, float h);
    void initWithItemNumAndNeedNum4(const std::string& image, int num, float w, float h);

    engine::LabelTTF* getTextLabel() const { return ttfLabel_; }
    engine::LabelBMFont* getFntLabel() const { return fntLabel_; }
    engine::Sprite* getIcon() const { return icon_; }
    // The have and need labels of the have/need forms.
    engine::LabelTTF* getHaveLabel() const { return haveLabel_; }

    // The icon file of an item id: its row's image; for an id without a row "var/item/<id>.png" when
    // that file exists, else the default image.
    static std::string itemImage(int id);
    // The picture of a reward id: an item's image, else a building's icon, else as itemImage.
    static std::string rewardImage(int id);

private:
    ItemNameWithNum() = default;
    // Empties the widget and adds the icon fitted to w x h (null when the image cannot be read).
    void reset(int id, const std::string& image, float w, float h);
    std::string numText(int n) const;
    void haveAndNeedBelow(int have, int need, float w, float h);
    // Colours the have text and places the need text after it, by the have/need form.
    void placeHaveAndNeed();
    void selectCell(int id, int num, float side, engine::Point labelAnchor, engine::Point labelAt,
                    const char* badge, engine::Point badgeAt);

    engine::LabelTTF* ttfLabel_ = nullptr;
    engine::LabelBMFont* fntLabel_ = nullptr;
    int cid_ = 0;
    int num_ = 0;
    bool xPrefix_ = false;
    engine::Sprite* icon_ = nullptr;
    engine::LabelTTF* haveLabel_ = nullptr;
    // The have/need forms: the need label and count, and the icon's area the labels are placed by.
    enum class HaveForm { None, Boxed, Below, Beside };
    HaveForm haveForm_ = HaveForm::None;
    engine::LabelTTF* needLabel_ = nullptr;
    int need_ = 0;
    engine::Size area_;
};
