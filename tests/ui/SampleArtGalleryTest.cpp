// Every item, building and animal row of the sample configuration package drawn offscreen with the
// generated sample art (content/served), each through its row's picture operation, into one screenshot
// (build/<preset>/ui-gallery-sample-farm.png); chosen pixels show that each cell is its row's own
// picture and none is the fallback.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "model/BuildingConfig.h"
#include "model/ConfigPackage.h"
#include "model/FeedAnimalConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "net/codec/MoxASObject.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/support/HeadlessRuntime.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"

namespace {

const std::string kServed = std::string(FARM_BINARY_DIR) + "/content/served/";
constexpr float kCell = 44;
constexpr float kPitch = 47;
constexpr float kMargin = 6;
constexpr int kColumns = 20;
constexpr std::uint32_t kBackground = 0x46505AFF;

// One drawn row: the picture its operation named and the sprite that shows it.
struct Cell {
    std::string what;  // table and id, for the messages
    std::string picture;
    engine::Sprite* sprite;
};

// A point of a picture inside a patch of its main colour wide enough to survive the scaling, or
// found = false when there is none.
struct Probe {
    bool found = false;
    int x = 0, y = 0;  // from the top-left corner
    std::uint32_t colour = 0;
};

// The most frequent opaque colour of the picture, and a pixel of it whose neighbourhood of the given
// radius is all of that colour (a summed table of the matching pixels), the one nearest the centre.
Probe probeOf(const engine::Image& image, int radius) {
    const int w = image.getWidth(), h = image.getHeight();
    std::map<std::uint32_t, int> counts;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((image.pixelAt(x, y) & 0xFF) == 0xFF)
                ++counts[image.pixelAt(x, y)];
    Probe probe;
    if (counts.empty())
        return probe;
    probe.colour = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                       return a.second < b.second;
                   })->first;
    std::vector<int> sums(static_cast<std::size_t>((w + 1) * (h + 1)), 0);
    auto at = [&](int x, int y) -> int& { return sums[static_cast<std::size_t>(y * (w + 1) + x)]; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            at(x + 1, y + 1) = at(x, y + 1) + at(x + 1, y) - at(x, y) + (image.pixelAt(x, y) == probe.colour);
    const int side = 2 * radius + 1;
    long best = -1;
    for (int y = radius; y + radius < h; ++y) {
        for (int x = radius; x + radius < w; ++x) {
            const int x0 = x - radius, y0 = y - radius;
            if (at(x0 + side, y0 + side) - at(x0, y0 + side) - at(x0 + side, y0) + at(x0, y0) != side * side)
                continue;
            const long distance =
                static_cast<long>(x - w / 2) * (x - w / 2) + static_cast<long>(y - h / 2) * (y - h / 2);
            if (best < 0 || distance < best) {
                best = distance;
                probe = {true, x, y, probe.colour};
            }
        }
    }
    return probe;
}

class SampleArtGalleryTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        FARM_REQUIRE_GL();
        ASSERT_TRUE(std::filesystem::is_directory(kServed)) << kServed << " (build the content first)";
        engine::FileUtils::getInstance()->addSearchPath(kServed, true);
        std::ifstream in(kServed + "amf/1.amf", std::ios::binary);
        ConfigLoadResult result = ConfigPackage::load(std::vector<std::uint8_t>(
            (std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        ASSERT_TRUE(result.ok()) << result.error;
        tables_ = result.tables;
        GameConfig::setCurrentConfig(tables_.get());
        engine::Renderer::getInstance().attachTo(director());
        scene()->addChild(engine::LayerColor::create({70, 80, 90, 255}), -10);
    }
    void TearDown() override {
        if (engine::Renderer::getInstance().hasContext())
            engine::Renderer::getInstance().detachFrom(director());
        engine::TextureCache::getInstance().removeAllTextures();
        GameConfig::setCurrentConfig(nullptr);
        tables_ = nullptr;
        HeadlessRuntime::TearDown();
    }

    template <typename Row>
    static std::vector<Row*> rows() {
        std::vector<Row*> out;
        if (engine::Dictionary* table = GameConfig::getConfig(Row::kTableName)) {
            for (const auto& entry : *table)
                out.push_back(dynamic_cast<Row*>(entry.second));
        }
        return out;
    }

    // The next cell's lower-left corner, row by row from the top.
    engine::Point nextCell() {
        const int column = placed_ % kColumns, line = placed_ / kColumns;
        ++placed_;
        return {kMargin + column * kPitch, 640 - kMargin - kCell - line * kPitch};
    }
    // Starts the next group of cells on a new line.
    void newLine() { placed_ = (placed_ + kColumns - 1) / kColumns * kColumns; }

    // An item through its widget, which shows the item row's picture.
    void addItem(ItemConfig* row) {
        ItemNameWithNum* widget = ItemNameWithNum::create();
        widget->initWithItemAndNum(row->gid, 0, kCell, kCell);
        widget->showLabel(false);
        const engine::Point corner = nextCell();
        widget->setPosition(corner.x, corner.y);
        scene()->addChild(widget);
        cells_.push_back({"item " + std::to_string(row->gid), row->getImage(), widget->getIcon()});
    }
    // A picture named by a row's operation, scaled to the cell with its proportions.
    void addPicture(const std::string& what, const std::string& picture) {
        CustomerSprite* sprite = CustomerSprite::create(picture);
        ASSERT_NE(sprite, nullptr) << what << ": " << picture;
        const engine::Size size = sprite->getContentSize();
        sprite->setScale(std::min(kCell / size.width, kCell / size.height));
        const engine::Point corner = nextCell();
        sprite->setPosition(corner.x + kCell / 2, corner.y + kCell / 2);
        scene()->addChild(sprite);
        cells_.push_back({what, picture, sprite});
    }

    // The drawn pixel at a picture's pixel (from its top-left corner).
    static std::uint32_t drawnAt(const Cell& cell, int x, int y) {
        const engine::Size size = cell.sprite->getContentSize();
        const engine::Point at = cell.sprite->convertToWorldSpace({x + 0.5f, size.height - y - 0.5f});
        return engine::Renderer::getInstance().readPixel(static_cast<int>(std::floor(at.x)),
                                                         static_cast<int>(std::floor(at.y)));
    }

    engine::RefPtr<engine::Dictionary> tables_;
    std::vector<Cell> cells_;
    int placed_ = 0;
};

TEST_F(SampleArtGalleryTest, EveryItemBuildingAndAnimalShowsItsOwnPicture) {
    const std::vector<ItemConfig*> items = rows<ItemConfig>();
    const std::vector<BuildingConfig*> buildings = rows<BuildingConfig>();
    const std::vector<FeedAnimalConfig*> animals = rows<FeedAnimalConfig>();
    ASSERT_FALSE(items.empty());
    ASSERT_FALSE(buildings.empty());
    ASSERT_FALSE(animals.empty());
    for (ItemConfig* row : items)
        addItem(row);
    newLine();
    for (BuildingConfig* row : buildings)
        addPicture("building icon " + std::to_string(row->gid), row->getIcon());
    newLine();
    for (BuildingConfig* row : buildings) {
        // An animated decoration has no picture: the map draws its clip (a big one its small one's).
        const int clipId = row->gid % 2 == 0 ? row->gid - 1 : row->gid;
        if (row->type == BuildingConfig::kDecoration &&
            !std::filesystem::exists(kServed + "var/build/image/" + std::to_string(row->gid) + ".png") &&
            std::filesystem::exists(kServed + "var/animation/building/" + std::to_string(clipId) + ".ani"))
            continue;
        addPicture("building " + std::to_string(row->gid), row->getImage());
    }
    newLine();
    for (FeedAnimalConfig* row : animals)
        addPicture("animal " + std::to_string(row->gid), row->getImage());
    const std::size_t sampleCells = cells_.size();
    // A row without art of its own, drawn last: the checks below tell its fallback apart.
    ItemConfig* artless = ItemConfig::generateByAmf(mox::MoxASObject::objectWithoutClassName(0));
    ASSERT_NE(artless, nullptr);
    addPicture("item without art", artless->getImage());
    ASSERT_EQ(cells_.back().picture, GameConfig::kDefaultImage);

    stepFrames(1);
    engine::Image screen = engine::Renderer::getInstance().captureScreen();
    ASSERT_EQ(screen.getWidth(), 960);
    EXPECT_TRUE(screen.saveToFile(std::string(FARM_BINARY_DIR) + "/ui-gallery-sample-farm.png"));

    engine::Image fallback;
    ASSERT_TRUE(fallback.initWithFile(kServed + GameConfig::kDefaultImage));
    const std::uint32_t fallbackColour = probeOf(fallback, 2).colour;
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const Cell& cell = cells_[i];
        SCOPED_TRACE(cell.what + " (" + cell.picture + ")");
        if (i < sampleCells) {
            EXPECT_NE(cell.picture, GameConfig::kDefaultImage);
        }
        engine::Image picture;
        ASSERT_TRUE(picture.initWithFile(kServed + cell.picture));
        // A screen pixel covers 1 / scale picture pixels: the probe's patch is wider than that.
        const float scale = std::min(cell.sprite->getScaleX(), cell.sprite->getScaleY());
        const Probe probe = probeOf(picture, static_cast<int>(std::ceil(0.5f / scale)) + 2);
        ASSERT_TRUE(probe.found);
        const std::uint32_t drawn = drawnAt(cell, probe.x, probe.y);
        EXPECT_TRUE(engine::test::colorNear(drawn, probe.colour, 4));
        EXPECT_FALSE(engine::test::colorNear(drawn, kBackground, 4));
        EXPECT_EQ(static_cast<bool>(engine::test::colorNear(drawn, fallbackColour, 4)), i >= sampleCells);
    }
}

}  // namespace
