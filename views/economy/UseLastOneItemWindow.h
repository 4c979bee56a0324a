#pragma once

#include "views/economy/MaterialListWindow.h"

// The warning that an action would use up the last of crops no field grows: those crops (without
// counts), continue (the callback gets 1) or cancel and close (0).
class UseLastOneItemWindow : public MaterialListWindow {
public:
    static constexpr int kContinueTag = 1;
    static constexpr int kCancelTag = 0;
    static constexpr float kMarkSide = 57;

    static UseLastOneItemWindow* create(int priority) {
        return createWithPriority<UseLastOneItemWindow>(priority);
    }

    bool init() override;
    void initWithDict(engine::Dictionary* items, Callback callback);
    void menuCallback(engine::Ref* sender);

protected:
    friend class engine::Layer;
    UseLastOneItemWindow() = default;
};
