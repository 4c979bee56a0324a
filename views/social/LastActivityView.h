/*
 * Declares a view that pairs one finished event with a ranking helper. The event is held by
 * reference from init on, while the node pointers are borrowed from the scene tree and live as
 * long as the content does. Callers can redraw through refreshView or drive the ranking through
 * tabSelect and pageSelect; neither fetches a newer event.
 */
#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"
#include "views/social/ActivityRanking.h"

namespace engine {
class LabelTTF;
class Layer;
class Ref;
class Sprite;
}  // namespace engine
class SystemActivity;

// The past tab of the event window: whether the players reached the previous world event's target,
// its final total, and its ranking, seven entries a page.
class LastActivityView : public CustomerLayer {
public:
    static constexpr int kMenuTag = 300;
    static constexpr int kEntriesPerPage = 7;
    static constexpr const char* kSuccessPicture = "ui/dialog/013032.png";
    static constexpr const char* kFailurePicture = "ui/dialog/013033.png";

    static LastActivityView* create(int priority) { return createWithPriority<LastActivityView>(priority); }
    ~LastActivityView() override;
    bool init() override;

    void refreshView();
    void tabSelect(int tab);
    void pageSelect(int page) { ranking_.pageSelect(page); }
    void menuCallback(engine::Ref* sender);

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    // A cancelled touch is dropped: unlike a finished one, it is not passed to the ranking's
    // swipeEnded.
    void touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}

    // Null when the host had no last event at the time of init.
    SystemActivity* getEvent() const { return event_.get(); }
    ActivityRanking& getRanking() { return ranking_; }
    engine::LabelTTF* getTitleLabel() const { return title_; }
    engine::LabelTTF* getTextLabel() const { return text_; }
    engine::LabelTTF* getTotalLabel() const { return total_; }
    engine::Sprite* getResultPicture() const { return picture_; }
    engine::Layer* getContent() const { return content_; }

protected:
    friend class engine::Layer;
    LastActivityView() = default;

private:
    void showPicture(const char* file);

    engine::RefPtr<SystemActivity> event_;
    ActivityRanking ranking_;
    engine::Layer* content_ = nullptr;  // children
    engine::LabelTTF* title_ = nullptr;
    engine::LabelTTF* text_ = nullptr;
    engine::LabelTTF* total_ = nullptr;
    // Stays null until refreshView has an event to show, and is replaced on each later refresh.
    engine::Sprite* picture_ = nullptr;
};
