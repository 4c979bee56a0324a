/*
 * Takes the place of a graphics device and turns drawing into something a test can read. State,
 * blending, texture and quad calls are added as text to one list in the order they arrive, while
 * creating objects and setting the world matrix leave no entry. Vertex bytes stay in ordinary
 * memory, and the buffer drawn last is remembered so that its vertices can be examined. Results
 * follow one pattern: 0 for success, -1 for refusal.
 */
#pragma once

#include <string>
#include <vector>

#include "particles/PyroGraphics.h"

namespace particletest {

// A device without GL that records what the library asks of it; its buffers keep their bytes.
class RecordingDevice : public PyroParticles::PyroGraphics::IDevice {
public:
    class Buffer : public PyroParticles::PyroGraphics::IVertexBuffer2 {
    public:
        explicit Buffer(std::size_t bytes) : memory(bytes) {}
        // Refuses a range that leaves the buffer and then copies nothing: with 100 bytes, offset
        // 90 and size 10 fits, size 11 does not.
        int CopyBufferSubData(const void* source, int offset, int size, unsigned) override {
            if (offset < 0 || size < 0 || static_cast<std::size_t>(offset + size) > memory.size())
                return -1;
            std::copy_n(static_cast<const unsigned char*>(source), size, memory.begin() + offset);
            return 0;
        }
        std::vector<unsigned char> memory;
    };
    class Texture : public PyroParticles::PyroGraphics::ITexture {
    public:
        int width = 0, height = 0;
    };

    int SetRenderState(int state, int value) override {
        calls.push_back("state " + std::to_string(state) + " " + std::to_string(value));
        return 0;
    }
    int SetBlendFunc(int source, int destination) override {
        calls.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
        return 0;
    }
    int CreateVertexBuffer2(PyroParticles::PyroGraphics::IVertexBuffer2** out, int count, int size, unsigned,
                            unsigned) override {
        *out = new Buffer(static_cast<std::size_t>(count) * size);
        return 0;
    }
    // Always refuses, so whatever draws on this device has to do without an index buffer of its
    // own.
    int CreateIndexBuffer(PyroParticles::PyroGraphics::IIndexBuffer** out, int, int, unsigned) override {
        *out = nullptr;
        return -1;
    }
    // Only the size of the bitmap is kept, not its pixels. A refusal also sets the output to null.
    int CreateTexture(PyroParticles::PyroGraphics::ITexture** out,
                      const PyroParticles::PyroGraphics::CBitmap* bitmap, unsigned) override {
        if (refuseTextures) {
            *out = nullptr;
            return -1;
        }
        auto* texture = new Texture();
        texture->width = bitmap->width;
        texture->height = bitmap->height;
        textures.push_back(texture);
        *out = texture;
        return 0;
    }
    // Wraps the caller's pixels without copying them here, so they have to stay alive as long as
    // the bitmap is read.
    int CreateBitmap(PyroParticles::PyroGraphics::CBitmap** out, const void* pixels, int w, int h,
                     int format) override {
        *out = new PyroParticles::PyroGraphics::CBitmap{pixels, w, h, format};
        return 0;
    }
    int SetWorldMatrix(const float*) override { return 0; }
    int SetTexture(int stage, PyroParticles::PyroGraphics::ITexture* texture) override {
        calls.push_back("texture " + std::to_string(stage) + (texture ? " set" : " none"));
        return 0;
    }
    int RenderQuads2(PyroParticles::PyroGraphics::IVertexBuffer2* buffer, int first, int count,
                     unsigned) override {
        calls.push_back("quads " + std::to_string(first) + " " + std::to_string(count));
        // The cast holds because the vertex buffers of this device are made as Buffer in
        // CreateVertexBuffer2.
        last = static_cast<Buffer*>(buffer);
        quadsDrawn += count;
        return 0;
    }
    bool IsRGBA() const override { return true; }

    std::vector<std::string> calls;
    std::vector<Texture*> textures;  // made, not owned
    // Not owned: usable only while the buffer it points to exists, so a test reads it before the
    // library is taken down.
    Buffer* last = nullptr;
    int quadsDrawn = 0;
    // Acts on textures created from then on; those already made are unaffected.
    bool refuseTextures = false;
};

}  // namespace particletest
