/*
 * Checks how the graphics device turns the particle library's requests into GLES2 state and draw
 * calls. The first tests look at return codes, index contents and blend mapping, and the fixture
 * tests then draw and ask GL which attributes were left enabled and where they point. Creation and
 * drawing answer 0 for success and -1 for a refusal, and refused draws are those whose range does
 * not fit the buffers. Created textures and vertex buffers belong to the caller, which deletes
 * them.
 */
#include "runtime/PPGraphics.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "runtime/PPIndexBuffer.h"
#include "runtime/PPTexture.h"
#include "runtime/PPVertexBuffer.h"
#include "tests/engine/render/GLTestContext.h"

namespace {

namespace G = PyroParticles::PyroGraphics;

TEST(PPGraphicsTest, QuadIndexBufferHoldsTwoTrianglesPerQuad) {
    PPLib::PPGraphics device;
    device.CreateQuadIndexBuffer(2);
    const PPLib::PPIndexBuffer* indices = device.getQuadIndexBuffer();
    ASSERT_EQ(indices->getIndexCount(), 12);
    const std::vector<std::uint16_t> got(indices->getIndices(), indices->getIndices() + 12);
    // Both triangles of a quad share the diagonal from corner 0 to corner 2. The second quad uses
    // the same pattern with 4 added, since each quad has four vertices of its own.
    EXPECT_EQ(got, (std::vector<std::uint16_t>{0, 2, 3, 0, 1, 2, 4, 6, 7, 4, 5, 6}));
}

TEST(PPGraphicsTest, BlendFactorsMapToGLAndUnknownOnesChangeNothing) {
    EXPECT_EQ(PPLib::PPGraphics::blendFactor(4), static_cast<unsigned>(GL_SRC_ALPHA));
    EXPECT_EQ(PPLib::PPGraphics::blendFactor(1), static_cast<unsigned>(GL_ONE));
    EXPECT_EQ(PPLib::PPGraphics::blendFactor(8), static_cast<unsigned>(GL_SRC_ALPHA_SATURATE));
    EXPECT_EQ(PPLib::PPGraphics::blendFactor(9), 0u);
    // The factor mapping above is plain arithmetic and needs no GL context, so it is checked
    // before the context is required.
    FARM_REQUIRE_GL();
    PPLib::PPGraphics device;
    // Starts from a known blend function set through the engine's renderer, so that the additive
    // one read back below can only come from the device.
    engine::Renderer::getInstance().setBlendFunc(engine::blend::kAlphaNonPremultiplied);
    device.SetBlendFunc(4, 1);
    GLint src = 0, dst = 0;
    glGetIntegerv(GL_BLEND_SRC_RGB, &src);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(src, GL_SRC_ALPHA);
    EXPECT_EQ(dst, GL_ONE) << "additive";
    device.SetBlendFunc(9, 1);
    glGetIntegerv(GL_BLEND_DST_RGB, &dst);
    EXPECT_EQ(dst, GL_ONE) << "unchanged";
}

TEST(PPGraphicsTest, TexturesAreMadeOnlyFromRGBABitmaps) {
    PPLib::PPGraphics device;
    // Sixteen bytes are exactly 2 x 2 pixels of four bytes each.
    const std::uint8_t pixels[16] = {};
    for (int format : {G::PF_RGB8, G::PF_A8}) {
        G::CBitmap bitmap{pixels, 2, 2, format};
        // A pointer that is not null, and never dereferenced, shows that a refused creation writes
        // null to the output instead of leaving it alone.
        G::ITexture* texture = reinterpret_cast<G::ITexture*>(1);
        EXPECT_EQ(device.CreateTexture(&texture, &bitmap, 0), -1);
        EXPECT_EQ(texture, nullptr);
    }
    G::CBitmap empty{nullptr, 2, 2, G::PF_RGBA8};
    G::ITexture* texture = nullptr;
    EXPECT_EQ(device.CreateTexture(&texture, &empty, 0), -1);
    G::CBitmap rgba{pixels, 2, 2, G::PF_RGBA8};
    ASSERT_EQ(device.CreateTexture(&texture, &rgba, 0), 0);
    EXPECT_EQ(static_cast<PPLib::PPTexture*>(texture)->getTexture()->getPixelsWide(), 2);
    delete texture;
}

TEST(PPGraphicsTest, RangesBeyondTheIndexOrVertexBufferAreRefused) {
    PPLib::PPGraphics device;
    device.CreateQuadIndexBuffer(4);
    G::IVertexBuffer2* buffer = nullptr;
    // Thirty-two vertices make eight quads, twice what the index buffer covers, so the refusals on
    // this buffer come from the index limit and not from running out of vertices.
    ASSERT_EQ(device.CreateVertexBuffer2(&buffer, 4 * 8, 24, G::VF_POSITION | G::VF_DIFFUSE, 0), 0);
    EXPECT_EQ(device.RenderQuads2(buffer, 0, 0, 0), 0) << "nothing to draw";
    // Quads 3 and 4 are asked for, but the indexed ones are 0 to 3.
    EXPECT_EQ(device.RenderQuads2(buffer, 3, 2, 0), -1) << "past the four indexed quads";
    EXPECT_EQ(device.RenderQuads2(buffer, -1, 1, 0), -1);
    EXPECT_EQ(device.RenderQuads2(nullptr, 0, 1, 0), -1);
    G::IVertexBuffer2* small = nullptr;
    // Four vertices hold a single quad. Two quads fit the index buffer but would read eight
    // vertices.
    device.CreateVertexBuffer2(&small, 4, 24, G::VF_POSITION, 0);
    EXPECT_EQ(device.RenderQuads2(small, 0, 2, 0), -1) << "past the vertices";
    delete small;
    delete buffer;
}

class PPGraphicsDrawTest : public testing::Test {
protected:
    void SetUp() override { FARM_REQUIRE_GL(); }
    // The vertices come from client memory, so the pointer GL stores for an attribute is a real
    // address that can be compared with the buffer's own memory.
    const void* pointerOf(int attribute) {
        void* pointer = nullptr;
        glGetVertexAttribPointerv(static_cast<GLuint>(attribute), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
        return pointer;
    }
    bool enabled(int attribute) {
        GLint on = 0;
        glGetVertexAttribiv(static_cast<GLuint>(attribute), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &on);
        return on != 0;
    }
};

TEST_F(PPGraphicsDrawTest, ColourWithoutPositionStartsAtOffsetZero) {
    PPLib::PPGraphics device;
    device.CreateQuadIndexBuffer(1);
    G::IVertexBuffer2* buffer = nullptr;
    // The format has colour alone and a stride of 4, so the colour must begin at the start of the
    // vertex, not after a position that is absent.
    device.CreateVertexBuffer2(&buffer, 4, 4, G::VF_DIFFUSE, 0);
    ASSERT_EQ(device.RenderQuads2(buffer, 0, 1, 0), 0);
    EXPECT_EQ(pointerOf(PPLib::PPGraphics::kAttribColor),
              static_cast<PPLib::PPVertexBuffer*>(buffer)->getMemory());
    EXPECT_FALSE(enabled(PPLib::PPGraphics::kAttribColor)) << "nothing stays pointing at the buffer";
    delete buffer;
}

// GLES2 has no switch for texturing: a texture-less draw takes a white texel, and the texture
// coordinates stay off (never on a buffer that is gone).
TEST_F(PPGraphicsDrawTest, DrawWithoutTextureBindsWhiteAndLeavesAttributeTwoOff) {
    PPLib::PPGraphics device;
    device.CreateQuadIndexBuffer(1);
    G::IVertexBuffer2* buffer = nullptr;
    const unsigned format = G::VF_POSITION | G::VF_DIFFUSE | G::VF_TEXCOORDS;
    device.CreateVertexBuffer2(&buffer, 4, 24, format, 0);
    // Switched on beforehand, so the check after the draw proves that the device turns it off
    // rather than finding it off already.
    glEnableVertexAttribArray(PPLib::PPGraphics::kAttribTexCoord);
    device.SetTexture(0, nullptr);
    EXPECT_TRUE(device.isTextureOff(0));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    EXPECT_EQ(static_cast<unsigned>(bound), engine::Renderer::getInstance().getWhiteTexture()->getName());
    ASSERT_EQ(device.RenderQuads2(buffer, 0, 1, 0), 0);
    EXPECT_FALSE(enabled(PPLib::PPGraphics::kAttribTexCoord));
    // The texture coordinates would begin at byte 16 of the 24-byte vertex. A pointer there would
    // mean the draw had set them up although no texture is in use.
    EXPECT_NE(pointerOf(PPLib::PPGraphics::kAttribTexCoord),
              static_cast<PPLib::PPVertexBuffer*>(buffer)->getMemory() + 16);
    delete buffer;
}

}  // namespace
