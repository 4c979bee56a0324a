#pragma once

namespace engine {

// What the game implements to be run by the host.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // The GL context (if any) and the director are ready; set the design resolution and run a scene.
    // False stops the host.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window was minimised (the app went to the background).
    virtual void applicationDidEnterBackground() = 0;
    // The window was restored after being minimised.
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
