#pragma once

namespace engine {
class Ref;
}

namespace PPLib {

class PPNode;

class PPObjectProtocol {
public:
    // The engine object behind the item (retained by whoever keeps the item).
    virtual engine::Ref* getObject() = 0;

protected:
    ~PPObjectProtocol() = default;
};

// What can be started and stopped: a particle node or a group of them.
class PPNodeProtocol : public PPObjectProtocol {
public:
    virtual void start() = 0;
    virtual void stop() = 0;
    // start() after n ticks of the item's timer.
    virtual void delayStart(int n) = 0;
    // Lets the particles die out before stopping.
    virtual void slowStop() = 0;

protected:
    ~PPNodeProtocol() = default;
};

// Told when a node starts, begins a slow stop and stops; the time is the node's start time.
class PPNodeCallback {
public:
    virtual engine::Ref* getObject() = 0;
    virtual void ppNodeStartCallback(PPNode* node) = 0;
    virtual void ppNodeStepCallback(PPNode* node, float time) = 0;
    virtual void ppNodeBeginSlowStopCallback(PPNode* node, float time) = 0;
    virtual void ppNodeStopCallback(PPNode* node, float time) = 0;

protected:
    ~PPNodeCallback() = default;
};

}  // namespace PPLib
