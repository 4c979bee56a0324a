#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class BuildingLayer;
class KPXMovieClipInstance;

// Tells a building layer of the end of a round of one of its clips (registered for "EVENT_ROUND"):
// the layer's movieClipFinish(name). The clip goes on. It does not hold the layer: the layer remembers
// every listener made for it and tells each when it goes (forgetLayer), so a clip outliving its layer
// calls no one.
class BuildingLayerMovieListener : public engine::Ref {
public:
    static BuildingLayerMovieListener* create(BuildingLayer* layer, const std::string& name);

    bool onEventListener(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);
    void forgetLayer() { layer_ = nullptr; }
    const std::string& getName() const { return name_; }

protected:
    BuildingLayerMovieListener(BuildingLayer* layer, std::string name);

    BuildingLayer* layer_;  // null once the layer has gone
    std::string name_;
};

// Counts the frames of the construction start (registered for "ENTER_FRAME"): on the 47th it snaps
// the clip to the footprint (showNormalScaleForCreating). The clip goes on.
class BuildingLayerEveryFrameListener : public BuildingLayerMovieListener {
public:
    static BuildingLayerEveryFrameListener* create(BuildingLayer* layer);

    bool onFrame(KPXMovieClipInstance* instance, const char* event, const char* data, int length,
                 const kpxEventExData* placement, _kpxContinueEventState state, void* fileEvent);
    int getFrames() const { return frames_; }

private:
    explicit BuildingLayerEveryFrameListener(BuildingLayer* layer);

    int frames_ = 0;
};
