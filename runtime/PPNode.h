#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "runtime/KPNotificationCenter.h"
#include "runtime/KPShade.h"
#include "runtime/PPContext.h"
#include "runtime/PPNodeCallbackCollection.h"
#include "runtime/PPNodeProtocol.h"

namespace engine {
class GLProgram;
}
namespace PyroParticles {
class IPyroParticleEmitter;
}
class KPTimer;

namespace PPLib {

class PPFile;

// An engine node that plays the emitters of one particle file (all of them, or the one named). While
// the engine draws it, it advances the emitters in fixed steps of its own clock, moves each along the
// path and by the offset written in its name, and draws them; it stops itself once no particle has
// been alive for the stop time, or when its maximum life is reached.
class PPNode : public engine::Node, public PPNodeProtocol {
public:
    // Properties read from an emitter's name after its first "-": "P:x,y;" offset, "D:s;" start
    // delay, "A:pieces;" path ("L x y t" lines and "B x1 y1 x2 y2 t" curves, each from where the last
    // ended), "S:s;" simulation step.
    struct t_emitterProp {
        float offsetX = 0, offsetY = 0;
        float delay = 0;
        float step = 0;
        KPShade::Path path;
    };
    // An observer: a member of the target, called with (node, start time, end, stop flag, user data).
    using ObserverMethod = void (engine::Ref::*)(PPNode* node, float time, bool end, bool flag,
                                                 void* userData);

    static constexpr const char* kEndEvent = "PPNODE_END_EVENT";
    // Ticks of the node's timer (delayStart).
    static constexpr float kTimerInterval = 0.1f;
    // A step of 0 or less in the configuration uses this.
    static constexpr float kDefaultStep = 0.02f;
    // Steps shorter than this are taken as this long: the steps per frame stay bounded.
    static constexpr float kMinStep = 0.001f;
    // Seconds of simulation one frame catches up at most (after time off screen).
    static constexpr double kMaxCatchUp = 1.0;

    // Auto-released nodes, or null when the file cannot be had; a null or empty emitter name plays
    // every emitter of the file.
    static PPNode* createWithPPFilePath(const std::string& path, const char* emitterName, bool autoStart);
    static PPNode* createWithPPFileData(const unsigned char* data, int size, const std::string& key,
                                        const char* emitterName, bool autoStart);
    static PPNode* createWithPPFile(PPFile* file, const char* emitterName, bool autoStart);
    ~PPNode() override;

    bool initWithPPFilePath(const std::string& path, const char* emitterName, bool autoStart);
    bool initWithPPFileData(const unsigned char* data, int size, const std::string& key,
                            const char* emitterName, bool autoStart);
    bool initWithPPFile(PPFile* file, const char* emitterName, bool autoStart);

    engine::Ref* getObject() override { return this; }
    // Restarts when running (callbacks see the stop, then the start); without emitters nothing starts.
    void start() override;
    void stop() override;
    void delayStart(int n) override;
    void slowStop() override;

    void setAutoRemoveFromParent(bool flag) { autoRemoveFromParent_ = flag; }
    bool isAutoRemoveFromParent() const { return autoRemoveFromParent_; }
    void addCallback(PPNodeCallback* callback) { callbacks_.add(callback); }
    void removeCallback(PPNodeCallback* callback) { callbacks_.remove(callback); }
    void setTargetNode(engine::Node* node) { targetNode_ = node; }
    engine::Node* getTargetNode() const { return targetNode_.get(); }
    void setMaxLifeTime(float seconds, bool slowEnd) {
        maxLifeTime_ = seconds;
        slowEnd_ = slowEnd;
    }
    float getMaxLifeTime() const { return maxLifeTime_; }
    bool isSlowEnd() const { return slowEnd_; }
    void setConfig(const _PPConfig& config) { config_ = config; }
    const _PPConfig& getConfig() const { return config_; }
    bool isStart() const { return started_; }

    void addObserver(ObserverMethod method, engine::Ref* target, float time, void* userData);
    void removeObserver(ObserverMethod method, engine::Ref* target);
    // Starts the item (after delay ticks of its timer when delay is above 0) when this node's
    // observers reach the time.
    void linkStart(PPNodeProtocol* item, float time, int delay);
    void removeLinkStart(PPNodeProtocol* item);
    // The node's rotation plus that of every ancestor.
    float getAllRotation() const;

    static std::optional<t_emitterProp> getProp(const std::string& name);
    static engine::GLProgram* shared_Program();
    // The node's clock: seconds from the engine's clock seam.
    static double currentTime();

    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override;

    const std::vector<PyroParticles::IPyroParticleEmitter*>& getEmitters() const { return emitters_; }
    KPNotificationCenter& getNotificationCenter() { return notifier_; }
    KPTimer* getTimer() const { return timer_; }
    double getStartTime() const { return startTime_; }

private:
    struct Observer {
        ObserverMethod method;
        engine::RefPtr<engine::Ref> target;
        float time;
        void* userData;
    };

    PPNode();
    template <typename Init>
    static PPNode* createWith(Init init);
    bool initWith(PPFile* file, const char* emitterName, bool autoStart);
    void collectEmitters();
    // Stops a started node: emitters reset, the end told to the notifier, callbacks and observers,
    // then the node leaves its parent when it removes itself.
    void doStop(bool flag);
    void notifyObservers(bool end, bool flag);
    void advance(double now, double elapsed);
    void render(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld);

    engine::RefPtr<engine::Node> targetNode_;
    PPFile* file_ = nullptr;  // held by the context's cache
    std::string emitterName_;
    std::vector<PyroParticles::IPyroParticleEmitter*> emitters_;
    std::vector<std::optional<t_emitterProp>> props_;
    _PPConfig config_;
    float maxLifeTime_ = -1;
    bool slowEnd_ = true;
    bool autoRemoveFromParent_ = false;
    bool started_ = false;
    double startTime_ = 0;
    double lastSeen_ = 0;
    bool seen_ = false;  // particles seen since the start (a clock reading of 0 is a real time)
    double lastObserverTime_ = -1;
    bool slowStopRequested_ = false;
    bool slowStopFlag_ = false;
    std::vector<Observer> observers_;
    PPNodeCallbackCollection callbacks_;
    KPTimer* timer_ = nullptr;  // retained
    double simulated_ = 0;
    KPNotificationCenter notifier_;
};

}  // namespace PPLib
