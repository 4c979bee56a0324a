#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "runtime/KPXMovieTypes.h"
#include "runtime/PPNodeProtocol.h"

class KPXMovieClipInstance;
class KPXMovieClipStage;
class KPXPyroOb;
struct PyroKPXEventData;
namespace PPLib {
class PPNode;
}

// One instance's particle effects: a node per event text, created on the event's first frame, kept
// on the marker while the event continues and stopped (at once or by letting it die out) at its end.
class KPXPyroEventCallback : public engine::Ref, public PPLib::PPNodeCallback {
public:
    static KPXPyroEventCallback* create(KPXMovieClipStage* stage, KPXPyroOb* observer,
                                        KPXMovieClipInstance* instance);  // auto-released
    ~KPXPyroEventCallback() override;

    // Listener of "EVENT_PYRO"; always lets the other listeners run.
    bool onPyroEvent(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                     const kpxEventExData* placement, _kpxContinueEventState state, void* event);
    // Listener of "INSTANCE_REMOVE": stops every node still dying out.
    bool onInstanceRemoveEvent(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                               const kpxEventExData* placement, _kpxContinueEventState state, void* event);
    // The instance is going: the nodes dying out with it stop now.
    void instanceGone();

    engine::Ref* getObject() override { return this; }
    void ppNodeStartCallback(PPLib::PPNode*) override {}
    void ppNodeStepCallback(PPLib::PPNode*, float) override {}
    void ppNodeBeginSlowStopCallback(PPLib::PPNode*, float) override {}
    // Forgets the stopped node and takes it off the stage.
    void ppNodeStopCallback(PPLib::PPNode* node, float time) override;

    // The angle within 0 (included) to 360 (excluded); NaN and the infinities give 0.
    static float normalizedAngle(float degrees);

private:
    KPXPyroEventCallback(KPXMovieClipStage* stage, KPXPyroOb* observer, KPXMovieClipInstance* instance);
    void end(KPXMovieClipInstance* instance, const PyroKPXEventData& text,
             engine::RefPtr<PPLib::PPNode> node);
    engine::RefPtr<PPLib::PPNode> createNode(const PyroKPXEventData& text);
    void place(PPLib::PPNode* node, KPXMovieClipInstance* instance, const kpxEventExData& placement,
               const PyroKPXEventData& text);
    void stopStopping();

    KPXMovieClipStage* stage_;        // not retained: the stage owns the instance that holds this
    KPXPyroOb* observer_;             // retained
    KPXMovieClipInstance* instance_;  // a key only: the callback may outlive it
    // A node or nothing (a file that gave none) per first word of the texts playing.
    std::map<std::string, engine::RefPtr<PPLib::PPNode>> running_;
    std::vector<engine::RefPtr<PPLib::PPNode>> stopping_;  // each once
    bool listensForRemoval_ = false;
};
