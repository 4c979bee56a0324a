#pragma once

#include <string>
#include <vector>

#include "content/particles/ParticleWriter.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "runtime/PPNode.h"
#include "runtime/PPNodeProtocol.h"
#include "tests/support/HeadlessRuntime.h"

namespace particletest {

// An emitter of `rate` particles a second for `duration` seconds, standing still, living `life`.
inline PyroParticles::EmitterDef steady(const std::string& name, float rate = 20, float duration = 10,
                                        float life = 0.5f) {
    PyroParticles::EmitterDef e;
    e.name = name;
    e.rate = rate;
    e.duration = duration;
    e.lifeMin = e.lifeMax = life;
    e.sizeStart = e.sizeEnd = 8;
    e.colourStart = e.colourEnd = {255, 255, 255, 255};
    return e;
}

// A node over the emitters, taken from memory under a key of its own (the shared context caches it).
inline PPLib::PPNode* nodeOf(const std::vector<PyroParticles::EmitterDef>& emitters, const std::string& key,
                             const char* emitterName = nullptr) {
    std::vector<std::uint8_t> bytes = ppf::writePyroFile(emitters);
    return PPLib::PPNode::createWithPPFileData(bytes.data(), static_cast<int>(bytes.size()), key, emitterName,
                                               false);
}

// Records what a node tells its callbacks: "start", "slow", "stop".
class NodeLog : public engine::Ref, public PPLib::PPNodeCallback {
public:
    engine::Ref* getObject() override { return this; }
    void ppNodeStartCallback(PPLib::PPNode*) override { entries.push_back("start"); }
    void ppNodeStepCallback(PPLib::PPNode*, float) override { entries.push_back("step"); }
    void ppNodeBeginSlowStopCallback(PPLib::PPNode*, float) override { entries.push_back("slow"); }
    void ppNodeStopCallback(PPLib::PPNode*, float) override { entries.push_back("stop"); }
    std::vector<std::string> entries;
};

// A headless engine whose frames draw the scene (without a GL context nothing reaches GL), so that
// particle nodes run.
class ParticleScene : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        director()->setRenderer(&engine::Renderer::getInstance());
    }
    void TearDown() override {
        director()->setRenderer(nullptr);
        HeadlessRuntime::TearDown();
    }
};

}  // namespace particletest
