/*
 * Draws small scenes through the shared Renderer and reads single pixels back, allowing a small
 * error per channel. Drawing happens between beginFrame() and endFrame(); pixels and draw call
 * counts are read after endFrame(). The fixture skips its tests when there is no GL context and
 * drains the autorelease pool after each one, so the tests never delete textures themselves. One
 * test issues its own GL calls, and the last runs without the fixture.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/GLTestContext.h"

namespace engine {
namespace {

// The bottom corners take v = 1 and the top ones v = 0, because image rows run downwards while y
// runs upwards. Tests that leave the colour out expect the texture's own colour back, so they rely
// on the default being opaque white.
V2F_C4B_T2F_Quad quad(float x, float y, float w, float h, Color4B color = {}) {
    V2F_C4B_T2F_Quad q;
    q.bl = {x, y, color, 0, 1};
    q.br = {x + w, y, color, 1, 1};
    q.tl = {x, y + h, color, 0, 0};
    q.tr = {x + w, y + h, color, 1, 0};
    return q;
}

// One colour throughout, so texture filtering cannot change what is sampled.
Texture2D* solidTexture(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    Image image(4, 4);
    image.fillRect(0, 0, 4, 4, r, g, b, a);
    return Texture2D::createWithImage(image);
}

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { FARM_REQUIRE_GL(); }
    void TearDown() override { AutoreleasePool::current().drain(); }
    Renderer& renderer = Renderer::getInstance();
};

TEST_F(RendererTest, QuadsOfOneTextureGoOutInOneDrawCall) {
    renderer.beginFrame({0, 0, 0, 1});
    Texture2D* red = solidTexture(255, 0, 0, 255);
    Texture2D* green = solidTexture(0, 255, 0, 255);
    auto q1 = quad(10, 10, 20, 20), q2 = quad(50, 10, 20, 20), q3 = quad(90, 10, 20, 20);
    renderer.drawQuads(red, nullptr, blend::kAlphaNonPremultiplied, &q1, 1);
    renderer.drawQuads(red, nullptr, blend::kAlphaNonPremultiplied, &q2, 1);
    // The two red quads follow each other with equal state and share a call; the change of texture
    // forces a second one.
    renderer.drawQuads(green, nullptr, blend::kAlphaNonPremultiplied, &q3, 1);
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 2u);
    EXPECT_TRUE(test::colorNear(renderer.readPixel(20, 20), 0xFF0000FF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(60, 20), 0xFF0000FF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(100, 20), 0x00FF00FF));
    // This point lies in the gap between the red quads, which end at 30 and start at 50, so it
    // shows that batching does not join them.
    EXPECT_TRUE(test::colorNear(renderer.readPixel(40, 20), 0x000000FF));
}

TEST_F(RendererTest, VertexColourTintsAndStraightAlphaBlends) {
    renderer.beginFrame({0, 0, 1, 1});
    Texture2D* white = solidTexture(255, 255, 255, 255);
    // Red with alpha 128 over opaque blue: red becomes 255 x 128/255 = 128 (0x80) and blue keeps
    // 255 x 127/255 = 127 (0x7F).
    auto tinted = quad(0, 0, 10, 10, {255, 0, 0, 128});
    renderer.drawQuads(white, nullptr, blend::kAlphaNonPremultiplied, &tinted, 1);
    renderer.endFrame();
    // Alpha: 0.5 x 0.5 + 1 x 0.5 = 0.75.
    EXPECT_TRUE(test::colorNear(renderer.readPixel(5, 5), 0x80007FBF));
}

TEST_F(RendererTest, GreyProgramKeepsAlphaAndIgnoresVertexColour) {
    renderer.beginFrame({0, 0, 0, 1});
    Texture2D* red = solidTexture(255, 0, 0, 255);
    GLProgram* grey = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureGrey);
    // Multiplying a red texture by green would give black, so a grey result proves that the vertex
    // colour was left out.
    auto q = quad(0, 0, 10, 10, {0, 255, 0, 255});
    renderer.drawQuads(red, grey, blend::kAlphaNonPremultiplied, &q, 1);
    renderer.endFrame();
    // 0.299 x 255 = 76.
    EXPECT_TRUE(test::colorNear(renderer.readPixel(5, 5), 0x4C4C4CFF, 2));
}

TEST_F(RendererTest, NestedScissorsIntersectAndPopRestores) {
    renderer.beginFrame({0, 0, 0, 1});
    Texture2D* white = solidTexture(255, 255, 255, 255);
    renderer.pushScissor(Rect(0, 0, 100, 100));
    // The overlap of both rectangles is the square from 50 to 100. Of the points read below, (75,
    // 75) is inside it, (25, 75) is only in the outer rectangle and (120, 120) only in the inner
    // one.
    renderer.pushScissor(Rect(50, 50, 100, 100));
    auto everywhere = quad(0, 0, 300, 300);
    renderer.drawQuads(white, nullptr, blend::kAlphaNonPremultiplied, &everywhere, 1);
    renderer.popScissor();
    // Lies wholly outside the inner rectangle, so it shows up only if the pop brought the outer
    // one back.
    auto lower = quad(0, 0, 20, 20, {255, 0, 0, 255});
    renderer.drawQuads(white, nullptr, blend::kAlphaNonPremultiplied, &lower, 1);
    renderer.popScissor();
    renderer.endFrame();
    EXPECT_FALSE(renderer.isScissorEnabled());
    EXPECT_TRUE(test::colorNear(renderer.readPixel(75, 75), 0xFFFFFFFF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(25, 75), 0x000000FF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(120, 120), 0x000000FF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(10, 10), 0xFF0000FF));
}

TEST_F(RendererTest, ScissorConvertsDesignUnitsToPixels) {
    // A 480x320 design on the 960x640 frame: scale 2.
    renderer.getView().setDesignResolutionSize(480, 320, ResolutionPolicy::ShowAll);
    renderer.beginFrame();
    // Frame and design have the same 3:2 shape, so there is no letterbox offset and each value
    // simply doubles.
    Rect pixels = renderer.designToPixels(Rect(10, 20, 30, 40));
    EXPECT_EQ(pixels, Rect(20, 40, 60, 80));
    renderer.endFrame();
}

TEST_F(RendererTest, SubImageUpdateReachesTheUploadedTexture) {
    Texture2D* texture = solidTexture(255, 0, 0, 255);
    renderer.beginFrame({0, 0, 0, 1});
    auto q = quad(0, 0, 40, 40);
    // Drawing once in red makes sure the texture is in use by GL before its pixels are replaced.
    renderer.drawQuads(texture, nullptr, blend::kAlphaNonPremultiplied, &q, 1);
    renderer.endFrame();
    std::vector<std::uint8_t> block(4 * 4 * 4, 0);
    // Sets bytes 2 and 3 of each pixel, blue and alpha, and leaves the others at 0: opaque blue.
    for (std::size_t i = 0; i < block.size(); i += 4)
        block[i + 2] = block[i + 3] = 255;
    texture->updateSubImage(0, 0, 4, 4, block.data());
    renderer.beginFrame({0, 0, 0, 1});
    renderer.drawQuads(texture, nullptr, blend::kAlphaNonPremultiplied, &q, 1);
    renderer.endFrame();
    EXPECT_TRUE(test::colorNear(renderer.readPixel(20, 20), 0x0000FFFF));
    // The copy in main memory must follow the update too, not just the one GL draws from.
    EXPECT_EQ(texture->getImage().pixelAt(1, 1), 0x0000FFFFu);
}

TEST_F(RendererTest, OwnProgramsDrawWithTheNodeTransform) {
    // A node drawing with GL itself: its program gets projection x node-to-world.
    GLProgram* program = ShaderCache::getInstance().programForKey(ShaderCache::kPositionTextureColor);
    renderer.beginFrame({0, 0, 0, 1});
    // The quad below spans 0 to 10 in the node's own units, so this translation puts it at 100 to
    // 110 and leaves (5, 5) in the clear colour.
    ASSERT_TRUE(renderer.useProgram(program, AffineTransform::translation(100, 100)));
    Texture2D* red = solidTexture(255, 0, 0, 255);
    auto q = quad(0, 0, 10, 10);
    ASSERT_TRUE(red->bind());
    renderer.setBlendFunc(blend::kAlphaPremultiplied);
    // With no buffer bound, the attribute pointers below are plain memory addresses; with one
    // bound, GL would read them as offsets into it. The quad must therefore outlive the draw call.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLProgram::kVertexAttribPosition);
    glEnableVertexAttribArray(GLProgram::kVertexAttribColor);
    glEnableVertexAttribArray(GLProgram::kVertexAttribTexCoord);
    glVertexAttribPointer(GLProgram::kVertexAttribPosition, 2, GL_FLOAT, GL_FALSE, sizeof(V2F_C4B_T2F),
                          &q.bl.x);
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(V2F_C4B_T2F),
                          &q.bl.color);
    glVertexAttribPointer(GLProgram::kVertexAttribTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(V2F_C4B_T2F),
                          &q.bl.u);
    // Index 0 is q.bl, where the pointers start, so the other three corners must follow it in
    // memory. The two triangles share the edge between vertices 1 and 2.
    const GLushort indices[] = {0, 1, 2, 3, 2, 1};
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, indices);
    // The renderer does not see direct GL draws, so the caller has to report them for the frame's
    // count to be 1.
    renderer.addDrawCalls(1);
    renderer.endFrame();
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 1u);
    EXPECT_TRUE(test::colorNear(renderer.readPixel(105, 105), 0xFF0000FF));
    EXPECT_TRUE(test::colorNear(renderer.readPixel(5, 5), 0x000000FF));
}

// Without the fixture this test creates no context. The lookup is checked only while none exists,
// as an earlier test in the same process may have made the shared one.
TEST(RendererWithoutContext, ProgramLookupsAnswerMinusOne) {
    GLProgram* program = GLProgram::createWithSources("void main(){}", "void main(){}");
    if (!Renderer::getInstance().hasContext()) {
        EXPECT_EQ(program->getUniformLocation("u_MVPMatrix"), -1);
    }
    // There is no TearDown() here to drain the pool.
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace engine
