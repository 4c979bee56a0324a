/*
 * Checks the audio engine that writes down the calls it gets as lines of text and keeps the state
 * a caller can ask back. One test compares the whole log, one follows the music and volume state,
 * and one installs the engine as the shared AudioEngine instance and reads its log through a
 * pointer kept aside.
 */
#include "engine/audio/RecordingAudioEngine.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

TEST(RecordingAudioEngineTest, RecordsEveryCallInOrder) {
    RecordingAudioEngine audio;
    audio.setBackgroundMusicVolume(0.4f);
    audio.setEffectsVolume(1.5f);  // clamped
    audio.playBackgroundMusic("sounds/bgm01.mp3", true);
    unsigned tap = audio.playEffect("sounds/Menu_Tap.wav", false);
    unsigned loop = audio.playEffect("sounds/mill.wav", true);
    audio.stopEffect(loop);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.preloadEffect("sounds/a.wav");
    audio.unloadEffect("sounds/a.wav");
    audio.pauseBackgroundMusic();
    audio.resumeBackgroundMusic();
    audio.stopAllEffects();
    audio.stopBackgroundMusic();

    // Effect ids count up from 1, and the log repeats them, so "stopEffect 2" below can be matched
    // to the looping sound.
    EXPECT_EQ(tap, 1u);
    EXPECT_EQ(loop, 2u);
    EXPECT_THAT(
        audio.calls(),
        ElementsAre("setBackgroundMusicVolume 0.40", "setEffectsVolume 1.00",
                    "playBackgroundMusic sounds/bgm01.mp3 loop", "playEffect sounds/Menu_Tap.wav once -> 1",
                    "playEffect sounds/mill.wav loop -> 2", "stopEffect 2", "pauseAllEffects",
                    "resumeAllEffects", "preloadEffect sounds/a.wav", "unloadEffect sounds/a.wav",
                    "pauseBackgroundMusic", "resumeBackgroundMusic", "stopAllEffects",
                    "stopBackgroundMusic"));
    audio.clearCalls();
    EXPECT_TRUE(audio.calls().empty());
}

// Pause keeps the track, so resume plays it again; stop drops it, so a later resume has no effect.
// A volume below the range reads back as 0.
TEST(RecordingAudioEngineTest, KeepsTheStateCallersAskFor) {
    RecordingAudioEngine audio;
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("m.mp3", false);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    audio.resumeBackgroundMusic();  // nothing to resume
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());

    audio.setEffectsVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.getEffectsVolume(), 0.0f);
    audio.setBackgroundMusicVolume(0.25f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.25f);
}

TEST(AudioEngineTest, TheChosenEngineServesUntilEnd) {
    auto recording = std::make_unique<RecordingAudioEngine>();
    // Taken before the move, since setInstance receives the ownership; the pointer is used only
    // while the engine is installed, before end().
    auto* chosen = recording.get();
    AudioEngine::setInstance(std::move(recording));
    EXPECT_EQ(AudioEngine::getInstance(), chosen);
    AudioEngine::getInstance()->playEffect("x.wav", false);
    EXPECT_THAT(chosen->calls(), ElementsAre("playEffect x.wav once -> 1"));
    AudioEngine::end();
}

}  // namespace
}  // namespace engine
