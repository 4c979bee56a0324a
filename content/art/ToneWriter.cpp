#include "content/art/ToneWriter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

constexpr double kAttack = 0.01;
constexpr double kLoudness = 0.5;

void le16(std::vector<std::uint8_t>& out, unsigned v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xff));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
}

void le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    le16(out, v & 0xffff);
    le16(out, v >> 16);
}

void text(std::vector<std::uint8_t>& out, const char* s) {
    while (*s)
        out.push_back(static_cast<std::uint8_t>(*s++));
}

class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& frame) : frame_(frame) {}
    void put(std::uint32_t value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            if ((value >> i) & 1u)
                frame_[static_cast<std::size_t>(bit_ >> 3)] |= static_cast<std::uint8_t>(0x80 >> (bit_ & 7));
            ++bit_;
        }
    }

private:
    std::vector<std::uint8_t>& frame_;
    int bit_ = 0;
};

// MPEG-1 layer I: 384 samples per frame, 32 subbands of 12 samples each.
constexpr int kSubbands = 32;
constexpr int kSamplesPerBand = 12;
constexpr int kFrameBytes = 128;  // 12 x 128000 / 48000 slots of 4 bytes, no padding
constexpr int kSampleBits = 15;   // allocation code 14
constexpr int kSilentScale = 62;

double scaleFactor(int index) {
    return 2.0 * std::pow(2.0, -index / 3.0);
}

std::uint32_t quantise(double value) {
    // The inverse of the decoder's s = 2^nb / (2^nb - 1) x (f + 2^(1 - nb)), f the fraction with its
    // first bit inverted; the all-ones code is never written (it could read as a frame sync).
    const double levels = std::pow(2.0, kSampleBits);
    const double fraction = value * (levels - 1) / levels - std::pow(2.0, 1 - kSampleBits);
    const long half = 1L << (kSampleBits - 1);
    const long step = std::clamp(std::lround(fraction * half), -half, half - 2);
    return (static_cast<std::uint32_t>(step) & ((1u << kSampleBits) - 1)) ^ (1u << (kSampleBits - 1));
}

void id3Tag(std::vector<std::uint8_t>& out, const std::string& title) {
    std::string ascii;
    for (char c : title)
        ascii += (c >= 0x20 && c < 0x7f) ? c : '_';
    const std::uint32_t frameSize = static_cast<std::uint32_t>(ascii.size() + 1);
    const std::uint32_t tagSize = 10 + frameSize;
    text(out, "ID3");
    out.insert(out.end(), {3, 0, 0});
    for (int shift = 21; shift >= 0; shift -= 7)  // "synchsafe": seven bits per byte
        out.push_back(static_cast<std::uint8_t>((tagSize >> shift) & 0x7f));
    text(out, "TIT2");
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>((frameSize >> shift) & 0xff));
    out.insert(out.end(), {0, 0, 0});  // flags, then ISO-8859-1 text
    text(out, ascii.c_str());
}

}  // namespace

double ToneWriter::envelope(double t, double seconds) {
    if (t < 0 || t >= seconds || seconds <= 0)
        return 0;
    const double rise = std::min(1.0, t / kAttack);
    const double fall = 1.0 - t / seconds;
    return rise * fall * fall;
}

std::vector<std::uint8_t> ToneWriter::wav(double frequency, double seconds) {
    const std::uint32_t samples = static_cast<std::uint32_t>(std::max(0.0, seconds) * kWavRate);
    std::vector<std::uint8_t> out;
    text(out, "RIFF");
    le32(out, 36 + samples * 2);
    text(out, "WAVEfmt ");
    le32(out, 16);
    le16(out, 1);  // PCM
    le16(out, 1);  // mono
    le32(out, kWavRate);
    le32(out, kWavRate * 2);
    le16(out, 2);
    le16(out, 16);
    text(out, "data");
    le32(out, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) {
        const double t = static_cast<double>(i) / kWavRate;
        const double v = kLoudness * envelope(t, seconds) * std::sin(2 * std::numbers::pi * frequency * t);
        le16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(v * 32767))));
    }
    return out;
}

std::vector<std::uint8_t> ToneWriter::mpeg(double frequency, double seconds, const std::string& title) {
    // A tone of frequency f sits in subband k = f / 750 Hz. The subband signal runs at 1500 samples a
    // second; its frequency is f's distance from the band's lower edge, or from its upper edge in the
    // odd bands, whose spectrum the synthesis filter mirrors.
    constexpr double kBandWidth = kMpegRate / 64.0;
    constexpr double kSubbandRate = kMpegRate / 32.0;
    const double f = std::clamp(frequency, 20.0, kMpegRate / 2.0 - 1);
    const int band = std::min(kSubbands - 1, static_cast<int>(f / kBandWidth));
    double inBand = f - band * kBandWidth;
    if (band % 2)
        inBand = kBandWidth - inBand;

    std::vector<std::uint8_t> out;
    id3Tag(out, title);
    const int frames = static_cast<int>(std::ceil(std::max(0.0, seconds) * kMpegRate / 384.0));
    for (int frame = 0; frame < frames; ++frame) {
        double samples[kSamplesPerBand];
        double peak = 0;
        for (int s = 0; s < kSamplesPerBand; ++s) {
            const double n = frame * kSamplesPerBand + s;
            const double t = n / kSubbandRate;
            samples[s] =
                kLoudness * envelope(t, seconds) * std::cos(2 * std::numbers::pi * inBand * n / kSubbandRate);
            peak = std::max(peak, std::abs(samples[s]));
        }
        // The finest scale factor that still holds the frame's peak.
        int scale = kSilentScale;
        while (scale > 0 && scaleFactor(scale) < peak)
            --scale;
        const bool sounding = peak > 1e-6;

        std::vector<std::uint8_t> bytes(kFrameBytes, 0);
        BitWriter bits(bytes);
        bits.put(0xfff, 12);  // sync
        bits.put(1, 1);       // MPEG-1
        bits.put(3, 2);       // layer I
        bits.put(1, 1);       // no CRC
        bits.put(4, 4);       // 128 kbit/s
        bits.put(1, 2);       // 48 kHz
        bits.put(0, 2);       // no padding, private bit
        bits.put(3, 2);       // single channel
        bits.put(0, 6);       // mode extension, copyright, original, emphasis
        for (int sb = 0; sb < kSubbands; ++sb)
            bits.put(sounding && sb == band ? kSampleBits - 1 : 0, 4);
        if (sounding) {
            bits.put(static_cast<std::uint32_t>(scale), 6);
            for (double sample : samples)
                bits.put(quantise(sample / scaleFactor(scale)), kSampleBits);
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

std::vector<std::uint8_t> ToneWriter::forFile(const std::string& name, double frequency, double seconds) {
    auto endsWith = [&name](const char* suffix) {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(".wav"))
        return wav(frequency, seconds);
    if (endsWith(".mp3"))
        return mpeg(frequency, seconds, name);
    return {};
}

}  // namespace art
