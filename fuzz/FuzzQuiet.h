#pragma once

#include <string_view>

#include "engine/core/Log.h"

namespace fuzz {

// Readers log what they refuse; under the fuzzer every input is a refusal to log, so the log goes.
inline void quiet() {
    static const bool done = (engine::setLogSink([](std::string_view) {}), true);
    (void)done;
}

}  // namespace fuzz
