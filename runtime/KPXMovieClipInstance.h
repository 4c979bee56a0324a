#pragma once

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"
#include "runtime/KPXMovieTypes.h"

class KPXDataBuffer;
class KPXMovieClip;
class KPXMovieClipInstance;
class KPXMovieClipStage;
class KPXMovieEvent;

// A frame-event listener: a member operation of the target, called with (instance, event name, data,
// data length, placement or null, state, the file's event or null). Returning false stops the
// remaining listeners of that one firing.
using KPXEventCallback = bool (engine::Ref::*)(KPXMovieClipInstance* instance, const char* name,
                                               const char* data, int length, const kpxEventExData* placement,
                                               _kpxContinueEventState state, void* event);
#define kpx_event_selector(method) static_cast<KPXEventCallback>(&method)

struct EventListenerData {
    KPXEventCallback callback = nullptr;
    engine::Ref* target = nullptr;  // retained while registered
};

// One playing copy of a clip on a stage. Its frame follows the clock (frame rate x speed factor);
// each stage update steps it frame by frame up to that frame, firing the frame events on the way.
// The stage owns and draws it (it is never placed in the scene graph); callers keep plain pointers.
// Of its node it uses the reference count, the actions and the position and scale.
class KPXMovieClipInstance : public engine::Node {
public:
    static constexpr const char* kEnterFrame = "ENTER_FRAME";
    static constexpr const char* kEventRound = "EVENT_ROUND";
    static constexpr const char* kInstanceRemove = "INSTANCE_REMOVE";
    static constexpr const char* kStop = "STOP";
    static constexpr const char* kGotoStop = "GOTO_STOP";
    static constexpr const char* kGotoPlay = "GOTO_PLAY";
    static constexpr int kNoStopFrame = INT_MAX;

    KPXMovieClipInstance(KPXMovieClipStage* stage, const KPXMovieClip* clip, double now);
    ~KPXMovieClipInstance() override;

    // Playback.
    void setRepeat(int n) { repeat_ = n; }  // n + 1 passes, then removeSelf; negative plays forever
    int getRepeat() const { return repeat_; }
    void gotoAndPlay(int frame);
    void gotoAndStop(int frame);
    void play();
    void stop() { stopped_ = true; }
    void playFromTo(int from, int to);
    void setCurrentFrame(int frame);
    void setCurrentFrame(int frame, double now);
    // Holds the clock before frame 0 for that many frames from now.
    void delay(int frames);
    void setAccelerate(float factor) { accelerate_ = factor; }
    float getAccelerate() const { return accelerate_; }
    // Plays on without firing frame events (only the pass end is still told).
    void ignoreEvent();
    int getCurrentFrame() const { return currentFrame_; }
    int getFrameCount() const;
    const std::string& getName() const;
    KPXMovieClipStage* getStage() const { return stage_; }
    int getRound() const { return round_; }
    bool isDead() const { return dead_; }
    bool isInUpdate() const { return inUpdate_; }

    // Placement and appearance, in the stage's coordinate space.
    using engine::Node::setPosition;
    void setPosition(const engine::Point& position) override;
    const engine::Point& getPosition() const override { return position_; }
    void setScaleX(float scale) override;
    void setScaleY(float scale) override;
    void setScale(float scale) override;
    float getScale() const override { return scaleX_; }
    float getScaleX() const override { return scaleX_; }
    float getScaleY() const override { return scaleY_; }
    void setZorder(int order);
    int getZorder() const { return zorder_; }
    void setEnable(bool on);
    bool isEnable() const { return enabled_; }
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& getTag() const { return tag_; }
    // Quad indices within a frame, ending with a negative one: hidden, or the only ones shown.
    void setHiddenLayersByArray(const int* indices) { setLayers(hidden_, indices); }
    void setShowLayersByArray(const int* indices) { setLayers(shown_, indices); }
    template <typename... Indices>
    void setHiddenLayers(Indices... indices) {
        const int list[] = {static_cast<int>(indices)..., -1};
        setHiddenLayersByArray(list);
    }
    template <typename... Indices>
    void setShowLayers(Indices... indices) {
        const int list[] = {static_cast<int>(indices)..., -1};
        setShowLayersByArray(list);
    }
    // Shows the target clip's image wherever this instance shows the source clip's image (both clips
    // one frame of one quad); index -1 for every quad, else the quads of that number within a frame.
    void replaceMovieByName(const std::string& sourceClip, const std::string& targetClip, int index);

    // Returns and clears the mark that the visible quads changed.
    bool takeDirty();
    // Appends the visible quads of a frame, placed by position and scale.
    void copyQuad(KPXDataBuffer& buffer, int frame) const;
    void copyCurrentQuad(KPXDataBuffer& buffer) const { copyQuad(buffer, currentFrame_); }

    // Events and end.
    void addEventListener(const std::string& name, KPXEventCallback callback, engine::Ref* target);
    void removeEventListener(const std::string& name, KPXEventCallback callback, engine::Ref* target);
    void removeSelf();
    using engine::Node::update;
    // Steps to the clock reading now; a clean-up asked for meanwhile waits until the end.
    void update(double now);
    void cleanup() override;

private:
    struct Replacement {
        float source[8];
        float target[8];
        int index;
    };

    void doUpdate(double now);
    void stepEventFree(int target);
    void stepFrames(int target, double now);
    void fireFrameEvents(int& target, double now);
    void jump(const KPXMovieEvent& event, int& target, double now);
    void fire(const std::string& name, const KPXMovieEvent* event, const kpxEventExData* placement,
              _kpxContinueEventState state);
    void endRound();
    void releaseListeners();
    void setLayers(std::vector<std::uint8_t>& list, const int* indices);
    bool isQuadVisible(int indexInFrame) const;
    float framesPerSecond() const;

    KPXMovieClipStage* stage_;
    const KPXMovieClip* clip_;
    engine::Point position_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    int repeat_ = 0;
    int round_ = 0;
    float accelerate_ = 1.0f;
    double startTime_;
    int currentFrame_ = 0;
    int stopFrame_ = kNoStopFrame;
    bool stopped_ = false;
    bool ignoreEvent_ = false;
    bool dead_ = false;
    bool enabled_ = true;
    bool quadsDirty_ = true;
    bool inUpdate_ = false;
    bool cleanupDeferred_ = false;
    int zorder_ = 0;
    std::string tag_;
    std::vector<std::uint8_t> hidden_;
    std::vector<std::uint8_t> shown_;
    std::vector<Replacement> replacements_;
    std::map<std::string, std::vector<EventListenerData>> listeners_;
    std::map<std::string, const KPXMovieEvent*> running_;
};
