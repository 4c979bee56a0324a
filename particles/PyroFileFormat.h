#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The particle file layout (README.md) as plain data, and its reader.
namespace PyroParticles {

enum class Blend : std::uint8_t { Normal = 0, Additive = 1 };
enum class TextureKind : std::uint8_t { Dot = 0, Png = 1 };

// One emitter as the file describes it.
struct EmitterDef {
    std::string name;
    float rate = 0;      // particles per second while emitting
    float duration = 0;  // seconds of emission; PyroFileLimits::kEndless: until emission is turned off
    int burst = 0;       // particles let out at once when the emitter begins
    float lifeMin = 1, lifeMax = 1;
    float speedMin = 0, speedMax = 0;
    float direction = 0;  // degrees, 0 along +x, 90 along +y (down)
    float spread = 0;     // degrees around the direction
    float gravityX = 0, gravityY = 0;
    float sizeStart = 8, sizeEnd = 8;
    std::array<std::uint8_t, 4> colourStart = {255, 255, 255, 255};
    std::array<std::uint8_t, 4> colourEnd = {255, 255, 255, 0};
    Blend blend = Blend::Normal;
    TextureKind texture = TextureKind::Dot;
    std::vector<std::uint8_t> png;  // TextureKind::Png
};

struct PyroFileLimits {
    static constexpr char kMagic[4] = {'P', 'P', 'F', 'X'};
    static constexpr int kVersion = 1;
    static constexpr int kMaxEmitters = 64;
    static constexpr int kMaxNameLength = 255;
    static constexpr float kMaxRate = 10000;
    static constexpr float kMaxDuration = 60;
    // A duration that emits at the rate for as long as the host lets the emitter emit.
    static constexpr float kEndless = -1;
    static constexpr int kMaxBurst = 16384;
    static constexpr float kMaxLife = 60;
    static constexpr float kMaxSpeed = 10000;
    static constexpr float kMaxAngle = 3600;
    static constexpr float kMaxGravity = 10000;
    static constexpr float kMaxSize = 1024;
    static constexpr std::uint32_t kMaxPngBytes = 1 << 20;
    static constexpr int kMaxTextureSide = 256;
    static constexpr std::size_t kMaxFileBytes = 8u << 20;
};

// Reads a whole file. False, with a reason, for anything that is not exactly a well-formed file.
bool readPyroFile(const std::uint8_t* bytes, std::size_t size, std::vector<EmitterDef>& emitters,
                  std::string& error);

}  // namespace PyroParticles
