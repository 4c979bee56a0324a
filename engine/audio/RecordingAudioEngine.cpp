/*
 * The operations update the little state that can be queried, then append one text line to the
 * log, so a test can compare calls as strings. No file is opened and no path is checked, so
 * playEffect() gives an id for whatever it is handed. Effects have no playing state here; only
 * their ids are counted.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

const char* loopWord(bool loop) {
    return loop ? "loop" : "once";
}

std::string volumeText(float volume) {
    // Two decimals hide float rounding: 0.8f prints as 0.80. Callers clamp first, which keeps the
    // text far below 16 characters.
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(volume));
    return text;
}

}  // namespace

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    musicPlaying_ = true;
    musicPaused_ = false;
    record("playBackgroundMusic " + path + " " + loopWord(loop));
}

void RecordingAudioEngine::stopBackgroundMusic() {
    musicPlaying_ = false;
    musicPaused_ = false;
    record("stopBackgroundMusic");
}

void RecordingAudioEngine::pauseBackgroundMusic() {
    // A pause with no music playing leaves the flag false.
    musicPaused_ = musicPlaying_;
    record("pauseBackgroundMusic");
}

void RecordingAudioEngine::resumeBackgroundMusic() {
    musicPaused_ = false;
    record("resumeBackgroundMusic");
}

unsigned int RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
    // The same path gets a new id each time, and clearCalls() does not restart the count.
    unsigned int id = nextEffectId_++;
    record("playEffect " + path + " " + loopWord(loop) + " -> " + std::to_string(id));
    return id;
}

void RecordingAudioEngine::stopEffect(unsigned int id) {
    record("stopEffect " + std::to_string(id));
}
void RecordingAudioEngine::stopAllEffects() {
    record("stopAllEffects");
}
void RecordingAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
}
void RecordingAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
}
void RecordingAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect " + path);
}
void RecordingAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect " + path);
}

void RecordingAudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before recording, so 1.5 is logged as 1.00.
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("setBackgroundMusicVolume " + volumeText(musicVolume_));
}

void RecordingAudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    record("setEffectsVolume " + volumeText(effectsVolume_));
}

}  // namespace engine
