/*
 * Plays one streamed piece of music and a set of fully loaded effects through the mixer, with
 * open_ guarding the mixer calls when no device could be opened. Files go through readSound() into
 * memory first; music keeps those bytes as long as it is loaded, while effects become chunks
 * cached by path until unloaded. An effect id is tied to its mixer channel by channelIds_, and
 * channelChunks_ tells which chunk each channel was given, so the two vectors must change
 * together.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"

namespace engine {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
constexpr int kChunkSize = 1024;
constexpr int kEffectChannels = 32;
// No sound of the game comes near this; a larger file is refused before the mixer sees it.
constexpr std::size_t kMaxSoundBytes = std::size_t{32} << 20;

// The file's bytes when it is a regular file of a sound's size (a pipe or device at a sound's name
// must not reach the mixer, which would wait on it); empty, with a log line, otherwise.
bool readSound(const std::string& path, std::vector<std::uint8_t>& bytes) {
    std::string error;
    if (readFile(path, bytes, &error, kMaxSoundBytes) && !bytes.empty())
        return true;
    // An empty error text is taken to mean that the file had no bytes. The temporary string lives
    // until log() returns, so its c_str() stays valid for the call.
    log("sound not played: %s", error.empty() ? (path + ": empty").c_str() : error.c_str());
    bytes.clear();
    return false;
}

int mixerVolume(float volume) {
    // Scales to the mixer's 0 to 128 and drops the fraction: 0.5 gives 64, 0.999 gives 127.
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME);
}

}  // namespace

SdlMixerAudioEngine::SdlMixerAudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return;
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kChannels, kChunkSize) != 0) {
        // The destructor does nothing while open_ is false, so what was started above has to be
        // undone here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    int channels = Mix_AllocateChannels(kEffectChannels);
    // Both vectors are indexed by channel number; id 0 marks a channel that has no effect.
    channelIds_.assign(static_cast<std::size_t>(channels), 0);
    channelChunks_.assign(static_cast<std::size_t>(channels), nullptr);
}

SdlMixerAudioEngine::~SdlMixerAudioEngine() {
    if (!open_)
        return;
    // Playback stops before the music and chunks it reads are freed, and both are freed before the
    // device closes.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_)
        Mix_FreeMusic(music_);
    for (auto& [path, chunk] : chunks_)
        Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlMixerAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!open_)
        return;
    // The old piece must go before readSound() overwrites musicBytes_, from which it is still
    // streaming. If the new file then fails to load, there is silence.
    stopBackgroundMusic();
    // The mixer streams the piece from these bytes while it plays.
    if (!readSound(path, musicBytes_))
        return;
    // The last argument makes the mixer close the SDL_RWops itself. The size fits an int because
    // readSound() passes a limit of 32 MiB.
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
    if (!music_) {
        musicBytes_.clear();
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // -1 repeats for ever; 1 plays the piece once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0)
        stopBackgroundMusic();
}

void SdlMixerAudioEngine::stopBackgroundMusic() {
    if (!open_ || !music_)
        return;
    Mix_HaltMusic();
    // Freed before the bytes are cleared, since the music reads from them.
    Mix_FreeMusic(music_);
    music_ = nullptr;
    musicBytes_.clear();
}

void SdlMixerAudioEngine::pauseBackgroundMusic() {
    if (open_ && music_)
        Mix_PauseMusic();
}

void SdlMixerAudioEngine::resumeBackgroundMusic() {
    if (open_ && music_)
        Mix_ResumeMusic();
}

bool SdlMixerAudioEngine::isBackgroundMusicPlaying() const {
    // A paused piece still counts as playing for Mix_PlayingMusic(), hence the second test. music_
    // alone proves nothing, as it stays set after a piece ends by itself.
    return open_ && music_ && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

Mix_Chunk* SdlMixerAudioEngine::chunkFor(const std::string& path) {
    auto found = chunks_.find(path);
    if (found != chunks_.end())
        return found->second;
    std::vector<std::uint8_t> bytes;
    if (!readSound(path, bytes))
        return nullptr;
    // Loading decodes the whole sound into the chunk's own memory, so the local bytes may go when
    // this method returns.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    // A failed load is not cached, so the next request for the path reads the file again.
    if (chunk)
        chunks_.emplace(path, chunk);
    return chunk;
}

unsigned int SdlMixerAudioEngine::playEffect(const std::string& path, bool loop) {
    if (!open_)
        return 0;
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;
    // -1 takes a free channel, and the call fails when all are busy. The last argument counts
    // extra repeats, so 0 plays once, where Mix_PlayMusic() needs 1.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<std::size_t>(channel) >= channelIds_.size())
        return 0;
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    unsigned int id = nextEffectId_++;
    // After 4294967295 the counter wraps to 0, which is skipped because it means failure to
    // callers.
    if (nextEffectId_ == 0)
        nextEffectId_ = 1;
    // Overwrites the id of the effect that used this channel before, so that old id is no longer
    // found.
    channelIds_[static_cast<std::size_t>(channel)] = id;
    channelChunks_[static_cast<std::size_t>(channel)] = chunk;
    return id;
}

int SdlMixerAudioEngine::channelOf(unsigned int id) const {
    if (id == 0)
        return -1;
    auto found = std::find(channelIds_.begin(), channelIds_.end(), id);
    if (found == channelIds_.end())
        return -1;
    int channel = static_cast<int>(found - channelIds_.begin());
    // An id stays in its channel after the effect ends, so the mixer is asked too. A paused effect
    // counts as playing and can still be stopped.
    return Mix_Playing(channel) ? channel : -1;
}

void SdlMixerAudioEngine::stopEffect(unsigned int id) {
    if (!open_)
        return;
    int channel = channelOf(id);
    if (channel >= 0)
        Mix_HaltChannel(channel);
}

void SdlMixerAudioEngine::stopAllEffects() {
    if (open_)
        Mix_HaltChannel(-1);
}

void SdlMixerAudioEngine::pauseAllEffects() {
    if (open_)
        Mix_Pause(-1);
}

void SdlMixerAudioEngine::resumeAllEffects() {
    if (open_)
        Mix_Resume(-1);
}

void SdlMixerAudioEngine::preloadEffect(const std::string& path) {
    if (open_)
        chunkFor(path);
}

void SdlMixerAudioEngine::unloadEffect(const std::string& path) {
    if (!open_)
        return;
    auto found = chunks_.find(path);
    if (found == chunks_.end())
        return;
    for (std::size_t channel = 0; channel < channelChunks_.size(); ++channel) {
        if (channelChunks_[channel] != found->second)
            continue;
        // A finished channel keeps its old entry; halting it again is harmless.
        Mix_HaltChannel(static_cast<int>(channel));
        // A later chunk may be allocated at the freed address; a stale pointer here would then
        // match it by mistake.
        channelChunks_[channel] = nullptr;
        channelIds_[channel] = 0;
    }
    Mix_FreeChunk(found->second);
    chunks_.erase(found);
}

void SdlMixerAudioEngine::setBackgroundMusicVolume(float volume) {
    // Kept even without a device, so the getter returns what was set; the next piece starts at
    // this volume.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_)
        Mix_VolumeMusic(mixerVolume(musicVolume_));
}

void SdlMixerAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_)
        Mix_Volume(-1, mixerVolume(effectsVolume_));
}

}  // namespace engine
