#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

namespace engine {

// Plays nothing and records every call, in order, as one line of text: the operation's name, then
// its arguments separated by spaces, e.g. "playBackgroundMusic sounds/bgm01.mp3 loop",
// "playEffect sounds/tap.wav once -> 1", "stopEffect 1", "setEffectsVolume 0.80". It keeps the
// state the callers can ask for (music playing, volumes) and hands out effect ids from 1.
class RecordingAudioEngine : public AudioEngine {
public:
    const std::vector<std::string>& calls() const { return calls_; }
    void clearCalls() { calls_.clear(); }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }

    unsigned int playEffect(const std::string& path, bool loop) override;
    void stopEffect(unsigned int id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;

    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void setBackgroundMusicVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;

private:
    void record(std::string line) { calls_.push_back(std::move(line)); }

    std::vector<std::string> calls_;
    bool musicPlaying_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned int nextEffectId_ = 1;
};

}  // namespace engine
