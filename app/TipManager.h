#pragma once

#include <string>

#include "app/SingletonSeam.h"

// Floating one-line tips in the top overlay. Placeholder: the singleton the shell destroys at a
// restart and the tip it shows, showing nothing until the top overlay is built.
class TipManager : public SingletonSeam<TipManager> {
public:
    virtual void showTipInfo(const std::string& /*text*/) {}
};
