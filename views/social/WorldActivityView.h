#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"
#include "views/social/ActivityRanking.h"

namespace engine {
class Layer;
class MenuItem;
class Node;
class Ref;
class Sprite;
}  // namespace engine
class KPXMovieClipInstance;
class KPXMovieClipStage;
class SystemActivity;

// The world tab of the event window: the world total against the target as an upright bar with four
// lamps, a ten-place counter of movie clips (the thousands and up as digits, the last three places
// turning), the time left, and the ranking, five entries a page. Its refresh button asks the server
// for the events again; the page rebuilds itself when the answer arrives.
class WorldActivityView : public CustomerLayer {
public:
    static constexpr int kMenuTag = 300;
    static constexpr int kRefreshTag = 3;
    static constexpr int kEntriesPerPage = 5;
    static constexpr int kLamps = 4;
    static constexpr int kCounterPlaces = 10;
    static constexpr int kDigitPlaces = 7;
    static constexpr const char* kCounterMovie = "ui/animation/zhuanpai";
    static constexpr const char* kTurningClip = "pass";
    static constexpr const char* kLampOff = "ui/dialog/013026a.png";
    static constexpr const char* kLampOn = "ui/dialog/013026b.png";

    static WorldActivityView* create(int priority) { return createWithPriority<WorldActivityView>(priority); }
    ~WorldActivityView() override;
    bool init() override;

    // The 60018 answer: the current event again.
    void activityInfoChange(engine::Ref* object);
    void refreshView();
    void tabSelect(int tab);
    void pageSelect(int page) { ranking_.pageSelect(page); }
    void menuCallback(engine::Ref* sender);
    // The countdown while the event runs.
    void update(float dt) override;

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) override {}

    // The clip of counter place j (0 to 9) for a total: its digit's clip for the seven highest places,
    // the turning clip for the last three.
    static std::string counterClip(int total, int place);
    // How many lamps a share of the target lights: one above each fifth, up to four.
    static int litLamps(double share);

    SystemActivity* getEvent() const { return event_.get(); }
    ActivityRanking& getRanking() { return ranking_; }
    engine::Layer* getContent() const { return content_; }
    engine::Node* getBar() const { return bar_; }
    engine::Node* getTargetLabel() const { return target_; }
    engine::Node* getCountdown() const { return countdown_; }
    engine::MenuItem* getRefreshButton() const { return refresh_; }
    engine::Sprite* getLamp(int i) const { return lamps_[static_cast<std::size_t>(i)]; }
    bool isLampLit(int i) const { return lit_[static_cast<std::size_t>(i)]; }
    KPXMovieClipStage* getCounter() const { return counter_; }
    // The counter's clips by place.
    const std::vector<KPXMovieClipInstance*>& getCounterClips() const { return clips_; }

protected:
    friend class engine::Layer;
    WorldActivityView() = default;

private:
    void buildBar();
    void buildCounterPanel();
    void setLamp(int i, bool lit);
    void clearCounter();
    void fillCounter(int total);

    engine::RefPtr<SystemActivity> event_;
    ActivityRanking ranking_;
    engine::Layer* content_ = nullptr;  // children
    engine::Node* bar_ = nullptr;
    engine::Node* target_ = nullptr;
    engine::Node* countdown_ = nullptr;
    engine::MenuItem* refresh_ = nullptr;
    std::array<engine::Sprite*, kLamps> lamps_{};
    std::array<bool, kLamps> lit_{};
    KPXMovieClipStage* counter_ = nullptr;
    std::vector<KPXMovieClipInstance*> clips_;  // owned by the stage
};
