#pragma once

#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Ref;
}  // namespace engine
class KPXMovieClipStage;

// The notice that an adventurer rose a level after an exploration: its clip cheering beside the
// level-up picture, and the level-up banner of the overlay when it opens. The window manager queues it
// until no window is open.
class ExploreNpcLevelUpWindow : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kOkTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kClip = "success1";
    static constexpr const char* kPicture = "ui/dialog/003021.png";
    static constexpr const char* kOkImage = "ui/dialog/003007.png";

    static ExploreNpcLevelUpWindow* create(int priority) {
        return createWithPriority<ExploreNpcLevelUpWindow>(priority);
    }

    void onEnter() override;
    // The adventurer's kind (its NpcConfig row).
    void initWithObject(int npcKind);
    void menuCallback(engine::Ref* sender);

    engine::Layer* getDialog() const { return dialog_; }
    KPXMovieClipStage* getClip() const { return clip_; }

protected:
    friend class engine::Layer;
    ExploreNpcLevelUpWindow() = default;

private:
    engine::Layer* dialog_ = nullptr;    // a child
    KPXMovieClipStage* clip_ = nullptr;  // a child of the dialog
};
