#pragma once

#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"
#include "views/economy/ItemTipHolder.h"

namespace engine {
class Layer;
}  // namespace engine
class ItemNameWithNum;

// The frame the material gate's two questions share: a 471 x 315 dialog with a message, a close
// button, and the items of a dictionary centred on one row; pressing an item shows its tooltip.
// Subclasses add their title and buttons, and answer through a callback taking one int.
class MaterialListWindow : public CustomerLayer {
public:
    using Callback = std::function<void(int)>;

    static constexpr int kCloseTag = 0;
    static constexpr int kTitleTag = 100;
    static constexpr int kMessageTag = 102;
    static constexpr int kMenuTag = 300;
    static constexpr float kRowY = 118;
    static constexpr float kIconSide = 60;
    static constexpr float kFirstX = 37;
    static constexpr float kLastX = 342;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;
    void showItemInfo(int itemId, const engine::Point& point);
    void hideTipInfo();

    // The x of item i of n on the row: five places for odd counts, four for even ones, centred; more
    // than five spread evenly from the first place to the last.
    static float itemX(int i, int n);
    // The icon side for n items: smaller when more than five share the row.
    static float iconSide(int n);

    engine::Layer* getDialog() const { return dialog_; }
    const std::vector<int>& getItemIds() const { return itemIds_; }
    const std::vector<ItemNameWithNum*>& getItems() const { return items_; }
    engine::Dictionary* getDictionary() const { return dictionary_.get(); }
    ItemInfoTip* getTip() const { return tip_.tip(); }

protected:
    MaterialListWindow() = default;
    // The frame with the message; the subclass's buttons go into the items, and the menu is built
    // from them by addMenu.
    void buildFrame(const std::string& message, const engine::MenuCallback& callback,
                    std::vector<engine::MenuItem*>& items);
    void addMenu(const std::vector<engine::MenuItem*>& items);
    // Keeps the dictionary and the callback and lays the items out; showCounts hides the counts when
    // false.
    void fillRow(engine::Dictionary* dictionary, Callback callback, bool showCounts);
    // Calls the callback once (when set), then closes the window.
    void answer(int value);

    engine::Layer* dialog_ = nullptr;  // a child
    engine::RefPtr<engine::Dictionary> dictionary_;
    Callback callback_;

private:
    std::vector<int> itemIds_;
    std::vector<ItemNameWithNum*> items_;  // children of the dialog
    ItemTipHolder tip_;
};
