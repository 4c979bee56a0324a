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
