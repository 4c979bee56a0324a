/*
 * Takes over the clip's tables by move; quadOffsets must hold one entry more than the clip has
 * frames.
 */
#include "runtime/KPXMovieClip.h"

#include <utility>

KPXMovieClip::KPXMovieClip(std::string name, std::vector<int> quadOffsets,
                           std::vector<_kpxV3F_C4B2_T2F_Quad> quads,
                           std::vector<std::vector<KPXEventInfo>> frameEvents)
    : name_(std::move(name)),
      quadOffsets_(std::move(quadOffsets)),
      quads_(std::move(quads)),
      frameEvents_(std::move(frameEvents)) {}
