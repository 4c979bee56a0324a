#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace art {

// Short sine tones with a soft attack and a fading tail, as sound files the engine's SDL_mixer back end
// plays.
//
// ".wav": RIFF PCM, 16-bit mono at 22050 Hz.
// ".mp3": SDL_mixer picks the music decoder by the extension (a ".mp3" piece of music must really be
// MPEG audio) and recognises a sound effect as MPEG by an ID3 tag or a layer III frame header. So the
// tone is written as MPEG-1 layer I (mono, 48 kHz, 128 kbit/s), which needs no psychoacoustic model,
// behind a small ID3v2.3 tag: the same file then loads as music and as an effect.
class ToneWriter {
public:
    static constexpr int kWavRate = 22050;
    static constexpr int kMpegRate = 48000;

    static std::vector<std::uint8_t> wav(double frequency, double seconds);
    static std::vector<std::uint8_t> mpeg(double frequency, double seconds, const std::string& title);
    // By the file name's extension (".wav" or ".mp3"); empty for any other.
    static std::vector<std::uint8_t> forFile(const std::string& name, double frequency, double seconds);

    // The tone's loudness (0 to 1) at time t: 10 ms of attack, then a fall to silence at the end.
    static double envelope(double t, double seconds);
};

}  // namespace art
