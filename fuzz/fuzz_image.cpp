// Images (PNG, JPEG) come with the downloaded content and inside movie clips: any bytes must be
// refused before the decoder is asked for more than the data can hold, or decoded; a small decoded
// image written as PNG reads back as the same pixels.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Image.h"
#include "runtime/KPXMemTextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)KPXMemTextureCache::fitsTexture(data, size);
    engine::Image image;
    if (!image.initWithData(data, size)) {
        if (!image.empty())
            __builtin_trap();  // a refusal leaves the image empty
        return 0;
    }
    if (image.getData().size() != static_cast<std::size_t>(image.getWidth()) * image.getHeight() * 4)
        __builtin_trap();
    if (static_cast<long long>(image.getWidth()) * image.getHeight() <= 64 * 64) {
        std::vector<std::uint8_t> png = image.encode(engine::Image::Format::Png);
        engine::Image again;
        if (!again.initWithData(png.data(), png.size()) || again.getData() != image.getData())
            __builtin_trap();
    }
    return 0;
}
