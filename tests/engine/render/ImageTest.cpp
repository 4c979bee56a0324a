#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

TEST(ImageTest, PngRoundTripKeepsStraightAlpha) {
    Image image(3, 2);
    image.setPixel(0, 0, 200, 100, 50, 128);
    image.setPixel(2, 1, 1, 2, 3, 255);
    std::vector<std::uint8_t> png = image.encode(Image::Format::Png);
    Image decoded;
    ASSERT_TRUE(decoded.initWithData(png.data(), png.size()));
    EXPECT_EQ(decoded.getWidth(), 3);
    EXPECT_EQ(decoded.getHeight(), 2);
    EXPECT_EQ(decoded.pixelAt(0, 0), 0xC8643280u);
    EXPECT_EQ(decoded.pixelAt(2, 1), 0x010203FFu);
}

TEST(ImageTest, JpegIsChosenByExtensionAndDecodes) {
    Image image(16, 16);
    image.fillRect(0, 0, 16, 16, 0, 0, 255, 255);
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("image.JPG");
    ASSERT_TRUE(image.saveToFile(path));
    Image decoded;
    ASSERT_TRUE(decoded.initWithFile(path));
    std::uint32_t p = decoded.pixelAt(8, 8);
    EXPECT_LT(p >> 24, 8u);
    EXPECT_GT((p >> 8) & 0xFF, 240u);
}

TEST(ImageTest, RefusesWhatItCannotDecode) {
    const std::uint8_t garbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3};
    Image image;
    EXPECT_FALSE(image.initWithData(garbage, sizeof garbage));
    EXPECT_TRUE(image.empty());
    EXPECT_FALSE(image.initWithData(nullptr, 0));
    EXPECT_FALSE(image.initWithFile("/nonexistent/file.png"));
    // A truncated PNG.
    Image small(8, 8);
    auto png = small.encode(Image::Format::Png);
    EXPECT_FALSE(image.initWithData(png.data(), png.size() / 2));
    // A header that claims a picture far too large to hold is refused before decoding.
    Image wide(1, 1);
    auto header = wide.encode(Image::Format::Png);
    header[16] = 0x00, header[17] = 0x01, header[18] = 0x00, header[19] = 0x00;  // width 65536
    EXPECT_FALSE(image.initWithData(header.data(), header.size()));
}

}  // namespace
}  // namespace engine
