#pragma once

#include <string>

#include "app/SingletonSeam.h"

// The one way to show a floating one-line tip (in the top overlay), usually why an action was refused.
class TipManager : public SingletonSeam<TipManager> {
public:
    // Colour flags of a tip: yellow (the default) or orange.
    static constexpr int kYellow = 1;
    static constexpr int kOrange = 0;

    // A yellow tip.
    virtual void showTipInfo(const std::string& text) { showTipMessage(text, kYellow); }
    // A tip in the colour of the flag (non-zero yellow, zero orange).
    virtual void showTipMessage(const std::string& text, int colourFlag);
};
