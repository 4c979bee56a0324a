#include "engine/host/InputTranslator.h"

#include "engine/host/HostInputSink.h"
#include "engine/render/GLView.h"

namespace engine {

int InputTranslator::idForFinger(SDL_FingerID finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end())
        return it->second;
    // Smallest free id above the mouse's.
    auto used = [this](int candidate) {
        for (const auto& [other, id] : fingers_) {
            if (id == candidate)
                return true;
        }
        return false;
    };
    int id = kMouseTouchId + 1;
    while (used(id))
        ++id;
    fingers_.emplace(finger, id);
    return id;
}

void InputTranslator::handle(const SDL_Event& event) {
    const Size frame = view_.getFrameSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                sink_.touchesBegan(
                    {{kMouseTouchId, view_.frameToDesign(Point(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)))}});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                sink_.touchesMoved(
                    {{kMouseTouchId, view_.frameToDesign(Point(static_cast<float>(event.motion.x),
                                                               static_cast<float>(event.motion.y)))}});
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                mouseDown_) {
                mouseDown_ = false;
                sink_.touchesEnded(
                    {{kMouseTouchId, view_.frameToDesign(Point(static_cast<float>(event.button.x),
                                                               static_cast<float>(event.button.y)))}});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            const Point location =
                view_.frameToDesign(Point(event.tfinger.x * frame.width, event.tfinger.y * frame.height));
            if (event.type == SDL_FINGERDOWN) {
                if (fingers_.count(event.tfinger.fingerId))
                    break;
                sink_.touchesBegan({{idForFinger(event.tfinger.fingerId), location}});
            } else {
                auto it = fingers_.find(event.tfinger.fingerId);
                if (it == fingers_.end())
                    break;
                const HostTouch touch{it->second, location};
                if (event.type == SDL_FINGERMOTION) {
                    sink_.touchesMoved({touch});
                } else {
                    fingers_.erase(it);
                    sink_.touchesEnded({touch});
                }
            }
            break;
        }
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK) {
                sink_.keyBack();
            } else if (event.key.keysym.sym == SDLK_BACKSPACE) {
                sink_.deleteBackward();
            } else if (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER) {
                sink_.textInput("\n");
            }
            break;
        case SDL_TEXTINPUT:
            sink_.textInput(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                // Touches in flight do not survive going to the background.
                std::vector<HostTouch> cancelled;
                if (mouseDown_)
                    cancelled.push_back({kMouseTouchId, {}});
                for (const auto& [finger, id] : fingers_)
                    cancelled.push_back({id, {}});
                mouseDown_ = false;
                fingers_.clear();
                if (!cancelled.empty())
                    sink_.touchesCancelled(cancelled);
                sink_.enterBackground();
            } else if ((event.window.event == SDL_WINDOWEVENT_RESTORED ||
                        event.window.event == SDL_WINDOWEVENT_SHOWN) &&
                       minimized_) {
                minimized_ = false;
                sink_.enterForeground();
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                sink_.frameResized(event.window.data1, event.window.data2);
            }
            break;
        case SDL_QUIT:
            sink_.quit();
            break;
        default:
            break;
    }
}

}  // namespace engine
