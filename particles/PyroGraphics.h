#pragma once

namespace PyroParticles::PyroGraphics {

// Render states the library sets (SetRenderState).
enum ERenderState { RS_BLEND = 0 };

// Blend factors of SetBlendFunc.
enum EBlend {
    BLEND_ZERO = 0,
    BLEND_ONE = 1,
    BLEND_DESTCOLOR = 2,
    BLEND_INVDESTCOLOR = 3,
    BLEND_SRCALPHA = 4,
    BLEND_INVSRCALPHA = 5,
    BLEND_DESTALPHA = 6,
    BLEND_INVDESTALPHA = 7,
    BLEND_SRCALPHASAT = 8,
};

// Vertex format bits, in the order their fields follow each other in a vertex.
enum EVertexFormat : unsigned {
    VF_POSITION = 0x1,       // three floats
    VF_POINTSIZE = 0x4,      // one float
    VF_NORMAL = 0x10,        // three floats
    VF_DIFFUSE = 0x8,        // four bytes: red, green, blue, alpha
    VF_TEXCOORDS = 0x10000,  // two floats
};

// Pixel formats of CreateBitmap.
enum EPixelFormat { PF_RGBA8 = 0, PF_RGB8 = 1, PF_A8 = 2 };

class IDeviceObject {
public:
    virtual ~IDeviceObject() = default;
    virtual int Restore() { return 0; }
    virtual int Invalidate() { return 0; }
};

// A first-generation vertex buffer: written through Lock and Unlock.
class IVertexBuffer : public IDeviceObject {
public:
    virtual void* Lock() = 0;
    virtual int Unlock() = 0;
    virtual int GetSize() const = 0;  // bytes
};

class IVertexBuffer2 : public IDeviceObject {
public:
    // Copies size bytes of source into the buffer at offset.
    virtual int CopyBufferSubData(const void* source, int offset, int size, unsigned flags) = 0;
};

class IIndexBuffer : public IDeviceObject {
public:
    virtual int Lock() = 0;
    virtual int Unlock() = 0;
    virtual void* GetBuffer() = 0;
};

class ITexture : public IDeviceObject {
public:
    virtual void GetMemoryUsage(int* bytes) const { (void)bytes; }
};

// Pixels handed to CreateTexture; the bitmap only refers to them.
struct CBitmap {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int format = PF_RGBA8;
};

// What the library draws through. Every operation returns 0 on success and a negative value when it
// refuses. The first-generation buffer calls are not supported by default; the second-generation
// ones go through them with an adaptor, so a device that has only the first kind still works.
class IDevice {
public:
    virtual int SetRenderState(int state, int value) = 0;
    virtual int SetBlendFunc(int source, int destination) = 0;
    virtual int CreateVertexBuffer(IVertexBuffer** out, int vertexCount, int vertexSize, unsigned format,
                                   unsigned usage);
    virtual int CreateVertexBuffer2(IVertexBuffer2** out, int vertexCount, int vertexSize, unsigned format,
                                    unsigned usage);
    virtual int CreateIndexBuffer(IIndexBuffer** out, int format, int indexCount, unsigned usage) = 0;
    virtual int CreateTexture(ITexture** out, const CBitmap* bitmap, unsigned flags) = 0;
    virtual int CreateBitmap(CBitmap** out, const void* pixels, int width, int height, int format) = 0;
    virtual int SetWorldMatrix(const float* matrix) = 0;
    virtual int SetTexture(int stage, ITexture* texture) = 0;
    virtual int RenderQuads(IVertexBuffer* buffer, int firstQuad, int quadCount, unsigned flags);
    virtual int RenderQuads2(IVertexBuffer2* buffer, int firstQuad, int quadCount, unsigned flags);
    virtual bool IsRGBA() const = 0;
    virtual ~IDevice() = default;
};

}  // namespace PyroParticles::PyroGraphics
