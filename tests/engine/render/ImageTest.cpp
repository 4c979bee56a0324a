#include "engine/render/Image.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "tests/support/ScratchFolder.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's allocation hooks (GCC ships the runtime without its headers).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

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

// The picture's scan names Huffman tables (2 and 3) that the file never defines: the decoder must refuse
// it instead of reading tables that hold nothing.
std::vector<std::uint8_t> jpegNamingUndefinedTables() {
    Image image(16, 16);
    image.fillRect(0, 0, 8, 16, 250, 10, 10, 255);
    std::vector<std::uint8_t> jpeg = image.encode(Image::Format::Jpeg);
    for (std::size_t at = 2; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] != 0xFF || jpeg[at + 1] != 0xDA)
            continue;
        const std::size_t components = jpeg[at + 4];
        for (std::size_t c = 0; c < components; ++c)
            jpeg[at + 6 + 2 * c] = 0x23;  // DC table 2, AC table 3
        return jpeg;
    }
    ADD_FAILURE() << "no start of scan";
    return jpeg;
}

TEST(ImageTest, DamagedJpegsAreRefusedWithoutReadingPastTheirTables) {
    std::vector<std::uint8_t> undefinedTables = jpegNamingUndefinedTables();
    Image image;
    EXPECT_FALSE(image.initWithData(undefinedTables.data(), undefinedTables.size()));
    EXPECT_TRUE(image.empty());
    // A header alone, or one cut off before its scan, holds no picture.
    std::vector<std::uint8_t> whole = Image(8, 8).encode(Image::Format::Jpeg);
    for (std::size_t keep : {std::size_t{3}, std::size_t{20}, whole.size() / 3}) {
        EXPECT_FALSE(image.initWithData(whole.data(), keep)) << keep << " bytes";
    }
    int width = 0, height = 0;
    EXPECT_TRUE(Image::readSize(whole.data(), whole.size(), width, height));
    EXPECT_EQ(width, 8);
    EXPECT_EQ(height, 8);
}

#if defined(__SANITIZE_ADDRESS__)
// The largest allocation made while the hook is installed (the address sanitizer reports each one).
std::atomic<std::size_t> largestAllocation{0};
void recordAllocation(const volatile void*, std::size_t size) {
    std::size_t seen = largestAllocation.load();
    while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
    }
}
void recordFree(const volatile void*) {}
#endif

TEST(ImageTest, APngWhoseChunkAsksForGigabytesIsRefusedBeforeDecoding) {
#if defined(__SANITIZE_ADDRESS__)
    std::vector<std::uint8_t> png = Image(2, 2).encode(Image::Format::Png);
    const std::size_t idat = 33;  // after the signature and the IHDR chunk
    ASSERT_EQ(std::string(png.begin() + idat + 4, png.begin() + idat + 8), "IDAT");
    png[idat] = 0x7F, png[idat + 1] = 0xFF, png[idat + 2] = 0xFF, png[idat + 3] = 0xF0;  // 2 GiB
    static const bool installed =
        __sanitizer_install_malloc_and_free_hooks(recordAllocation, recordFree) != 0;
    ASSERT_TRUE(installed);
    largestAllocation = 0;
    Image image;
    EXPECT_FALSE(image.initWithData(png.data(), png.size()));
    EXPECT_LT(largestAllocation.load(), std::size_t{1} << 20);
#else
    GTEST_SKIP() << "allocations are seen only under the address sanitizer";
#endif
}

TEST(ImageTest, LargeImagesOfLittleDataStillDecode) {
    // Flat colour compresses far, but not beyond what deflate and JPEG can do.
    Image flat(2048, 2048);
    flat.fillRect(0, 0, 2048, 2048, 10, 200, 30, 255);
    for (Image::Format format : {Image::Format::Png, Image::Format::Jpeg}) {
        std::vector<std::uint8_t> bytes = flat.encode(format);
        Image decoded;
        ASSERT_TRUE(decoded.initWithData(bytes.data(), bytes.size())) << bytes.size() << " bytes";
        EXPECT_EQ(decoded.getWidth(), 2048);
    }
}

}  // namespace
}  // namespace engine
