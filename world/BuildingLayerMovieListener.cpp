/*
 * Relays movie clip events to a building layer and falls silent once that layer has gone. Both
 * create functions hand the new listener to its layer through rememberListener; the layer later
 * clears the pointer through forgetLayer, so the callbacks test it before every call. They answer
 * true, on which the clip goes on.
 */
#include "world/BuildingLayerMovieListener.h"

#include <utility>

#include "world/BuildingLayer.h"

BuildingLayerMovieListener* BuildingLayerMovieListener::create(BuildingLayer* layer,
                                                               const std::string& name) {
    auto* listener = new BuildingLayerMovieListener(layer, name);
    listener->autorelease();
    if (layer)
        layer->rememberListener(listener);
    return listener;
}

BuildingLayerMovieListener::BuildingLayerMovieListener(BuildingLayer* layer, std::string name)
    : layer_(layer), name_(std::move(name)) {}

bool BuildingLayerMovieListener::onEventListener(KPXMovieClipInstance*, const char*, const char*, int,
                                                 const kpxEventExData*, _kpxContinueEventState, void*) {
    if (layer_)
        layer_->movieClipFinish(name_);
    return true;
}

BuildingLayerEveryFrameListener* BuildingLayerEveryFrameListener::create(BuildingLayer* layer) {
    auto* listener = new BuildingLayerEveryFrameListener(layer);
    listener->autorelease();
    if (layer)
        layer->rememberListener(listener);
    return listener;
}

BuildingLayerEveryFrameListener::BuildingLayerEveryFrameListener(BuildingLayer* layer)
    : BuildingLayerMovieListener(layer, "") {}

bool BuildingLayerEveryFrameListener::onFrame(KPXMovieClipInstance*, const char*, const char*, int,
                                              const kpxEventExData*, _kpxContinueEventState, void*) {
    // The equality makes the snap happen once: calls 1 to 46 only count, call 47 snaps, later
    // calls pass by.
    if (++frames_ == BuildingLayer::kCreationSnapFrame && layer_)
        layer_->showNormalScaleForCreating(0);
    return true;
}
