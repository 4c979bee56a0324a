// Every shared view builder and every item icon layout drawn offscreen into one screenshot
// (build/<preset>/ui-gallery.png), with the layout numbers checked on the drawn tree.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/ui/ItemRowsFixture.h"
#include "ui/CustomerLabelAtlas.h"
#include "ui/ItemNameWithNum.h"
#include "ui/ViewCreateHelper.h"

namespace {

// Draws through the real renderer, so it needs a GL context besides the item art of
// ItemRowsFixture. SetUp adds the pictures this gallery needs on top, and place() puts each piece
// at a fixed spot of the scene.
class ViewGalleryTest : public ItemRowsFixture {
protected:
    void SetUp() override {
        ItemRowsFixture::SetUp();
        FARM_REQUIRE_GL();
        engine::Renderer::getInstance().attachTo(director());
        // Twelve cells of 16 x 20, one for each character from '.' to '9' in ASCII order. This
        // matches the cell size and the first character given to getLabelImage() in the test: '1'
        // is three after '.', so it is cell 3 and starts at x 48.
        engine::test::writePicture(writablePath() + "art/ui/util/number2.png", 16 * 12, 20,
                                   {255, 255, 255, 255}, 1, {0, 0, 0, 255});
        for (const char* name : {"ui/dialog/004010a.png", "ui/dialog/004010b.png", "ui/dialog/013008a.png",
                                 "ui/dialog/013008b.png", "ui/dialog/013008c.png"})
            engine::test::writePicture(writablePath() + "art/" + name, name[15] == 'b' ? 140 : 126, 30,
                                       {150, static_cast<std::uint8_t>(name[15] == 'b' ? 200 : 120), 60, 255},
                                       2, {20, 20, 20, 255});
        engine::test::writePicture(writablePath() + "art/var/item/101.png", 64, 64, {230, 180, 60, 255}, 3,
                                   {90, 60, 10, 255});
        // The negative z order keeps the background behind the pieces that place() adds later.
        scene()->addChild(engine::LayerColor::create({70, 90, 110, 255}), -10);
    }
    void TearDown() override {
        // TearDown also runs when SetUp ended early for want of a context, so the renderer is
        // detached only if it has one. This happens before the base class takes the runtime down.
        if (engine::Renderer::getInstance().hasContext())
            engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
        ItemRowsFixture::TearDown();
    }
    void place(engine::Node* node, float x, float y) {
        node->setPosition(x, y);
        scene()->addChild(node);
    }
    ItemNameWithNum* icon() { return ItemNameWithNum::create(); }
};

TEST_F(ViewGalleryTest, EveryBuilderAndIconLayoutDrawn) {
    engine::Layer* dialog = engine::Layer::create();
    std::vector<engine::MenuItem*> items;
    ViewCreateHelper::createCommandDialog(dialog, 0, {}, items);
    // The builder only returns the items, so the test wraps them in a menu itself. The menu is
    // moved to the dialog's origin because the item positions are given in dialog coordinates.
    engine::Menu* dialogMenu = engine::Menu::createWithItems(items);
    dialogMenu->setPosition(0, 0);
    dialog->addChild(dialogMenu, 0, ViewCreateHelper::kMenuTag);
    place(dialog, 10, 348);

    place(ViewCreateHelper::createCapacityProgress(), 480, 580);
    engine::Layer* labelled = ViewCreateHelper::createProgressWithLabel();
    place(labelled, 480, 500);
    engine::Layer* stars = ViewCreateHelper::createThreeStarLayer(20);
    // The third star is hidden to expose the slot beneath it, which the last pixel check reads.
    stars->getChildByTag(3)->setVisible(false);
    place(stars, 700, 520);
    engine::Menu* effect = engine::Menu::createWithItems({ViewCreateHelper::createEffectLayer({})});
    place(effect, 800, 420);
    place(ViewCreateHelper::createBtnWithMoneyAndIconAndDesc({}), 480, 420);
    place(ViewCreateHelper::createSelectProgress(nullptr), 900, 560);
    engine::Layer* producing = ViewCreateHelper::createProductingLayer({});
    place(producing, 640, 290);
    place(ViewCreateHelper::createNeedMoneyWithSpeedBtnLayer({}), 820, 300);
    place(ViewCreateHelper::getLabelImage("12.50", ViewCreateHelper::kDigitAtlas, 16, 20, '.'), 480, 360);

    // Item icons: the image layouts, the item forms, the selection cells and the have/need forms.
    float x = 80;
    // Each layout takes one column, 110 apart from x 80 on, with initWithSpAndNum above and the
    // Fnt form below it. Layout 4 is the one drawn with the last flag off in the upper row.
    for (int layout : {0, 1, 2, 4}) {
        ItemNameWithNum* w = icon();
        w->initWithSpAndNum("var/item/1.png", 25, 50, 50, layout, 4, layout != 4);
        place(w, x, 250);
        ItemNameWithNum* f = icon();
        f->initWithSpAndNumInFnt("var/item/2.png", 7, 50, 50, layout, 4, true);
        place(f, x, 160);
        x += 110;
    }
    ItemNameWithNum* plain = icon();
    plain->initWithItemAndNum(101, 12, 60, 60);
    place(plain, 560, 240);
    ItemNameWithNum* cell = icon();
    cell->initWithItemAndNumForSelect(101, 3);
    place(cell, 640, 220);
    ItemNameWithNum* cell1 = icon();
    cell1->initWithItemAndNumForSelect1(201, 9);
    place(cell1, 760, 220);
    const float needX[] = {20, 140, 260, 400, 540};
    ItemNameWithNum* needs[5];
    for (int i = 0; i < 5; ++i)
        needs[i] = icon();
    // The first two lack items, 3 of 5, while the third has exactly the 5 it needs. The fourth
    // gets long numbers on purpose, so that its text does not fit the 60-wide icon and has to
    // shrink.
    needs[0]->initWithItemNumAndNeedNum(101, 3, 5, 60, 60);
    needs[1]->initWithItemNumAndNeedNum1(101, 3, 5, 60, 60);
    needs[2]->initWithItemNumAndNeedNum2(101, 5, 5, 60, 60);
    needs[3]->initWithItemNumAndNeedNum3("var/item/1.png", 1234, 56789, 60, 60);
    needs[4]->initWithItemNumAndNeedNum4("var/item/2.png", 42, 60, 60);
    for (int i = 0; i < 5; ++i)
        place(needs[i], needX[i], 30);

    // One frame has to be drawn before the capture, and everything must be in the scene by then; a
    // piece placed later would be missing from the picture.
    stepFrames(1);
    const std::string path = std::string(FARM_BINARY_DIR) + "/ui-gallery.png";
    engine::Image screen = engine::Renderer::getInstance().captureScreen();
    // Stops here on a capture of the wrong size, before a useless picture is written over the
    // gallery.
    ASSERT_EQ(screen.getWidth(), 960);
    EXPECT_TRUE(screen.saveToFile(path));

    // Layout numbers with the default fonts.
    EXPECT_EQ(stars->getContentSize(), (engine::Size{105, 35}));
    EXPECT_EQ(labelled->getChildByTag(1)->getPosition(), (engine::Point{9, 8}));
    const engine::LabelTTF* have = needs[1]->getHaveLabel();
    // The have/need text adds to the height of the 60-high icon, so the height beyond 60 must be
    // exactly that of the label. Its red colour comes from having 3 of the 5 needed.
    EXPECT_FLOAT_EQ(have->getContentSize().height, needs[1]->getContentSize().height - 60);
    EXPECT_EQ(have->getColor(), (engine::Color3B{255, 0, 0}));
    EXPECT_LT(needs[3]->getHaveLabel()->getScale(), 1);  // 1234/56789 is wider than 60 at size 16
    EXPECT_EQ(cell->getContentSize(), (engine::Size{100, 90}));
    EXPECT_EQ(producing->getChildByTag(3)->getPosition(), (engine::Point{184, 11}));
    // The unscaled height depends on the font, so the test checks the drawn height, content height
    // times scale.
    EXPECT_FLOAT_EQ(
        producing->getChildByTag(100)->getContentSize().height * producing->getChildByTag(100)->getScale(),
        26);

    // Pixels: the lit stars are drawn and the hidden third one shows the empty slot.
    auto pixel = [](int px, int py) { return engine::Renderer::getInstance().readPixel(px, py); };
    // The stars are 35 wide, so an offset of 17 lands near the middle of one. The first is read at
    // (717, 537), the third two steps of 35 further right at (787, 537). The tolerance of 4 allows
    // for small differences in drawing.
    EXPECT_TRUE(engine::test::colorNear(pixel(700 + 17, 520 + 17), 0xFAD200FF, 4));
    EXPECT_TRUE(engine::test::colorNear(pixel(700 + 70 + 17, 520 + 17), 0x5A5A5AFF, 4));
}

}  // namespace
