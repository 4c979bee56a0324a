/*
 * Keeps the engine in one function-local static slot shared by the three static methods; replacing
 * or resetting it destroys the old engine, so pointers from getInstance() are dead after either.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SdlMixerAudioEngine.h"

namespace engine {

namespace {

std::unique_ptr<AudioEngine>& instanceSlot() {
    static std::unique_ptr<AudioEngine> instance;
    return instance;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& slot = instanceSlot();
    if (!slot)
        slot = std::make_unique<SdlMixerAudioEngine>();
    return slot.get();
}

void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) {
    instanceSlot() = std::move(engine);
}

void AudioEngine::end() {
    instanceSlot().reset();
}

}  // namespace engine
