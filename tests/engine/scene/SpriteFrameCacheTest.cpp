/*
 * Checks that the frame cache notices atlas files replaced on disk, and that it refuses atlas text
 * with an unusable format number. The reload test writes real files into two folders and lets the
 * search order pick between them, while the format test hands plist text and a ready texture
 * straight to the cache. Both work on process-wide singletons, which the fixture empties after
 * each test.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/SpriteFrame.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

// The format is pasted in as raw text, so a caller can pass "nan" or "8.9e15" while the rest of
// the atlas stays the same.
std::string atlasOfFormat(const std::string& format) {
    return "<plist><dict><key>frames</key><dict><key>a.png</key><dict>"
           "<key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key><string>{0,0}</string>"
           "<key>sourceSize</key><string>{4,4}</string></dict></dict>"
           "<key>metadata</key><dict><key>format</key><real>" +
           format + "</real></dict></dict></plist>";
}

class SpriteFrameCacheTest : public test::HeadlessRuntime {
protected:
    void TearDown() override {
        // Frames or textures left in these singletons would still be found by the next test.
        SpriteFrameCache::getInstance().removeSpriteFrames();
        TextureCache::getInstance().removeAllTextures();
        HeadlessRuntime::TearDown();
    }
};

// An atlas "home.plist" over "home.png" with the named 4 x 4 frames.
void writeAtlas(const std::string& folder, const std::vector<std::string>& frames, int sheetSize) {
    std::string xml = "<plist><dict><key>frames</key><dict>";
    for (const std::string& name : frames) {
        xml += "<key>" + name +
               "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
               "<string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    }
    // The sheet is named without a folder, so the same plist text serves any folder.
    xml +=
        "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key>"
        "<string>home.png</string></dict></dict></plist>";
    std::filesystem::create_directories(folder);
    test::writeText(folder + "/home.plist", xml);
    test::writePicture(folder + "/home.png", sheetSize, sheetSize, {255, 255, 255, 255});
}

// A download saves a copy that the search paths find before the packaged one, then rewrites it: each
// time the atlas is loaded again, and its frames share the texture a batch opening the sheet gets.
TEST_F(SpriteFrameCacheTest, AnAtlasWhoseFilesWereReplacedIsLoadedAgainWithItsSheet) {
    const std::string packaged = writablePath() + "packaged";
    const std::string saved = writablePath() + "saved";
    // Each version can be told apart: old.png exists only here, new.png only in the saved copies,
    // and the sheet is 16 wide against 32 and 64.
    writeAtlas(packaged, {"a.png", "old.png"}, 16);
    FileUtils::getInstance()->setResourceRoot(packaged);
    // Nothing has been written to the saved folder yet, so the first load gets the packaged atlas.
    FileUtils::getInstance()->setSearchPaths({saved});
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("home.plist"));
    EXPECT_EQ(cache.reloadReplacedAtlases(), 0);

    struct Step {
        const char* what;
        std::vector<std::string> frames;
        int sheetSize;
    };
    // The second step keeps the frame names, so only the sheet width, 64 after 32, shows that the
    // rewritten copy was loaded.
    const Step steps[] = {{"a first copy in the save folder", {"a.png", "new.png"}, 32},
                          {"that copy rewritten", {"a.png", "new.png"}, 64}};
    for (const Step& step : steps) {
        writeAtlas(saved, step.frames, step.sheetSize);
        EXPECT_EQ(cache.reloadReplacedAtlases(), 1) << step.what;
        // The first call must also remember the files it loaded, or this one would count the same
        // change again.
        EXPECT_EQ(cache.reloadReplacedAtlases(), 0) << step.what;
        SpriteFrame* frame = cache.spriteFrameByName("a.png");
        ASSERT_NE(frame, nullptr) << step.what;
        EXPECT_EQ(frame->getTexture(), TextureCache::getInstance().addImage("home.png")) << step.what;
        EXPECT_EQ(frame->getTexture()->getContentSize().width, step.sheetSize) << step.what;
        EXPECT_EQ(cache.spriteFrameByName("old.png"), nullptr) << step.what;
        EXPECT_NE(cache.spriteFrameByName("new.png"), nullptr) << step.what;
    }

    // A replaced atlas that cannot be read keeps the frames it had.
    test::writeText(saved + "/home.plist", "not an atlas");
    // The count covers atlases that were loaded again, so a failed attempt adds nothing.
    EXPECT_EQ(cache.reloadReplacedAtlases(), 0);
    EXPECT_NE(cache.spriteFrameByName("a.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, AFormatNumberNoIntegerHoldsIsRefused) {
    Texture2D* sheet = Texture2D::createWithImage(Image(16, 16));
    SpriteFrameCache& cache = SpriteFrameCache::getInstance();
    // Format 2 loads, which shows that the refusals below come from the format alone.
    ASSERT_TRUE(cache.addSpriteFramesWithContents(atlasOfFormat("2"), sheet));
    EXPECT_NE(cache.spriteFrameByName("a.png"), nullptr);
    // The first two lie far outside a 32-bit int and nan has no integer value, so a plain cast
    // would be undefined; -1 and 4 fit an int and are refused too.
    for (const char* format : {"8.9e15", "-8.9e15", "nan", "-1", "4"}) {
        cache.removeSpriteFrames();
        EXPECT_FALSE(cache.addSpriteFramesWithContents(atlasOfFormat(format), sheet)) << format;
        EXPECT_EQ(cache.count(), 0u) << format;
    }
}

}  // namespace
}  // namespace engine
