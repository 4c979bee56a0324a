/*
 * Carries out the particle library's drawing requests with GLES2. The Create methods hand out
 * buffers and textures, SetBlendFunc and SetTexture prepare the state, and RenderQuads2 draws a
 * range of quads with the index pattern that CreateQuadIndexBuffer must have built before.
 * SetTexture records in textureOff_ whether a stage has a texture, and RenderQuads2 reads stage 0
 * to decide whether to pass texture coordinates.
 */
#include "runtime/PPGraphics.h"

#include <GLES2/gl2.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "runtime/PPIndexBuffer.h"
#include "runtime/PPTexture.h"
#include "runtime/PPVertexBuffer.h"

namespace PPLib {

namespace G = PyroParticles::PyroGraphics;

namespace {

constexpr int kMaxTextureSide = 4096;
// Four vertices a quad make 16384 * 4 = 65536 vertices, so the highest index is 65535, the largest
// that fits.
constexpr int kQuadsLimit = 16384;  // 16-bit indices

}  // namespace

PPGraphics::PPGraphics() {
    // Before the first SetTexture no stage has a texture, so a draw leaves the texture coordinates
    // off.
    textureOff_.fill(true);
}

PPGraphics::~PPGraphics() = default;

unsigned PPGraphics::blendFactor(int factor) {
    static constexpr unsigned kFactors[] = {GL_ZERO,
                                            GL_ONE,
                                            GL_DST_COLOR,
                                            GL_ONE_MINUS_DST_COLOR,
                                            GL_SRC_ALPHA,
                                            GL_ONE_MINUS_SRC_ALPHA,
                                            GL_DST_ALPHA,
                                            GL_ONE_MINUS_DST_ALPHA,
                                            GL_SRC_ALPHA_SATURATE};
    // 0 is also the value of GL_ZERO, so the result alone cannot tell a refused factor from factor
    // 0; SetBlendFunc checks the range itself.
    return factor >= 0 && factor <= 8 ? kFactors[factor] : 0;
}

int PPGraphics::SetRenderState(int state, int value) {
    engine::Renderer& renderer = engine::Renderer::getInstance();
    if (state != G::RS_BLEND || !renderer.hasContext())
        return 0;
    if (value)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
    // The blend switch was changed behind the renderer's back, so its cached state no longer
    // holds.
    renderer.invalidateStateCache();
    return 0;
}

int PPGraphics::SetBlendFunc(int source, int destination) {
    if (source < 0 || source > 8 || destination < 0 || destination > 8)
        return 0;
    engine::Renderer::getInstance().setBlendFunc({blendFactor(source), blendFactor(destination)});
    return 0;
}

int PPGraphics::CreateVertexBuffer2(G::IVertexBuffer2** out, int vertexCount, int vertexSize, unsigned format,
                                    unsigned) {
    if (!out)
        return -1;
    *out = nullptr;
    // A buffer of no vertices is accepted, a vertex of no size is not. On refusal the caller finds
    // null in out.
    if (vertexCount < 0 || vertexSize <= 0 || vertexCount > kQuadsLimit * 4 || vertexSize > 256)
        return -1;
    *out = new PPVertexBuffer(vertexCount, vertexSize, format);
    return 0;
}

int PPGraphics::CreateIndexBuffer(G::IIndexBuffer** out, int, int indexCount, unsigned) {
    if (!out)
        return -1;
    *out = nullptr;
    if (indexCount < 0 || indexCount > kQuadsLimit * 6)
        return -1;
    *out = new PPIndexBuffer(indexCount);
    return 0;
}

// Nothing is checked here: CreateTexture examines the pixels, format and size.
int PPGraphics::CreateBitmap(G::CBitmap** out, const void* pixels, int width, int height, int format) {
    if (!out)
        return -1;
    *out = new G::CBitmap{pixels, width, height, format};
    return 0;
}

int PPGraphics::CreateTexture(G::ITexture** out, const G::CBitmap* bitmap, unsigned) {
    if (!out)
        return -1;
    *out = nullptr;
    if (!bitmap || !bitmap->pixels || bitmap->format != G::PF_RGBA8 || bitmap->width <= 0 ||
        bitmap->height <= 0 || bitmap->width > kMaxTextureSide || bitmap->height > kMaxTextureSide) {
        return -1;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(bitmap->pixels);
    // The pixels are copied at 4 bytes each, and the size is computed in size_t.
    std::vector<std::uint8_t> rgba(bytes,
                                   bytes + static_cast<std::size_t>(bitmap->width) * bitmap->height * 4);
    engine::Texture2D* texture =
        engine::Texture2D::createWithImage(engine::Image(bitmap->width, bitmap->height, std::move(rgba)));
    if (!texture)
        return -1;
    *out = new PPTexture(texture);
    return 0;
}

int PPGraphics::SetTexture(int stage, G::ITexture* texture) {
    if (stage < 0 || stage >= kStages)
        return 0;
    // A null texture or one of another class gives null here and marks the stage as off.
    auto* ppTexture = dynamic_cast<PPTexture*>(texture);
    textureOff_[stage] = !ppTexture;
    // Other stages are only recorded; stage 0 alone is bound.
    if (stage != 0 || !engine::Renderer::getInstance().hasContext())
        return 0;
    // GLES2 cannot switch texturing off: plain colour comes from a white texel.
    if (!ppTexture || !ppTexture->bind()) {
        // A texture that fails to bind counts as off too, so RenderQuads2 does not pass
        // coordinates for it.
        textureOff_[stage] = true;
        engine::Renderer::getInstance().getWhiteTexture()->bind();
    }
    return 0;
}

void PPGraphics::CreateQuadIndexBuffer(int quads) {
    quads = quads < 0 ? 0 : (quads > kQuadsLimit ? kQuadsLimit : quads);
    quadIndices_ = std::make_unique<PPIndexBuffer>(quads * 6);
    auto* out = static_cast<std::uint16_t*>(quadIndices_->GetBuffer());
    for (int i = 0; i < quads; ++i, out += 6) {
        // Quad 1 has base 4 and gives 4, 6, 7 and 4, 5, 6. The largest base is 4 * 16383 = 65532,
        // so adding 3 still fits 16 bits.
        const auto base = static_cast<std::uint16_t>(4 * i);
        out[0] = base, out[1] = base + 2, out[2] = base + 3;
        out[3] = base, out[4] = base + 1, out[5] = base + 2;
    }
}

int PPGraphics::RenderQuads2(G::IVertexBuffer2* buffer, int firstQuad, int quadCount, unsigned) {
    // An empty draw succeeds before the buffer is looked at, even when that is null.
    if (quadCount == 0)
        return 0;
    auto* vertices = dynamic_cast<PPVertexBuffer*>(buffer);
    const int indexedQuads = quadIndices_ ? quadIndices_->getIndexCount() / 6 : 0;
    // Subtracting the count avoids the overflow that firstQuad + quadCount could cause. With 100
    // indexed quads and a count of 10, firstQuad may be at most 90; a count above 100 makes the
    // limit negative and is refused.
    if (!vertices || firstQuad < 0 || quadCount < 0 || firstQuad > indexedQuads - quadCount ||
        firstQuad > vertices->getVertexCount() / 4 - quadCount) {
        return -1;
    }
    engine::Renderer& renderer = engine::Renderer::getInstance();
    if (!renderer.hasContext())
        return 0;
    const unsigned format = vertices->getFormat();
    const GLsizei stride = vertices->getVertexSize();
    const unsigned char* at = vertices->getMemory();
    const unsigned char* end = at + stride;
    // Each field must lie within one vertex.
    auto field = [&](std::size_t bytes) -> const unsigned char* {
        // Returns the field's start and moves on to the next. Position, colour and coordinates
        // take 12 + 4 + 8 = 24 bytes, so with a stride of 20 the coordinates give null and the
        // draw is dropped.
        const unsigned char* here = at;
        at += bytes;
        return at <= end ? here : nullptr;
    };
    // With buffer 0 bound, GL takes the pointers below as client memory and not as offsets into a
    // buffer object.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    bool ok = true;
    if (format & G::VF_POSITION) {
        const unsigned char* p = field(12);
        ok = ok && p;
        glEnableVertexAttribArray(kAttribPosition);
        glVertexAttribPointer(kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride, p);
    }
    // Point size and normal are not passed to GL, but must be stepped over to find the fields
    // behind them.
    if (format & G::VF_POINTSIZE)
        ok = ok && field(4);
    if (format & G::VF_NORMAL)
        ok = ok && field(12);
    if (format & G::VF_DIFFUSE) {
        const unsigned char* c = field(4);
        ok = ok && c;
        glEnableVertexAttribArray(kAttribColor);
        // GL_TRUE scales the bytes to 0..1, so 255 arrives in the shader as 1.0.
        glVertexAttribPointer(kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, c);
    }
    // Without a texture the coordinates stay off: attribute 2 must not point into memory that a
    // later draw no longer owns.
    glDisableVertexAttribArray(kAttribTexCoord);
    if ((format & G::VF_TEXCOORDS) && !textureOff_[0]) {
        const unsigned char* t = field(8);
        ok = ok && t;
        glEnableVertexAttribArray(kAttribTexCoord);
        glVertexAttribPointer(kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride, t);
    }
    if (ok) {
        // The index values already count from the buffer's first vertex: for firstQuad 2 reading
        // starts at index 12, whose value is 8. The attribute pointers therefore stay at the
        // buffer's start.
        glDrawElements(GL_TRIANGLES, 6 * quadCount, GL_UNSIGNED_SHORT,
                       quadIndices_->getIndices() + static_cast<std::size_t>(6) * firstQuad);
        renderer.addDrawCalls(1);
    }
    // The client arrays belong to this buffer: nothing is left pointing at them.
    glDisableVertexAttribArray(kAttribPosition);
    glDisableVertexAttribArray(kAttribColor);
    glDisableVertexAttribArray(kAttribTexCoord);
    return ok ? 0 : -1;
}

}  // namespace PPLib
