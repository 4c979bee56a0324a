// The product tooltip's width by its number of materials, its rows, its title and its fitted name.
#include "views/economy/NeedMaterialInfoTip.h"

#include <gtest/gtest.h>

#include "engine/scene/LabelTTF.h"
#include "model/ItemConfig.h"
#include "tests/views/economy/FarmWindowsFixture.h"
#include "ui/ItemNameWithNum.h"

namespace {

using economy_test::FarmWindowsFixture;

class NeedMaterialInfoTipTest : public FarmWindowsFixture {
protected:
    void SetUp() override {
        FarmWindowsFixture::SetUp();
        loadFarm("rich");
    }
    static ItemConfig* item(int id) { return GameConfig::getRow<ItemConfig>(id); }
};

TEST_F(NeedMaterialInfoTipTest, WidthAndHeightFollowTheMaterials) {
    struct Case {
        const char* material;
        float width, height;
        std::size_t icons;
    };
    // No materials: the two-material width, so the name has room.
    for (const Case& c :
         {Case{"", 133, 60, 0}, Case{"101:1", 66, 140, 1}, Case{"101:2;102:1", 133, 140, 2},
          Case{"101:1;102:1;201:1", 200, 140, 3}, Case{"101:1;102:1;201:1;202:2", 200, 220, 4}}) {
        SCOPED_TRACE(c.material);
        item(401)->material = c.material;
        NeedMaterialInfoTip* tip = NeedMaterialInfoTip::create();
        tip->initWithConfig(item(401), 1);
        EXPECT_FLOAT_EQ(tip->getContentSize().width, c.width);
        EXPECT_FLOAT_EQ(tip->getContentSize().height, c.height);
        ASSERT_EQ(tip->getIcons().size(), c.icons);
        const float grid = c.height - NeedMaterialInfoTip::kLabelsHeight;
        for (std::size_t i = 0; i < c.icons; ++i) {
            EXPECT_FLOAT_EQ(tip->getIcons()[i]->getPositionX(),
                            NeedMaterialInfoTip::columnX(static_cast<int>(i)));
            // The first row is topmost.
            EXPECT_FLOAT_EQ(tip->getIcons()[i]->getPositionY(),
                            grid + 30 - static_cast<float>(i / 3 + 1) * 80);
        }
    }
}

TEST_F(NeedMaterialInfoTipTest, TheTitleCarriesTheCountAboveOneAndTheNameFitsTheTip) {
    NeedMaterialInfoTip* tip = NeedMaterialInfoTip::create();
    tip->initWithConfig(item(301), 2);
    EXPECT_EQ(tip->getNameLabel()->getString(), item(301)->getName() + " X2");
    tip->initWithConfig(item(301), 1);
    EXPECT_EQ(tip->getNameLabel()->getString(), item(301)->getName());
    // One material: 66 points wide; a longer name shrinks to fit, within the pixel the rendered text
    // rounds up to at its smaller size.
    item(101)->material = "102:1";
    tip->initWithConfig(item(101), 25);
    EXPECT_FLOAT_EQ(tip->getContentSize().width, 66);
    EXPECT_LE(tip->getNameLabel()->getContentSize().width, 67);
    EXPECT_LT(tip->getNameLabel()->getFontSize(), NeedMaterialInfoTip::kNameFontSize);
}

}  // namespace
