#pragma once

// Sample movies for the movie-clip seeds, written with the content's clip writer: clips with quads of
// several frames, plain and continuing events placed on frames, embedded files and an embedded
// texture, in every file version.
#include <vector>

#include "content/ani/AniWriter.h"

namespace seeds {

inline ani::Movie sampleMovie(int version, bool withTexture) {
    ani::Movie movie;
    movie.version = version;
    movie.frameRate = 24;
    movie.events = {{"sound:harvest", "ding", 0, 0}, {"EVENT_CONTINUE:spark", "fx", 20, 10}};
    ani::Clip walk;
    walk.name = "walk";
    for (int frame = 0; frame < 4; ++frame) {
        const float x = static_cast<float>(frame) * 4;
        walk.frames.push_back(
            {ani::Quad::rect(x, 0, 16, 16, 0, 0, 0.5f, 0.5f),
             ani::Quad::rect(x, 16, 8, 8, 0.5f, 0.5f, 1, 1, {255, 128, 0, 200}, {10, 0, 0, 0})});
    }
    walk.references = {{0, 0, {0, 0, 20, 0, 20, 10, 0, 10}}, {2, 1, {5, 5, 25, 5, 25, 15, 5, 15}}};
    ani::Clip idle;
    idle.name = "idle";
    idle.frames = {{ani::Quad::rect(0, 0, 32, 32)}};
    movie.clips = {walk, idle};
    if (version >= 2) {
        movie.files = {{"fire.ppf", {1, 2, 3}}, {"empty", {}}};
        if (withTexture)
            movie.texture =
                ani::EmbeddedFile{"atlas.png", ani::encodePng(4, 4, std::vector<std::uint8_t>(64, 200))};
    }
    return movie;
}

}  // namespace seeds
