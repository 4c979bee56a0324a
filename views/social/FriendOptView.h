#pragma once

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Ref;
}  // namespace engine
class FriendView;

// The small popup of what can be done with a player tapped in a list of the friends window: detail,
// visit, and by the tab it came from removal, accepting or refusing a request, or sending one. A touch
// that begins outside it closes it and goes on to the window below.
class FriendOptView : public CustomerLayer {
public:
    static constexpr float kSide = 224;
    static constexpr int kMenuTag = 300;
    static constexpr int kMenuPriorityOffset = 128;

    static FriendOptView* create(int priority) { return createWithPriority<FriendOptView>(priority); }
    ~FriendOptView() override;
    bool init() override;

    void initWithInfo(const std::string& name, FriendView* window, int tab);
    void menuCallback(engine::Ref* sender);
    bool touchBegan(engine::Touch* touch, engine::Event* event) override;

    const std::string& getName() const { return name_; }
    // The options offered, top row first.
    const std::vector<int>& getOptions() const { return options_; }

protected:
    FriendOptView() = default;
    friend class engine::Layer;

private:
    // The options of a tab for the player, in the order of their rows.
    static std::vector<int> optionsFor(const std::string& name, int tab);

    std::string name_;
    FriendView* window_ = nullptr;  // the popup lives inside it
    int tab_ = 0;
    std::vector<int> options_;
};
