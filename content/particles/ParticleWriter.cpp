/*
 * Serialises emitters into one byte vector: an eight-byte header, then the emitter records back to
 * back. Out appends to that vector, so its size is at once the write position and the offset noted
 * in the Layout. Numbers go out low byte first whatever the host's byte order.
 */
#include "content/particles/ParticleWriter.h"

#include <cstring>

namespace ppf {

namespace {

class Out {
public:
    explicit Out(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    void u8(unsigned v) { bytes_.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            u8((v >> (8 * i)) & 0xff);
    }
    // Copies the bit pattern, since reading it through a cast pointer would break the aliasing
    // rules; 1.0f is 0x3F800000 and goes out as 00 00 80 3F.
    void f32(float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    void raw(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes_.insert(bytes_.end(), b, b + n);
    }

private:
    std::vector<std::uint8_t>& bytes_;
};

}  // namespace

std::vector<std::uint8_t> writePyroFile(const std::vector<PyroParticles::EmitterDef>& emitters,
                                        Layout& layout) {
    std::vector<std::uint8_t> bytes;
    Out out(bytes);
    out.raw(PyroParticles::PyroFileLimits::kMagic, 4);
    out.u16(PyroParticles::PyroFileLimits::kVersion);
    out.u16(static_cast<unsigned>(emitters.size()));
    layout.emitters.clear();
    for (const PyroParticles::EmitterDef& e : emitters) {
        // Noted before the name length is written. The first is 8; with a six-letter name and no
        // PNG that record takes 68 bytes, so the next starts at 76.
        layout.emitters.push_back(bytes.size());
        out.u16(static_cast<unsigned>(e.name.size()));
        out.raw(e.name.data(), e.name.size());
        out.f32(e.rate);
        out.f32(e.duration);
        out.u16(static_cast<unsigned>(e.burst));
        for (float v : {e.lifeMin, e.lifeMax, e.speedMin, e.speedMax, e.direction, e.spread, e.gravityX,
                        e.gravityY, e.sizeStart, e.sizeEnd}) {
            out.f32(v);
        }
        out.raw(e.colourStart.data(), 4);
        out.raw(e.colourEnd.data(), 4);
        out.u8(static_cast<unsigned>(e.blend));
        out.u8(static_cast<unsigned>(e.texture));
        // Only this kind is followed by a length and picture bytes; otherwise the record ends at
        // the kind byte.
        if (e.texture == PyroParticles::TextureKind::Png) {
            out.u32(static_cast<std::uint32_t>(e.png.size()));
            out.raw(e.png.data(), e.png.size());
        }
    }
    return bytes;
}

std::vector<std::uint8_t> writePyroFile(const std::vector<PyroParticles::EmitterDef>& emitters) {
    Layout layout;
    return writePyroFile(emitters, layout);
}

}  // namespace ppf
