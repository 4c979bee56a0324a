#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

// One finger (or the mouse) in design coordinates; ids are small and reused after the finger lifts.
struct HostTouch {
    int id = 0;
    Point location;
};

// Where the host's translated window events go.
class HostInputSink {
public:
    virtual ~HostInputSink() = default;
    virtual void touchesBegan(const std::vector<HostTouch>& touches) = 0;
    virtual void touchesMoved(const std::vector<HostTouch>& touches) = 0;
    virtual void touchesEnded(const std::vector<HostTouch>& touches) = 0;
    virtual void touchesCancelled(const std::vector<HostTouch>& touches) = 0;
    virtual void keyBack() = 0;
    virtual void textInput(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // An input method's composition in progress (empty when it ends); the chosen text follows as
    // textInput.
    virtual void textEditing(const std::string& utf8) = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void frameResized(int width, int height) = 0;
    virtual void quit() = 0;
};

}  // namespace engine
