/*
 * Carries second-generation buffer calls over to a device's first-generation ones.
 * CreateVertexBuffer2 wraps the buffer it obtains in an adaptor, which from then on owns it, and
 * RenderQuads2 unwraps that adaptor again before calling RenderQuads. A device that overrides
 * neither generation answers -1 to all four calls.
 */
#include "particles/PyroGraphics.h"

#include <cstring>

namespace PyroParticles::PyroGraphics {

namespace {

// A second-generation buffer over a first-generation one.
class VertexBufferAdaptor final : public IVertexBuffer2 {
public:
    explicit VertexBufferAdaptor(IVertexBuffer* buffer) : buffer_(buffer) {}
    ~VertexBufferAdaptor() override { delete buffer_; }
    int CopyBufferSubData(const void* source, int offset, int size, unsigned) override {
        // Subtracting offset from the buffer size avoids the overflow that offset + size could
        // meet. With a 100-byte buffer and offset 90, size 10 passes and 11 is refused.
        if (!source || offset < 0 || size < 0 || size > buffer_->GetSize() - offset)
            return -1;
        void* memory = buffer_->Lock();
        if (!memory)
            return -1;
        std::memcpy(static_cast<char*>(memory) + offset, source, static_cast<std::size_t>(size));
        return buffer_->Unlock();
    }
    IVertexBuffer* buffer() const { return buffer_; }

private:
    IVertexBuffer* buffer_;
};

}  // namespace

int IDevice::CreateVertexBuffer(IVertexBuffer**, int, int, unsigned, unsigned) {
    return -1;
}

int IDevice::RenderQuads(IVertexBuffer*, int, int, unsigned) {
    return -1;
}

int IDevice::CreateVertexBuffer2(IVertexBuffer2** out, int vertexCount, int vertexSize, unsigned format,
                                 unsigned usage) {
    if (!out)
        return -1;
    *out = nullptr;
    IVertexBuffer* buffer = nullptr;
    if (CreateVertexBuffer(&buffer, vertexCount, vertexSize, format, usage) < 0 || !buffer)
        return -1;
    *out = new VertexBufferAdaptor(buffer);
    return 0;
}

int IDevice::RenderQuads2(IVertexBuffer2* buffer, int firstQuad, int quadCount, unsigned flags) {
    // The cast gives null for a null buffer or one of another class, and both are refused.
    auto* adaptor = dynamic_cast<VertexBufferAdaptor*>(buffer);
    return adaptor ? RenderQuads(adaptor->buffer(), firstQuad, quadCount, flags) : -1;
}

}  // namespace PyroParticles::PyroGraphics
