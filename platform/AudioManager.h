#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

// The game's only way to play sound: background music and effects by file name under "sounds/",
// the music and effect switches ("Music", "SoundEffectFX" in the user defaults, "1" on, "0" off,
// missing counts as on), a queue that plays at most one effect per frame (newest first), and effects
// played after a delay. Lives until the process ends; a game restart only clears the queue.
class AudioManager : public engine::Ref {
public:
    static AudioManager* getInstance();  // on first use: volumes, switches, per-frame update
    // Empties the queue and the delayed sounds and stops every effect; the manager stays.
    static void Destroy();

    void initSound();  // re-reads and re-applies the switches (also on return to the foreground)
    void setAllowMusic(bool on);
    void setAllowSoundEffect(bool on);
    bool isAllowMusic() const { return musicOn_; }
    bool isAllowSoundEffect() const { return effectsOn_; }

    void playBackgroundMusic(const std::string& name, bool loop);
    void playBackgroundMusic(const std::string& name) { playBackgroundMusic(name, true); }
    void playBackgroundMusic() { playBackgroundMusic("bgm01.mp3", true); }
    void playLoadingMusic();  // once, not remembered

    // Plays at once when effects are on; the effect id, or 0 when effects are off.
    unsigned int playSound(const std::string& name, bool loop);
    unsigned int playSound(const std::string& name) { return playSound(name, false); }
    unsigned int playSound1(const std::string& path);  // the path as given, without "sounds/"
    void stopSoundPlayer(unsigned int id);
    void stopAllEffect();

    // The usual way to play an effect: queued, played by the per-frame update.
    void addSoundToList(const std::string& name);
    void playSoundWithDelay(const std::string& name, float seconds);

    void preLoadGameEffect(const std::string& name);
    void unloadGameEffect(const std::string& name);
    void releaseAllLoadEffect();
    void setBgMusicVolume(float volume);
    void setEffectsVolume(float volume);
    static float getMusicDuration() { return 108.0f; }
    void playBallDisSoundEffect(int n, int m);

    void update(float dt);

    // Inspection for tests and diagnostics.
    const std::vector<std::string>& soundQueue() const { return soundQueue_; }
    std::size_t delayedSoundCount() const;

private:
    AudioManager();
    ~AudioManager() override;

    std::string musicName_;
    float musicVolume_ = 0.4f;
    float effectVolume_ = 0.8f;
    bool musicOn_ = true;
    bool effectsOn_ = true;
    std::vector<std::string> soundQueue_;
    std::map<std::string, std::vector<float>> delayedSounds_;
};
