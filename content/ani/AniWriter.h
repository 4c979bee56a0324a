#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Writes movie-clip files (.ani) of every version, and their zip package, for the tests and the sample
// content. The description is plain data; writeAni lays it out byte for byte.
namespace ani {

using Colour = std::array<std::uint8_t, 4>;  // red, green, blue, alpha

constexpr Colour kWhite = {255, 255, 255, 255};
constexpr Colour kNoColour = {0, 0, 0, 0};

struct Vertex {
    float x = 0, y = 0, z = 0;
    Colour mcolor = kWhite;     // multiplies the texture
    Colour acolor = kNoColour;  // is added after
    float u = 0, v = 0;
};

struct Quad {
    std::array<Vertex, 4> v;  // vertex 0 and vertex 3 are opposite corners

    // An axis-aligned rectangle from (x, y) to (x + w, y + h) showing the texture rectangle
    // (u0, v0)-(u1, v1).
    static Quad rect(float x, float y, float w, float h, float u0 = 0, float v0 = 0, float u1 = 1,
                     float v1 = 1, Colour mcolor = kWhite, Colour acolor = kNoColour);
};

struct Event {
    std::string name;  // prefix with "EVENT_CONTINUE:" for a continuing event
    std::string data;
    std::uint16_t markerWidth = 0;  // written by version 2 and higher
    std::uint16_t markerHeight = 0;
};

struct Reference {
    std::uint16_t frame = 0;
    std::uint16_t event = 0;
    std::array<float, 8> corners{};  // P0 to P3, written by version 2 and higher
};

struct Clip {
    std::string name;
    std::vector<Reference> references;
    std::vector<std::vector<Quad>> frames;
};

struct EmbeddedFile {
    std::string name;
    std::vector<std::uint8_t> bytes;
};

struct Movie {
    int version = 2;
    // Version 0 only: write the single header value 24 (a version-0 file at 24 frames per second)
    // instead of the version followed by the frame rate.
    bool implicitFrameRate = false;
    int frameRate = 30;
    std::vector<Event> events;
    std::vector<Clip> clips;
    std::vector<EmbeddedFile> files;      // version 2 and higher
    std::optional<EmbeddedFile> texture;  // version 2 and higher; absent writes "no texture"
};

// The bytes of the file. Version 0 writes full 112-byte quads; version 1 and higher compact quads
// (one colour pair per quad, taken from vertex 0, texture coordinates as sixteenths of 65535).
std::vector<std::uint8_t> writeAni(const Movie& movie);

// Offsets of the parts of a written file, for tests that damage one field on purpose.
struct Layout {
    std::size_t eventTable = 0;
    std::vector<std::size_t> clips;  // start of each clip record
    std::size_t embeddedFiles = 0;   // version 2 and higher
    std::size_t texture = 0;         // version 2 and higher
};
std::vector<std::uint8_t> writeAni(const Movie& movie, Layout& layout);

// A PNG of w x h RGBA pixels (rows top to bottom).
std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba);

// The zip package of a clip: "texture.png" and "animation.ani". Returns false with a reason.
bool writeZip(const std::string& path, const std::vector<std::uint8_t>& texturePng,
              const std::vector<std::uint8_t>& animation, std::string* error = nullptr);

// Writes bytes to a file; false when it cannot.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace ani
