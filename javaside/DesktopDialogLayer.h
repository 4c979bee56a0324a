#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine

namespace javaside {

// A dialog of the desktop's Java side drawn inside the game's window, over the running scene: the
// screen dimmed, a panel with the title, the message and a row of buttons. The frames go on while it
// is up (the game keeps drawing, the host keeps handling its window's events and the signals), but it
// takes every touch, so nothing under it can be touched. A button closes it and passes its answer on.
class DesktopDialogLayer : public engine::Layer {
public:
    // Before every layer of the game, and drawn above all of them.
    static constexpr int kTouchPriority = -2000000000;
    static constexpr int kZOrder = 2000000000;

    struct Button {
        std::string text;
        int answer = 0;
    };
    using Answer = std::function<void(int answer)>;

    // Shows the dialog over the running scene; null (and nothing shown) without one.
    static DesktopDialogLayer* show(const std::string& title, const std::string& message,
                                    const std::vector<Button>& buttons, Answer answer);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    // The item of each button, in the order given.
    const std::vector<engine::MenuItem*>& getButtons() const { return items_; }
    const std::string& getTitle() const { return title_; }
    const std::string& getMessage() const { return message_; }

protected:
    friend class engine::Layer;
    DesktopDialogLayer() = default;

private:
    void build(const std::vector<Button>& buttons);
    void press(int answer);

    std::string title_;
    std::string message_;
    Answer answer_;
    std::vector<engine::MenuItem*> items_;  // children of the menu
    bool answered_ = false;
};

}  // namespace javaside
