#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "tests/ui/UiFixture.h"

namespace ui::test {

// Writes a movie of the named clips (one quad per frame) with its picture under a game name such as
// "ui/animation/public_texiao" (".ani" and ".png" added).
inline void writeMovie(const std::string& writable, const std::string& name,
                       const std::vector<std::pair<std::string, int>>& clips) {
    ani::Movie movie;
    movie.frameRate = 30;
    for (const auto& [clipName, frames] : clips) {
        ani::Clip clip;
        clip.name = clipName;
        for (int i = 0; i < frames; ++i)
            clip.frames.push_back({ani::Quad::rect(0, 0, 10, 10)});
        movie.clips.push_back(std::move(clip));
    }
    const std::vector<std::uint8_t> bytes = ani::writeAni(movie);
    std::filesystem::create_directories(std::filesystem::path(writable + name).parent_path());
    std::ofstream(writable + name + ".ani", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    engine::test::writePicture(writable + name + ".png", 16, 16, {255, 255, 255, 255});
}

}  // namespace ui::test
