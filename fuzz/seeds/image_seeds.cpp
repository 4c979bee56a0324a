// Seeds of fuzz_image: PNG and JPEG images as the engine and the content's art writer write them,
// of a few sizes and with transparent, opaque and patterned pixels, and the sample art's pictures.
#include <string>
#include <utility>
#include <vector>

#include "content/ani/AniWriter.h"
#include "engine/render/Image.h"
#include "fuzz/seeds/SeedFiles.h"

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
    for (std::string& file : servedFiles(served, {".png", ".jpg"}))
        out.push_back(std::move(file));
    return out;
}
