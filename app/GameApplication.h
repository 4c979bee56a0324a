#pragma once

#include "engine/host/ApplicationDelegate.h"

// The application delegate: the host calls it at launch and when the app goes to the background or
// comes back.
class GameApplication : public engine::ApplicationDelegate {
public:
    // Reads the deployment settings (environment, then the command line) and the cipher keys.
    GameApplication(int argc, const char* const* argv);

    // Sets up the director and runs the root scene; false when a setting is malformed.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    bool settingsValid_ = true;
};
