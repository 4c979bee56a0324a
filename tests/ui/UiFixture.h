#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SpriteFrameCache.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"
#include "ui/TipManager.h"

namespace ui::test {

// Records the tips shown.
class RecordingTips : public TipManager {
public:
    void showTipInfo(const std::string& text) override { tips.push_back(text); }
    std::vector<std::string> tips;
};

// A headless engine with the widgets' art written under their game names in the test folder (which is
// searched first), a label font of 10-point-wide glyphs, and a tip recorder.
class UiFixture : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(writablePath(), true);
        tipRecorder_ = new RecordingTips();
        TipManager::replaceInstance(tipRecorder_);
        writeFont();
        savedLabelFont_ = LABEL_FNT_FILE;
        LABEL_FNT_FILE = "fnt/test.fnt";
    }
    void TearDown() override {
        if (drawing_)
            engine::Renderer::getInstance().detachFrom(director());
        LABEL_FNT_FILE = savedLabelFont_;
        TipManager::Destory();
        AudioManager::Destroy();
        engine::SpriteFrameCache::getInstance().removeSpriteFrames();
        engine::TextureCache::getInstance().removeAllTextures();
        engine::LabelBMFont::purgeCachedData();
        HeadlessRuntime::TearDown();
    }

    // Draws the scene offscreen from now on; false (the test should skip) without a GL context.
    bool startDrawing() {
        if (!engine::test::sharedGLContext())
            return false;
        engine::Renderer::getInstance().attachTo(director());
        drawing_ = true;
        return true;
    }
    std::uint32_t pixelAt(int x, int y) { return engine::Renderer::getInstance().readPixel(x, y); }

    // A picture of the size under a game name such as "ui/common/135x46_2.png".
    void writeArt(const std::string& name, int width, int height) {
        const std::string path = writablePath() + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        engine::test::writePicture(path, width, height, {200, 120, 40, 255});
    }

    // The home atlas with the frames the widgets use: the badge (36 x 36) and the carousel arrows
    // (30 x 60), as the content tools write it.
    void writeHomeAtlas() {
        writeArt("ui/home.png", 128, 64);
        engine::test::writeText(writablePath() + "ui/home.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>
<key>ui/home/001050.png</key><dict><key>frame</key><string>{{0,0},{36,36}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{36,36}</string></dict>
<key>ui/home/001028a.png</key><dict><key>frame</key><string>{{40,0},{30,60}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{30,60}</string></dict>
<key>ui/home/001027a.png</key><dict><key>frame</key><string>{{80,0},{30,60}}</string><key>offset</key><string>{0,0}</string>
<key>rotated</key><false/><key>sourceSize</key><string>{30,60}</string></dict>
</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>home.png</string></dict>
</dict></plist>)");
    }
    // The digit atlas: 16 x 20 glyphs from "." to "9".
    void writeDigitAtlas() { writeArt("ui/util/number2.png", 16 * 12, 20); }

    const std::vector<std::string>& tips() const { return tipRecorder_->tips; }
    const std::vector<std::string>& queuedSounds() const { return AudioManager::getInstance()->soundQueue(); }

private:
    // Every printable ASCII character 10 points wide, lines 20 high.
    void writeFont() {
        std::filesystem::create_directories(writablePath() + "fnt");
        engine::test::writePicture(writablePath() + "fnt/test.png", 64, 64, {255, 255, 255, 255});
        std::string fnt =
            "common lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"test.png\"\n";
        for (int c = 32; c < 127; ++c)
            fnt += "char id=" + std::to_string(c) +
                   " x=0 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10 page=0\n";
        engine::test::writeText(writablePath() + "fnt/test.fnt", fnt);
    }

    RecordingTips* tipRecorder_ = nullptr;
    std::string savedLabelFont_;
    bool drawing_ = false;
};

}  // namespace ui::test
