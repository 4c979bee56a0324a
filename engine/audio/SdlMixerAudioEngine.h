#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

// Music and effects through SDL2_mixer (wav, ogg, mp3). Opens the audio device on construction;
// when there is none, every play fails quietly (ids 0) and the rest does nothing. Headless runs
// use SDL_AUDIODRIVER=dummy.
class SdlMixerAudioEngine : public AudioEngine {
public:
    SdlMixerAudioEngine();
    ~SdlMixerAudioEngine() override;
    SdlMixerAudioEngine(const SdlMixerAudioEngine&) = delete;
    SdlMixerAudioEngine& operator=(const SdlMixerAudioEngine&) = delete;

    bool isAvailable() const { return open_; }  // the audio device could be opened

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;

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
    Mix_Chunk* chunkFor(const std::string& path);
    int channelOf(unsigned int id) const;  // -1 when the effect is no longer playing

    bool open_ = false;
    Mix_Music* music_ = nullptr;
    std::vector<std::uint8_t> musicBytes_;  // what music_ plays from
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned int> channelIds_;  // the effect id last started on each channel
    std::vector<Mix_Chunk*> channelChunks_;
    unsigned int nextEffectId_ = 1;
};

}  // namespace engine
