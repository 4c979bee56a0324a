/*
 * Serialises a movie description into the bytes of one file version, and encodes pictures, zips or
 * saves byte vectors. writeAni appends to a single vector through a little-endian writer: header,
 * event table, clips, then from version 2 the embedded files and the texture. The version decides
 * the header, the quad layout and the marker fields, so it is handed down to the clips and quads.
 * Where the parts start is noted in the caller's Layout on the way.
 */
#include "content/ani/AniWriter.h"

#include <stb_image_write.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ani {
namespace {

constexpr int kImplicitFrameRate = 24;
constexpr int kFirstMarkerVersion = 2;

// Appends to a vector it only refers to, so the vector must outlive it. Numbers are shifted out
// lowest byte first, which gives the same file on a host of either byte order.
class Bytes {
public:
    explicit Bytes(std::vector<std::uint8_t>& out) : out_(out) {}
    // Keeps the low 16 bits only: 258 becomes the bytes 2, 1.
    void u16(unsigned value) {
        out_.push_back(static_cast<std::uint8_t>(value & 0xff));
        out_.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    }
    void i32(std::int32_t value) {
        auto u = static_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i)
            out_.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xff));
    }
    void f32(float value) {
        std::int32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        i32(bits);
    }
    void raw(const void* bytes, std::size_t n) {
        auto* p = static_cast<const std::uint8_t*>(bytes);
        out_.insert(out_.end(), p, p + n);
    }
    void string(const std::string& text) {
        u16(static_cast<unsigned>(text.size()));
        raw(text.data(), text.size());
    }
    void colour(const Colour& c) { raw(c.data(), c.size()); }
    void block(const EmbeddedFile& file) {
        string(file.name);
        i32(static_cast<std::int32_t>(file.bytes.size()));
        raw(file.bytes.data(), file.bytes.size());
    }
    std::size_t size() const { return out_.size(); }

private:
    std::vector<std::uint8_t>& out_;
};

// Coordinates outside 0 to 1 are clamped, so nothing wraps round in 16 bits; 0.5 gives 32767.5,
// rounded to 32768.
unsigned texCoord(float value) {
    return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 65535.0));
}

void writeQuad(Bytes& out, const Quad& quad, int version) {
    if (version == 0) {
        for (const Vertex& v : quad.v) {
            out.f32(v.x);
            out.f32(v.y);
            out.f32(v.z);
            out.colour(v.mcolor);
            out.colour(v.acolor);
            out.f32(v.u);
            out.f32(v.v);
        }
        return;
    }
    // The compact form takes 8 bytes of colour and 12 per vertex, 56 in all; z and the colours of
    // vertices 1 to 3 are not stored.
    out.colour(quad.v[0].mcolor);
    out.colour(quad.v[0].acolor);
    for (const Vertex& v : quad.v) {
        out.f32(v.x);
        out.f32(v.y);
        out.u16(texCoord(v.u));
        out.u16(texCoord(v.v));
    }
}

void writeClip(Bytes& out, const Clip& clip, int version) {
    out.string(clip.name);
    out.u16(static_cast<unsigned>(clip.references.size()));
    for (const Reference& reference : clip.references) {
        out.u16(reference.frame);
        out.u16(reference.event);
        if (version >= kFirstMarkerVersion) {
            for (float corner : reference.corners)
                out.f32(corner);
        }
    }
    out.u16(static_cast<unsigned>(clip.frames.size()));
    // Each entry is the index of the frame's first quad, counted in quads, not bytes. Frames of 2,
    // 1 and 3 quads give 0, 2, 3 and the closing total 6, so a frame's length is the difference of
    // two neighbouring entries.
    unsigned offset = 0;
    for (const auto& frame : clip.frames) {
        out.u16(offset);
        offset += static_cast<unsigned>(frame.size());
    }
    out.u16(offset);
    for (const auto& frame : clip.frames) {
        for (const Quad& quad : frame)
            writeQuad(out, quad, version);
    }
}

void appendToVector(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    auto* p = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

bool addEntry(zip_t* archive, const char* name, const std::vector<std::uint8_t>& bytes) {
    // The last argument 0 leaves the buffer with the caller. libzip reads it only when the archive
    // is closed, so the vector must stay alive and unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    if (!source)
        return false;
    // A successful add hands the source to the archive; after a failed one it still belongs to
    // this function and has to be freed here.
    if (zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return false;
    }
    return true;
}

}  // namespace

Quad Quad::rect(float x, float y, float w, float h, float u0, float v0, float u1, float v1, Colour mcolor,
                Colour acolor) {
    // Vertex order: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right (0 and 3 opposite); texture
    // rows run top to bottom, so the top edge shows v0.
    Quad quad;
    quad.v[0] = {x, y + h, 0, mcolor, acolor, u0, v0};
    quad.v[1] = {x + w, y + h, 0, mcolor, acolor, u1, v0};
    quad.v[2] = {x, y, 0, mcolor, acolor, u0, v1};
    quad.v[3] = {x + w, y, 0, mcolor, acolor, u1, v1};
    return quad;
}

std::vector<std::uint8_t> writeAni(const Movie& movie) {
    Layout layout;
    return writeAni(movie, layout);
}

std::vector<std::uint8_t> writeAni(const Movie& movie, Layout& layout) {
    std::vector<std::uint8_t> bytes;
    Bytes out(bytes);
    if (movie.version == 0 && movie.implicitFrameRate) {
        out.u16(kImplicitFrameRate);
    } else {
        out.u16(static_cast<unsigned>(movie.version));
        out.u16(static_cast<unsigned>(movie.frameRate));
    }
    bool markers = movie.version >= kFirstMarkerVersion;
    layout.eventTable = out.size();
    out.u16(static_cast<unsigned>(movie.events.size()));
    for (const Event& event : movie.events) {
        out.string(event.name);
        out.u16(static_cast<unsigned>(event.data.size()));
        out.raw(event.data.data(), event.data.size());
        if (markers) {
            out.u16(event.markerWidth);
            out.u16(event.markerHeight);
        }
    }
    out.u16(static_cast<unsigned>(movie.clips.size()));
    layout.clips.clear();
    for (const Clip& clip : movie.clips) {
        layout.clips.push_back(out.size());
        writeClip(out, clip, movie.version);
    }
    // Older versions end here, so the two later offsets keep the values the caller passed in.
    if (!markers)
        return bytes;
    layout.embeddedFiles = out.size();
    out.u16(static_cast<unsigned>(movie.files.size()));
    for (const EmbeddedFile& file : movie.files)
        out.block(file);
    layout.texture = out.size();
    out.u16(movie.texture ? 1 : 0);
    if (movie.texture)
        out.block(*movie.texture);
    return bytes;
}

std::vector<std::uint8_t> encodePng(int width, int height, const std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> png;
    // Pixels beyond width x height are ignored, too few give an empty result. The cast comes first
    // so that the product is computed in size_t.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4)
        return png;
    stbi_write_png_to_func(appendToVector, &png, width, height, 4, rgba.data(), width * 4);
    return png;
}

bool writeZip(const std::string& path, const std::vector<std::uint8_t>& texturePng,
              const std::vector<std::uint8_t>& animation, std::string* error) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        if (error)
            *error = "cannot create " + path;
        return false;
    }
    if (!addEntry(archive, "texture.png", texturePng) || !addEntry(archive, "animation.ani", animation)) {
        if (error)
            *error = zip_strerror(archive);
        // The message belongs to the archive, so it is copied before the discard frees it.
        zip_discard(archive);
        return false;
    }
    if (zip_close(archive) < 0) {
        if (error)
            *error = zip_strerror(archive);
        // A failed close leaves the archive open, so it still has to be discarded.
        zip_discard(archive);
        return false;
    }
    return true;
}

bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The file is closed even after a short write, and the close counts too, since buffered bytes
    // may reach the disk only then.
    return std::fclose(file) == 0 && ok;
}

}  // namespace ani
