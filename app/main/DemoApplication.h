#pragma once

#include "engine/host/ApplicationDelegate.h"

namespace farm {

// Stands in for the game's application delegate until the game's root scene exists: a scene that
// shows what the engine draws (sprites, a batch, English and Chinese text, a nine-slice frame, a
// grey sprite, a clipped list) with a button that counts taps.
class DemoApplication : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace farm
