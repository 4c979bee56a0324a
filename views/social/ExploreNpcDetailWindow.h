#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
class Touch;
}  // namespace engine
class ExploreNpcItem;
class NpcExploreWindow;
class PlayerExplore;

// One member of a prepared party, above the party window, with the button that takes it out again:
// an own adventurer's removal costs the premium price of the settings and asks first; the helper's is
// free and asks nothing. It closes after one action.
class ExploreNpcDetailWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kRemoveTag = 1;
    static constexpr int kMenuTag = 300;

    static ExploreNpcDetailWindow* create(int priority) {
        return createWithPriority<ExploreNpcDetailWindow>(priority);
    }
    ~ExploreNpcDetailWindow() override;

    void initWithPE(PlayerExplore* explore, int slot, NpcExploreWindow* party);
    void menuCallback(engine::Ref* sender);

    void touchMoved(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}
    void touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}

    engine::Layer* getFrame() const { return frame_; }
    ExploreNpcItem* getCard() const { return card_; }
    int getSlot() const { return slot_; }

protected:
    friend class engine::Layer;
    ExploreNpcDetailWindow();

private:
    void takeOut();

    engine::RefPtr<PlayerExplore> explore_;
    engine::RefPtr<NpcExploreWindow> party_;
    int slot_ = 0;
    engine::Layer* frame_ = nullptr;  // children
    ExploreNpcItem* card_ = nullptr;
};
