#pragma once

#include "engine/base/Ref.h"
#include "runtime/KPXMovieTypes.h"

class KPXMovieClipInstance;
class ZhuanPanWindow;

// Ends a pass of the crystal ball's clip: the spin (kind 1) draws the prize, the prize (any other
// kind) becomes ready to collect. It does not retain the window, whose own stage runs the clip.
class ZhuanPanWindowMovieListener : public engine::Ref {
public:
    static constexpr int kSpin = 1;
    static constexpr int kPrize = 2;

    static ZhuanPanWindowMovieListener* create(ZhuanPanWindow* window, int kind);
    bool onEventListener(KPXMovieClipInstance* instance, const char* name, const char* data, int length,
                         const kpxEventExData* placement, _kpxContinueEventState state, void* event);

private:
    ZhuanPanWindowMovieListener(ZhuanPanWindow* window, int kind) : window_(window), kind_(kind) {}
    ZhuanPanWindow* window_;
    int kind_;
};
