#pragma once

#include <functional>
#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class Menu;
class Node;
class Ref;
}  // namespace engine

// Asks the player to confirm an action: a framed title and message, a confirm button (tag 1) and a
// close button (tag 0). The callback learns which was pressed; either closes the window.
class SecondOptConfirmWindow : public CustomerLayer {
public:
    static constexpr int kConfirmTag = 1;
    static constexpr int kCloseTag = 0;
    static constexpr int kMessageTag = 102;
    static constexpr float kDialogWidth = 500;
    static constexpr float kDialogHeight = 400;

    static SecondOptConfirmWindow* create(int priority) {
        return createWithPriority<SecondOptConfirmWindow>(priority);
    }

    bool init() override;
    void initWithTileAndMessage(const std::string& title, const std::string& message,
                                std::function<void(int)> callback);
    void menuCallback(engine::Ref* sender);

    engine::Node* getDialogLayer() const { return dialog_; }
    engine::Menu* getMenu() const { return menu_; }

protected:
    friend class engine::Layer;
    SecondOptConfirmWindow() = default;

private:
    engine::Node* createDialog();

    engine::Node* dialog_ = nullptr;
    engine::Node* title_ = nullptr;
    engine::LabelTTF* message_ = nullptr;
    std::function<void(int)> callback_;
    engine::Menu* menu_ = nullptr;
};
