#pragma once

#include <map>
#include <memory>

#include "engine/base/Ref.h"
#include "runtime/KPXMovieClipInstanceLifeOb.h"
#include "runtime/PyroKPXEventData.h"

class KPXMovieClipStage;
class KPXMovieEvent;
class KPXPyroEventCallback;

// The stage observer that lets clips start particle effects: every new instance gets a callback that
// plays the "EVENT_PYRO" events of its clip.
class KPXPyroOb : public engine::Ref, public KPXMovieClipInstanceLifeOb {
public:
    static constexpr const char* kPyroEvent = "EVENT_PYRO";

    // Auto-released; the caller registers it with the stage (addMovieClipInstanceLifeOb).
    static KPXPyroOb* create(KPXMovieClipStage* stage);
    ~KPXPyroOb() override;

    engine::Ref* getLifeObObject() override { return this; }
    void afterCreateMovieClipInstance(KPXMovieClipInstance* instance) override;
    // An instance that goes without its removal event (its listeners were cleaned up first) still
    // stops the effects that were dying out with it.
    void beforeDestroyMovieClipInstance(KPXMovieClipInstance* instance) override;

    // The parsed text of a clip event (parsed once per event; null when it names no file).
    const PyroKPXEventData* eventData(const KPXMovieEvent* event, const char* data, int length);
    // A callback forgets itself when it goes.
    void forget(KPXMovieClipInstance* instance, const KPXPyroEventCallback* callback);

private:
    explicit KPXPyroOb(KPXMovieClipStage* stage) : stage_(stage) {}

    KPXMovieClipStage* stage_;  // not retained: the stage holds this observer
    std::map<const KPXMovieEvent*, std::unique_ptr<PyroKPXEventData>> parsed_;
    std::map<KPXMovieClipInstance*, KPXPyroEventCallback*> callbacks_;  // not retained
};
