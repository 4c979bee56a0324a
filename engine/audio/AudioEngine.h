#pragma once

#include <memory>
#include <string>

namespace engine {

// Background music and sound effects. Files are named by the caller's path (the game resolves its
// names through its own file lookup). The process has one engine, chosen at start-up with
// setInstance (SDL2_mixer in the host, the recording engine in tests); without a choice the first
// getInstance() makes an SdlMixerAudioEngine. Main thread only.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    static void setInstance(std::unique_ptr<AudioEngine> engine);
    static void end();  // stops everything and drops the engine; the next getInstance() makes a new one

    virtual ~AudioEngine() = default;

    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;  // playing and not paused

    // Returns an id for stopEffect, never 0; 0 when the effect cannot be played.
    virtual unsigned int playEffect(const std::string& path, bool loop) = 0;
    virtual void stopEffect(unsigned int id) = 0;  // an id that has ended or is unknown is ignored
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void preloadEffect(const std::string& path) = 0;
    virtual void unloadEffect(const std::string& path) = 0;  // stops its playing copies first

    // Volumes are 0 to 1; values outside are clamped.
    virtual float getBackgroundMusicVolume() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void setEffectsVolume(float volume) = 0;
};

}  // namespace engine
