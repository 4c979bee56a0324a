/*
 * Plays music and effects through the engine's audio engine, gated by two saved switches. Effects
 * go out at once through playSound, or wait in soundQueue_ and delayedSounds_ until update hands
 * them to playSound, so the effect switch counts at the moment of playing, not of queueing.
 * Calling getInstance is what schedules update, and calling it again restores the schedule after
 * the director is made anew.
 */
#include "platform/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Scheduler.h"
#include "engine/core/UserDefault.h"
#include "platform/Seam.h"

namespace {

AudioManager* s_instance = nullptr;

constexpr const char* kMusicKey = "Music";
constexpr const char* kEffectsKey = "SoundEffectFX";
constexpr const char* kSoundFolder = "sounds/";
constexpr const char* kUpdateKey = "AudioManager::update";
constexpr int kComboSoundCount = 16;

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

std::string soundPath(const std::string& name) {
    return engine::FileUtils::getInstance()->fullPathForFilename(kSoundFolder + name);
}

// Any stored text other than "0" counts as on, not just "1".
bool readSwitch(const char* key) {
    std::string value = engine::UserDefault::getInstance()->getStringForKey(key);
    return value.empty() || value != "0";
}

void writeSwitch(const char* key, bool on) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey(key, on ? "1" : "0");
    defaults->flush();
}

}  // namespace

AudioManager* AudioManager::getInstance() {
    if (!s_instance) {
        s_instance = new AudioManager();
        s_instance->initSound();
    }
    // Scheduled again when the director (and its scheduler) was made anew since.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (!scheduler->isScheduled(kUpdateKey, s_instance)) {
        // The callback reads s_instance when it runs. Destroy leaves that pointer set, so a
        // callback still scheduled after it finds a valid manager.
        scheduler->schedule([](float dt) { s_instance->update(dt); }, s_instance, 0, false, kUpdateKey);
    }
    return s_instance;
}

void AudioManager::Destroy() {
    if (!s_instance)
        return;
    s_instance->soundQueue_.clear();
    s_instance->delayedSounds_.clear();
    audio()->stopAllEffects();
}

AudioManager::AudioManager() = default;
AudioManager::~AudioManager() = default;

void AudioManager::initSound() {
    bool music = readSwitch(kMusicKey);
    bool effects = readSwitch(kEffectsKey);
    // The volumes go first, so that music which setAllowMusic starts below already plays at the
    // right level. Both setters also write their switch back, which turns a missing entry into a
    // stored "1".
    setBgMusicVolume(musicVolume_);
    setEffectsVolume(effectVolume_);
    setAllowMusic(music);
    setAllowSoundEffect(effects);
}

// Music starts only when none is playing, so switching on twice does not restart the track. The
// remembered track comes back looped, whatever loop value it was first played with.
void AudioManager::setAllowMusic(bool on) {
    musicOn_ = on;
    writeSwitch(kMusicKey, on);
    bool playing = audio()->isBackgroundMusicPlaying();
    if (!playing && on && !musicName_.empty()) {
        audio()->playBackgroundMusic(soundPath(musicName_), true);
    } else if (playing && !on) {
        audio()->stopBackgroundMusic();
    }
}

void AudioManager::setAllowSoundEffect(bool on) {
    effectsOn_ = on;
    writeSwitch(kEffectsKey, on);
}

void AudioManager::playBackgroundMusic(const std::string& name, bool loop) {
    // The name is remembered even while music is off; setAllowMusic needs it to start the right
    // track later.
    if (name != musicName_)
        musicName_ = name;
    if (musicOn_)
        audio()->playBackgroundMusic(soundPath(name), loop);
}

void AudioManager::playLoadingMusic() {
    if (musicOn_)
        audio()->playBackgroundMusic(soundPath("Loading.mp3"), false);
}

unsigned int AudioManager::playSound(const std::string& name, bool loop) {
    // Rules acting on a player off the screen (SeamSilence) make no sound either.
    if (!effectsOn_ || SeamSilence::active())
        return 0;
    return audio()->playEffect(soundPath(name), loop);
}

unsigned int AudioManager::playSound1(const std::string& path) {
    if (!effectsOn_ || SeamSilence::active())
        return 0;
    return audio()->playEffect(path, false);
}

void AudioManager::stopSoundPlayer(unsigned int id) {
    audio()->stopEffect(id);
}

void AudioManager::stopAllEffect() {
    audio()->stopAllEffects();
}

void AudioManager::addSoundToList(const std::string& name) {
    // Checked here as well as in playSound, because by the time update plays the entry the silence
    // may be over.
    if (!SeamSilence::active())
        soundQueue_.push_back(name);
}

void AudioManager::playSoundWithDelay(const std::string& name, float seconds) {
    // Each call adds its own countdown, so one name can be waiting several times.
    if (!SeamSilence::active())
        delayedSounds_[name].push_back(seconds);
}

void AudioManager::preLoadGameEffect(const std::string& name) {
    audio()->preloadEffect(name);
}
void AudioManager::unloadGameEffect(const std::string& name) {
    audio()->unloadEffect(name);
}
void AudioManager::releaseAllLoadEffect() {
    engine::AudioEngine::end();
}
void AudioManager::setBgMusicVolume(float volume) {
    audio()->setBackgroundMusicVolume(volume);
}
void AudioManager::setEffectsVolume(float volume) {
    audio()->setEffectsVolume(volume);
}

void AudioManager::playBallDisSoundEffect(int n, int /*m*/) {
    // Wraps n into 1 to 16, also for negative values: 0 gives 1, 15 gives 16, 16 gives 1 again,
    // and -1 gives (-1 + 16) % 16 + 1 = 16.
    int number = (n % kComboSoundCount + kComboSoundCount) % kComboSoundCount + 1;
    playSound("combo" + std::to_string(number) + ".wav");
}

void AudioManager::update(float dt) {
    // One entry leaves per call, so three sounds queued together take three frames. With effects
    // off the entry is still removed, and the queue does not pile up.
    if (!soundQueue_.empty()) {
        std::string name = std::move(soundQueue_.back());
        soundQueue_.pop_back();
        playSound(name);
    }
    // Collect what is due first: playing may not change the map we walk.
    std::vector<std::string> due;
    for (auto it = delayedSounds_.begin(); it != delayedSounds_.end();) {
        std::vector<float>& delays = it->second;
        for (auto d = delays.begin(); d != delays.end();) {
            *d -= dt;
            // A delay of 0.05 with steps of 0.02 falls to 0.03, then 0.01, and plays on the third
            // update when it drops below zero.
            if (*d <= 0) {
                due.push_back(it->first);
                d = delays.erase(d);
            } else {
                ++d;
            }
        }
        // A name without countdowns left is erased, and either branch yields the next valid
        // iterator.
        it = delays.empty() ? delayedSounds_.erase(it) : std::next(it);
    }
    for (const std::string& name : due)
        playSound(name);
}

std::size_t AudioManager::delayedSoundCount() const {
    std::size_t count = 0;
    for (const auto& [name, delays] : delayedSounds_)
        count += delays.size();
    return count;
}
