#pragma once

#include <string>

#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

// The one way to show a floating one-line tip (in the top overlay), usually why an action was refused.
// It is the core's TipManagerSeam (installed by the app's wiring).
class TipManager : public SingletonSeam<TipManager>, public TipManagerSeam {
public:
    // Colour flags of a tip: yellow (the default) or orange.
    static constexpr int kYellow = 1;
    static constexpr int kOrange = 0;

    // A yellow tip.
    void showTipInfo(const std::string& text) override { showTipMessage(text, kYellow); }
    // A tip in the colour of the flag (non-zero yellow, zero orange).
    virtual void showTipMessage(const std::string& text, int colourFlag);
};
