/*
 * Turns the bytes of a particle file into emitter descriptions, refusing the whole file at the
 * first thing out of place. One cursor walks the bytes in order: magic, version and count, then
 * each emitter's name, emission, motion and look. Fields carry no tags, so the order of the reads
 * is the layout itself. The caller's list is filled only once the last byte is accounted for, and
 * stays empty on failure.
 */
#include "particles/PyroFileFormat.h"

#include <cmath>
#include <cstring>
#include <set>

namespace PyroParticles {

namespace {

using Limits = PyroFileLimits;

// A bounds-checked little-endian cursor: a read past the end fails and leaves the cursor.
class Cursor {
public:
    Cursor(const std::uint8_t* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    bool u8(std::uint8_t& out) {
        if (left() < 1)
            return false;
        out = bytes_[at_++];
        return true;
    }
    bool u16(int& out) {
        if (left() < 2)
            return false;
        // Low byte first: the bytes 0x2C, 0x01 give 0x012C, which is 300.
        out = bytes_[at_] | (bytes_[at_ + 1] << 8);
        at_ += 2;
        return true;
    }
    bool u32(std::uint32_t& out) {
        if (left() < 4)
            return false;
        out = 0;
        for (int i = 3; i >= 0; --i)
            out = (out << 8) | bytes_[at_ + i];
        at_ += 4;
        return true;
    }
    bool f32(float& out) {
        std::uint32_t bits;
        if (!u32(bits))
            return false;
        std::memcpy(&out, &bits, sizeof out);
        return true;
    }
    bool raw(void* out, std::size_t n) {
        if (left() < n)
            return false;
        std::memcpy(out, bytes_ + at_, n);
        at_ += n;
        return true;
    }
    // Each read checks left() before it advances, so at_ never passes size_ and the unsigned
    // subtraction cannot wrap.
    std::size_t left() const { return size_ - at_; }

private:
    const std::uint8_t* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A float field within [low, high] (which also refuses NaN and the infinities).
bool ranged(Cursor& in, float& out, float low, float high) {
    // A refused value has already been written to out; the callers then give up the whole file, so
    // it goes no further.
    return in.f32(out) && std::isfinite(out) && out >= low && out <= high;
}

bool readName(Cursor& in, std::string& name, std::string& error) {
    int length = 0;
    if (!in.u16(length) || length == 0 || length > Limits::kMaxNameLength) {
        error = "emitter name length out of range";
        return false;
    }
    name.resize(static_cast<std::size_t>(length));
    if (!in.raw(name.data(), name.size())) {
        error = "emitter name past the end";
        return false;
    }
    // Names are handed out and looked up as C strings, so one with a zero byte inside would be cut
    // short and never found.
    if (name.find('\0') != std::string::npos) {
        error = "emitter name holds a zero byte";
        return false;
    }
    return true;
}

bool readEmission(Cursor& in, EmitterDef& e, std::string& error) {
    // The range for duration has to start at kEndless (-1), which would also let in values such as
    // -0.5; the extra test refuses negatives other than exactly -1.
    if (!ranged(in, e.rate, 0, Limits::kMaxRate) ||
        !ranged(in, e.duration, Limits::kEndless, Limits::kMaxDuration) ||
        (e.duration < 0 && e.duration != Limits::kEndless) || !in.u16(e.burst) ||
        e.burst > Limits::kMaxBurst) {
        error = "emission out of range";
        return false;
    }
    return true;
}

bool readMotion(Cursor& in, EmitterDef& e, std::string& error) {
    // ranged admits 0, but drawing divides a particle's age by its life, so lifeMin must be above
    // 0.
    bool ok = ranged(in, e.lifeMin, 0, Limits::kMaxLife) && ranged(in, e.lifeMax, 0, Limits::kMaxLife) &&
              e.lifeMin > 0 && e.lifeMin <= e.lifeMax;
    ok = ok && ranged(in, e.speedMin, 0, Limits::kMaxSpeed) && ranged(in, e.speedMax, 0, Limits::kMaxSpeed) &&
         e.speedMin <= e.speedMax;
    ok = ok && ranged(in, e.direction, -Limits::kMaxAngle, Limits::kMaxAngle) && ranged(in, e.spread, 0, 360);
    ok = ok && ranged(in, e.gravityX, -Limits::kMaxGravity, Limits::kMaxGravity) &&
         ranged(in, e.gravityY, -Limits::kMaxGravity, Limits::kMaxGravity);
    if (!ok)
        error = "life, speed, direction or gravity out of range";
    return ok;
}

bool readLook(Cursor& in, EmitterDef& e, std::string& error) {
    std::uint8_t blend = 0, texture = 0;
    bool ok = ranged(in, e.sizeStart, 0, Limits::kMaxSize) && ranged(in, e.sizeEnd, 0, Limits::kMaxSize) &&
              in.raw(e.colourStart.data(), 4) && in.raw(e.colourEnd.data(), 4) && in.u8(blend) &&
              in.u8(texture);
    // Checked before the casts below, so the enums hold only values they name.
    if (!ok || blend > 1 || texture > 1) {
        error = "size, colour, blend or texture out of range";
        return false;
    }
    e.blend = static_cast<Blend>(blend);
    e.texture = static_cast<TextureKind>(texture);
    if (e.texture != TextureKind::Png)
        return true;
    std::uint32_t length = 0;
    // Comparing with what is left before the resize keeps a false length from reserving memory for
    // bytes that are not there, and means the raw read below cannot run short.
    if (!in.u32(length) || length == 0 || length > Limits::kMaxPngBytes || length > in.left()) {
        error = "texture length out of range";
        return false;
    }
    e.png.resize(length);
    return in.raw(e.png.data(), length);
}

}  // namespace

bool readPyroFile(const std::uint8_t* bytes, std::size_t size, std::vector<EmitterDef>& emitters,
                  std::string& error) {
    emitters.clear();
    if (!bytes || size > Limits::kMaxFileBytes) {
        error = "no bytes, or too many";
        return false;
    }
    Cursor in(bytes, size);
    char magic[4];
    int version = 0, count = 0;
    if (!in.raw(magic, 4) || std::memcmp(magic, Limits::kMagic, 4) != 0) {
        error = "not a particle file";
        return false;
    }
    if (!in.u16(version) || version != Limits::kVersion) {
        error = "unknown version";
        return false;
    }
    if (!in.u16(count) || count == 0 || count > Limits::kMaxEmitters) {
        error = "emitter count out of range";
        return false;
    }
    std::vector<EmitterDef> read(static_cast<std::size_t>(count));
    std::set<std::string> names;
    for (EmitterDef& e : read) {
        if (!readName(in, e.name, error) || !readEmission(in, e, error) || !readMotion(in, e, error) ||
            !readLook(in, e, error)) {
            return false;
        }
        // FindEmitter returns the first match, so a second emitter of the same name could not be
        // reached by name.
        if (!names.insert(e.name).second) {
            error = "two emitters of one name";
            return false;
        }
    }
    if (in.left() != 0) {
        error = "bytes after the last emitter";
        return false;
    }
    emitters = std::move(read);
    return true;
}

}  // namespace PyroParticles
