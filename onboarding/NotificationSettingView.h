#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/TableView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine

// The notification window: eight switches (NotificationSettingViewCell) that flip the host's
// notification options in place; the options go to the server once, when the window goes.
class NotificationSettingView : public CustomerLayer,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr engine::Size kTableSize{560, 350};

    static NotificationSettingView* create(int priority) {
        return createWithPriority<NotificationSettingView>(priority);
    }

    bool init() override;
    void menuCallback(engine::Ref* sender);
    // Whatever closes the window (its close button, closing every window), a tapped switch is sent.
    void onExit() override;

    engine::Size cellSizeForTable(engine::TableView* table) override;
    unsigned numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    // The claimed touch goes on to the list.
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getContent() const { return content_; }
    engine::TableView* getTable() const { return table_; }
    bool isChanged() const { return changed_; }

protected:
    NotificationSettingView() = default;
    friend class engine::Layer;

private:
    // Sends the options once after a tap.
    void commit();

    engine::Layer* content_ = nullptr;    // a child
    engine::TableView* table_ = nullptr;  // in the content
    bool changed_ = false;
};
