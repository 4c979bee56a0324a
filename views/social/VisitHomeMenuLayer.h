#pragma once

#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelAtlas;
class LabelTTF;
class Menu;
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine
namespace mox {
class Player;
}

// The panel over a visited farm: the visited player's head, level and name between the previous and
// the next friend of the host's list, with the buttons that walk on to those farms, open the visited
// player's details, like the farm and ask the player to be a friend. The home screen holds it; it is
// shown after every farm switch and hidden at home and while a tutorial runs. Only its menu takes
// touches.
class VisitHomeMenuLayer : public CustomerLayer {
public:
    static VisitHomeMenuLayer* create(int priority) {
        return createWithPriority<VisitHomeMenuLayer>(priority);
    }
    bool init() override;

    // Fills the panel for the visited player, or hides it.
    virtual void visitPlayerInfoChange();
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) override { return false; }

    // A button (visit_view tags 1 to 9) or label (101 to 106); null for other tags.
    engine::MenuItem* getButton(int tag) const;
    engine::Node* getLabel(int tag) const;
    engine::Sprite* getHead() const { return head_; }
    // The friends the arrows lead to; empty when there is none.
    const std::string& getPreviousFriend() const { return previous_; }
    const std::string& getNextFriend() const { return next_; }

protected:
    friend class engine::Layer;
    VisitHomeMenuLayer() = default;

private:
    // One neighbour's buttons and labels for the name (none when empty).
    void showNeighbour(const std::string& name, int button, int head, int levelTag, int nameTag);
    void showHead(const mox::Player& visited);
    // The player on screen while visiting; null at home.
    static mox::Player* visited();

    engine::Node* panel_ = nullptr;  // children
    engine::Menu* menu_ = nullptr;
    engine::Sprite* head_ = nullptr;
    std::string previous_;
    std::string next_;
};
