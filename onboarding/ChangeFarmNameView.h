#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/EditBox.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Ref;
}  // namespace engine
class CustomerSprite;
class MenuItemImageLabelFnt;
class MenuItemSingleImage;

// The farm's name and the head picture worn: an edit box for a new name (sent at once with OK), the
// chosen picture, a strip of the pictures that can be bought (ChangeImageCell), a reset to no
// picture, OK and close. The picture chosen is committed when the window closes.
class ChangeFarmNameView : public CustomerLayer,
                           public engine::EditBoxDelegate,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kOkTag = 1;
    static constexpr int kResetTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr int kNameMaxLength = 8;
    // The tutorial's sub-stage while its level-1 script waits for this window.
    static constexpr int kTutorialSubStage = 3;
    static constexpr engine::Size kTableSize{270, 106};

    static ChangeFarmNameView* create(int priority) {
        return createWithPriority<ChangeFarmNameView>(priority);
    }
    ~ChangeFarmNameView() override;

    bool init() override;
    // n above 0: the sprite shows picture n; 0 hides it. Remembered as the shown picture.
    void showHeadImage(int n);
    void menuCallback(engine::Ref* sender);
    // A cell's buy button.
    void menuCallback1(engine::Ref* sender);
    // Commits an owned picture that differs from the worn one, closes, and advances the tutorial
    // waiting for this window.
    void closeCurWindow();
    // OK is enabled exactly while the box holds a character.
    void checkOkBtn();

    void editBoxEditingDidEnd(engine::EditBox* box) override;
    void editBoxTextChanged(engine::EditBox* box, const std::string& text) override;
    void editBoxReturn(engine::EditBox* box) override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The claimed touch goes on to the edit box and the strip.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getContent() const { return content_; }
    engine::EditBox* getNameBox() const { return nameBox_; }
    MenuItemSingleImage* getOkButton() const { return okButton_; }
    MenuItemImageLabelFnt* getResetButton() const { return resetButton_; }
    CustomerSprite* getHeadSprite() const { return headSprite_; }
    engine::TableView* getTable() const { return table_; }
    int getShownImage() const { return shownImage_; }

protected:
    ChangeFarmNameView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;              // a child
    engine::EditBox* nameBox_ = nullptr;            // in the content
    MenuItemSingleImage* okButton_ = nullptr;       // in the menu
    MenuItemImageLabelFnt* resetButton_ = nullptr;  // in the menu
    CustomerSprite* headSprite_ = nullptr;          // in the content
    engine::TableView* table_ = nullptr;            // in the content
    engine::Array* pictures_ = nullptr;             // retained: picture numbers 1 to n
    int shownImage_ = 0;
    bool nameTouched_ = false;  // the edit box took the touch's start
    engine::Point touchEnd_;    // where the touch the strip is handed ended (world)
};
