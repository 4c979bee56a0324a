#pragma once

#include <cstdint>

// Plain types shared by the movie-clip reader, stage and instances.

// One vertex as the stage uploads it: position, multiplying colour, added colour, texture coordinates.
struct _kpxV3F_C4B2_T2F {
    float x = 0, y = 0, z = 0;
    std::uint8_t mcolor[4] = {0, 0, 0, 0};
    std::uint8_t acolor[4] = {0, 0, 0, 0};
    float u = 0, v = 0;
};
static_assert(sizeof(_kpxV3F_C4B2_T2F) == 28);

// Vertex 0 and vertex 3 are opposite corners: drawn as the triangles (0, 1, 2) and (3, 2, 1).
struct _kpxV3F_C4B2_T2F_Quad {
    _kpxV3F_C4B2_T2F v[4];
};
static_assert(sizeof(_kpxV3F_C4B2_T2F_Quad) == 112);

// Placement of an event marker, handed to listeners as a pointer to these 14 floats.
struct kpxEventExData {
    float width = -1.0f;
    float height = -1.0f;
    float corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};  // P0.x, P0.y, P1.x, P1.y, P2.x, P2.y, P3.x, P3.y
    float centerX = 0;
    float centerY = 0;
    float scale = 1.0f;
    float rotation = 0;
};
static_assert(sizeof(kpxEventExData) == 14 * sizeof(float));

// State passed with a firing: plain event, or a continuing event that begins, continues or ends.
enum _kpxContinueEventState {
    KPX_EVENT_PLAIN = 0,
    KPX_EVENT_BEGIN = 1,
    KPX_EVENT_CONTINUE = 2,
    KPX_EVENT_END = 3,
};
