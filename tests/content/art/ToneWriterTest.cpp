#include "content/art/ToneWriter.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/audio/SdlMixerAudioEngine.h"

namespace {

class ToneWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tones-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        if (!audio_.isAvailable())
            GTEST_SKIP() << "no audio device (SDL_AUDIODRIVER=dummy is set by the test presets)";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // The pitch of a decoded effect, from the zero crossings of its first channel.
    static double pitchOf(const std::string& path) {
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk)
            return 0;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t frames = chunk->alen / 2 / static_cast<std::size_t>(channels);
        int crossings = 0;
        for (std::size_t i = 1; i < frames; ++i) {
            const std::int16_t a = samples[(i - 1) * channels], b = samples[i * channels];
            crossings += (a < 0) != (b < 0) ? 1 : 0;
        }
        Mix_FreeChunk(chunk);
        return crossings / 2.0 / (static_cast<double>(frames) / rate);
    }

    std::filesystem::path dir_;
    engine::SdlMixerAudioEngine audio_;
};

// The engine plays a ".mp3" name as music only when it holds MPEG audio, and as an effect when SDL_mixer
// recognises MPEG by its ID3 tag: the layer I tones must pass both, at the pitch asked for (the odd
// subbands mirror their frequencies, so both parities are in the table).
TEST_F(ToneWriterTest, TonesPlayAsEffectsAndMusicAtTheirPitch) {
    struct Case {
        const char* name;
        double frequency;
    };
    for (Case c : {Case{"low.wav", 440}, Case{"a.mp3", 440}, Case{"b.mp3", 1000}, Case{"c.mp3", 2600},
                   Case{"d.mp3", 5000}}) {
        const std::string path = write(c.name, art::ToneWriter::forFile(c.name, c.frequency, 0.5));
        EXPECT_NE(audio_.playEffect(path, false), 0u) << c.name;
        EXPECT_NEAR(pitchOf(path), c.frequency, c.frequency * 0.05) << c.name;
        if (std::string(c.name).ends_with(".mp3")) {
            audio_.playBackgroundMusic(path, true);
            EXPECT_TRUE(audio_.isBackgroundMusicPlaying()) << c.name;
            audio_.stopBackgroundMusic();
        }
    }
    audio_.stopAllEffects();
}

}  // namespace
