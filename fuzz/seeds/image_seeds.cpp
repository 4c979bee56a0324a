// Seeds of fuzz_image: PNG and JPEG images as the engine and the content's art writer write them,
// of a few sizes and with transparent, opaque and patterned pixels, and the sample art's pictures.
#include <string>
#include <utility>
#include <vector>

#include "content/ani/AniWriter.h"
#include "engine/render/Image.h"
#include "fuzz/seeds/SeedFiles.h"

namespace {

// Kept as regression seeds: the inputs that once crashed the decoder, a JPEG whose scan names Huffman
// tables (2 and 3) it never defines, and the same picture cut off inside its scan.
std::vector<std::string> damagedJpegs(const engine::Image& image) {
    std::string jpeg = seeds::text(image.encode(engine::Image::Format::Jpeg, 80));
    std::vector<std::string> out = {jpeg.substr(0, jpeg.size() * 3 / 4)};
    const std::size_t scan = jpeg.find("\xFF\xDA");
    if (scan != std::string::npos && scan + 5 < jpeg.size()) {
        const std::size_t components = static_cast<unsigned char>(jpeg[scan + 4]);
        for (std::size_t c = 0; c < components && scan + 6 + 2 * c < jpeg.size(); ++c)
            jpeg[scan + 6 + 2 * c] = '\x23';
        out.push_back(jpeg);
    }
    return out;
}

}  // namespace

std::vector<std::string> seeds::image(const std::string& served) {
    engine::Image pattern(17, 9);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 17; ++x)
            pattern.setPixel(x, y, static_cast<std::uint8_t>(x * 15), static_cast<std::uint8_t>(y * 28), 90,
                             static_cast<std::uint8_t>((x + y) % 2 ? 255 : 40));
    }
    engine::Image flat(64, 32);
    flat.fillRect(0, 0, 64, 32, 30, 160, 40, 255);
    std::vector<std::string> out;
    for (const engine::Image* image : {&pattern, &flat}) {
        out.push_back(seeds::text(image->encode(engine::Image::Format::Png)));
        out.push_back(seeds::text(image->encode(engine::Image::Format::Jpeg, 80)));
    }
    out.push_back(seeds::text(ani::encodePng(1, 1, {255, 0, 0, 128})));
    for (std::string& damaged : damagedJpegs(pattern))
        out.push_back(std::move(damaged));
    for (std::string& file : servedFiles(served, {".png", ".jpg"}))
        out.push_back(std::move(file));
    return out;
}
