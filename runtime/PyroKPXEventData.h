#pragma once

#include <optional>
#include <string>

// The text of a particle clip event: "file" or "file@emitter", then options "key=value" (keys and
// values taken in lower case): slowstop, scale, rotation, emanate, zorder, maxlife.
struct PyroKPXEventData {
    std::string firstWord;
    std::string file;
    std::string emitter;  // empty: every emitter of the file
    bool slowstop = true;
    float scale = 1.0f;
    float rotation = 0;
    bool emanate = false;  // accepted; playback does not use it
    int zorder = 0;
    bool maxlifeStage = false;  // "maxlife=stage": the effect fades out on its own after the clip

    // Null when the text names no file.
    static std::optional<PyroKPXEventData> parse(const std::string& text);
};
