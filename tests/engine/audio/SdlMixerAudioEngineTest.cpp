/*
 * Plays real files through the SDL mixer engine. The fixture writes a one second tone into a
 * scratch folder, and each test makes its own engine after that. One test takes the tone through
 * the effect and music calls, the other offers paths that hold no playable sound and expects
 * silence instead of a failure.
 */
#include "engine/audio/SdlMixerAudioEngine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

// A short 16-bit mono PCM tone, written as a RIFF/WAVE file.
void writeTone(const std::filesystem::path& path, int samples) {
    const std::uint32_t rate = 22050;
    // Two bytes a sample: 22050 samples make 44100 bytes.
    const std::uint32_t dataSize = static_cast<std::uint32_t>(samples) * 2;
    std::ofstream out(path, std::ios::binary);
    // WAVE numbers are little-endian, so the bytes are put out lowest first whatever the order of
    // the host.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xff));
        out.put(static_cast<char>(v >> 8));
    };
    out.write("RIFF", 4);
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of the
    // data header, then the samples. For the tone that is 44136.
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    // Bytes per second, then bytes per sample frame and bits per sample; the three must agree with
    // the mono 16-bit format above.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    for (int i = 0; i < samples; ++i) {
        // Through int16_t first: converting a negative double straight to an unsigned type is
        // undefined, while int16_t to uint16_t keeps the bit pattern.
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(i * 0.05))));
    }
}

class SdlMixerAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dummy driver needs no sound device. The last 0 leaves a driver already chosen in the
        // environment as it is.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        folder = scratch.path();
        tone = (folder / "tone.wav").string();
        writeTone(tone, 22050);
    }

    testsupport::ScratchFolder scratch;
    std::filesystem::path folder;
    std::string tone;
};

TEST_F(SdlMixerAudioEngineTest, PlaysAGeneratedWaveAsEffectAndMusic) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isAvailable());

    audio.setEffectsVolume(0.8f);
    audio.preloadEffect(tone);
    unsigned first = audio.playEffect(tone, false);
    unsigned looped = audio.playEffect(tone, true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(looped, 0u);
    EXPECT_NE(first, looped);
    audio.stopEffect(looped);
    audio.stopEffect(12345);  // unknown ids are ignored
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    audio.unloadEffect(tone);                      // stops what still plays it
    EXPECT_NE(audio.playEffect(tone, false), 0u);  // loads again
    audio.stopAllEffects();

    audio.setBackgroundMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(audio.getBackgroundMusicVolume(), 0.4f);
    audio.playBackgroundMusic(tone, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlMixerAudioEngineTest, MissingOrDamagedFilesPlayNothing) {
    SdlMixerAudioEngine audio;
    ASSERT_TRUE(audio.isAvailable());
    std::ofstream(folder / "junk.wav") << "RIFF but not really";
    // A pipe at a sound's name is refused before the mixer, which would wait on it for a writer.
    ASSERT_EQ(::mkfifo((folder / "pipe.wav").c_str(), 0644), 0);
    std::ofstream(folder / "empty.wav").close();
    // No file, a broken header, a pipe, an empty file and a folder: an effect answers id 0, the
    // value for nothing played, and music does not count as playing.
    for (const std::string& path :
         {(folder / "absent.wav").string(), (folder / "junk.wav").string(), (folder / "pipe.wav").string(),
          (folder / "empty.wav").string(), folder.string()}) {
        EXPECT_EQ(audio.playEffect(path, false), 0u) << path;
        audio.playBackgroundMusic(path, true);
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << path;
    }
}

}  // namespace
}  // namespace engine
