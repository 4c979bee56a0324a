#pragma once

// The new-event poster's art under a content root, for the suites that show the poster.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/ani/AniWriter.h"

namespace ui_test {

// The poster's clip "open" of 60 frames at 30 frames per second, under its content name.
inline void writePoster(const std::string& root) {
    ani::Movie movie;
    ani::Clip clip;
    clip.name = "open";
    for (int i = 0; i < 60; ++i)
        clip.frames.push_back({ani::Quad::rect(0, 0, 10, 10)});
    movie.clips = {clip};
    std::filesystem::create_directories(root + "ui/animation");
    ASSERT_TRUE(ani::writeFile(root + "ui/animation/huodonghaibao.ani", ani::writeAni(movie)));
    ASSERT_TRUE(ani::writeFile(root + "ui/animation/huodonghaibao.png",
                               ani::encodePng(2, 2, std::vector<std::uint8_t>(16, 255))));
}

}  // namespace ui_test
