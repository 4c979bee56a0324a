/*
 * Checks when the audio manager really plays a sound, judged by the calls that the fixture's audio
 * object records. Effects are queued or delayed and come out only as frames are stepped, at 30
 * frames a second, so the tests decide exactly how much time passes. The switches for effects and
 * music are kept as "1" and "0" in the user defaults and decide whether a request reaches the
 * audio object. Recorded calls pile up until cleared, so a test clears them just before the part
 * it examines.
 */
#include "platform/AudioManager.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/UserDefault.h"
#include "tests/app/ShellFixture.h"

namespace {

class AudioManagerTest : public ShellFixture {
protected:
    void SetUp() override { ShellFixture::SetUp(); }

    AudioManager* sound() { return AudioManager::getInstance(); }

    // The effect plays recorded since the last clear, by path.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> played;
        for (const std::string& call : audio_->calls()) {
            // The path starts after the 11 characters of "playEffect " and ends at the next space,
            // so a path must not contain one. If no space follows, the length runs past the end
            // and substr takes the rest.
            if (call.rfind("playEffect ", 0) == 0)
                played.push_back(call.substr(11, call.find(' ', 11) - 11));
        }
        return played;
    }

    static std::string defaultsText(const char* key) {
        return engine::UserDefault::getInstance()->getStringForKey(key, "unset");
    }
};

// The list works as a stack: the last sound added goes first. The final three frames play only the
// one sound left, so an empty list is simply passed over.
TEST_F(AudioManagerTest, QueuedEffectsPlayOnePerFrameNewestFirst) {
    sound()->addSoundToList("a.wav");
    sound()->addSoundToList("b.wav");
    sound()->addSoundToList("c.wav");
    audio_->clearCalls();
    stepFrames(1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"sounds/c.wav"}));
    stepFrames(1);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"sounds/c.wav", "sounds/b.wav"}));
    stepFrames(3);
    EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{"sounds/c.wav", "sounds/b.wav", "sounds/a.wav"}));
    EXPECT_TRUE(sound()->soundQueue().empty());
}

// Each delay is checked from both sides, 0.5 s at frames 14 and 16 and 1.0 s at frames 29 and 31.
// Asking for the same file twice makes two entries, which are not merged.
TEST_F(AudioManagerTest, DelayedSoundsPlayWhenTheirDelayRunsOut) {
    sound()->playSoundWithDelay("Animal_cows.mp3", 0.5f);
    sound()->playSoundWithDelay("Animal_cows.mp3", 1.0f);
    EXPECT_EQ(sound()->delayedSoundCount(), 2u);
    audio_->clearCalls();
    stepFrames(14);  // 0.467 s
    EXPECT_TRUE(effectsPlayed().empty());
    stepFrames(2);  // 0.533 s
    EXPECT_EQ(effectsPlayed().size(), 1u);
    stepFrames(13);  // 0.967 s
    EXPECT_EQ(effectsPlayed().size(), 1u);
    stepFrames(2);
    EXPECT_EQ(effectsPlayed(),
              (std::vector<std::string>{"sounds/Animal_cows.mp3", "sounds/Animal_cows.mp3"}));
    EXPECT_EQ(sound()->delayedSoundCount(), 0u);
}

TEST_F(AudioManagerTest, SwitchesPersistAndGateSound) {
    EXPECT_TRUE(sound()->isAllowMusic());  // unset counts as on and is written back
    EXPECT_EQ(defaultsText("SoundEffectFX"), "1");
    EXPECT_EQ(defaultsText("Music"), "1");

    sound()->setAllowSoundEffect(false);
    EXPECT_EQ(defaultsText("SoundEffectFX"), "0");
    // An id of 0 means that nothing was started.
    EXPECT_EQ(sound()->playSound("tap.wav"), 0u);
    sound()->addSoundToList("Menu_Tap.wav");
    // The queue must empty even with effects off; otherwise the sounds gathered in silence would
    // all come out once the switch is on again.
    audio_->clearCalls();
    stepFrames(1);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_TRUE(sound()->soundQueue().empty());  // consumed without sound
    sound()->setAllowSoundEffect(true);
    EXPECT_NE(sound()->playSound("tap.wav"), 0u);

    // The stored switches survive a new user-defaults instance (written to the file).
    sound()->setAllowMusic(false);
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(defaultsText("Music"), "0");
    EXPECT_EQ(defaultsText("SoundEffectFX"), "1");
}

TEST_F(AudioManagerTest, MusicStoredOffPlaysNothingUntilSwitchedOn) {
    // Writes the stored text behind the manager's back, so initSound is needed to make it read the
    // switch again.
    engine::UserDefault::getInstance()->setStringForKey("Music", "0");
    sound()->initSound();
    audio_->clearCalls();
    sound()->playBackgroundMusic();
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
    // Switching on starts the music by itself: the earlier request was dropped, and no second one
    // is made here.
    sound()->setAllowMusic(true);
    ASSERT_FALSE(audio_->calls().empty());
    EXPECT_NE(std::find(audio_->calls().begin(), audio_->calls().end(),
                        "playBackgroundMusic sounds/bgm01.mp3 loop"),
              audio_->calls().end());
    EXPECT_TRUE(audio_->isBackgroundMusicPlaying());
    sound()->setAllowMusic(false);
    EXPECT_FALSE(audio_->isBackgroundMusicPlaying());
}

// Destroy resets the manager rather than deleting it, so pointers taken before stay valid. It
// empties both the queue and the delayed sounds, and stops effects that are already playing.
TEST_F(AudioManagerTest, DestroyClearsTheQueueButKeepsTheManager) {
    AudioManager* before = sound();
    before->addSoundToList("a.wav");
    before->playSoundWithDelay("b.wav", 3);
    AudioManager::Destroy();
    EXPECT_EQ(sound(), before);
    EXPECT_TRUE(before->soundQueue().empty());
    EXPECT_EQ(before->delayedSoundCount(), 0u);
    EXPECT_EQ(audio_->calls().back(), "stopAllEffects");
}

}  // namespace
