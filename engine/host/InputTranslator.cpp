/*
 * Keeps track of the pressed mouse button and the fingers that are down, and turns SDL events into
 * calls on the sink. A touch lives from its down event to its up event or a cancel; motion and up
 * events without a known touch are dropped, so the sink gets no move or end without a begin.
 * Positions are converted to design coordinates on arrival, and the last one is stored for the
 * cancel that minimising causes. The sink is called directly from handle(), after the translator's
 * own state is updated.
 */
#include "engine/host/InputTranslator.h"

#include <SDL2/SDL_stdinc.h>

#include "engine/render/GLView.h"

namespace engine {

// Gives the finger a small number of its own, which it keeps until it lifts or is cancelled. With
// ids 1 and 3 in use, a new finger gets 2.
int InputTranslator::idForFinger(SDL_FingerID finger, Point location) {
    // Smallest free id above the mouse's.
    auto used = [this](int candidate) {
        for (const auto& [other, touch] : fingers_) {
            if (touch.id == candidate)
                return true;
        }
        return false;
    };
    int id = kMouseTouchId + 1;
    while (used(id))
        ++id;
    fingers_.emplace(finger, HostTouch{id, location});
    return id;
}

void InputTranslator::cancelAll() {
    std::vector<HostTouch> cancelled;
    if (mouseDown_)
        cancelled.push_back({kMouseTouchId, mouseLocation_});
    for (const auto& [finger, touch] : fingers_)
        cancelled.push_back(touch);
    // The state is emptied before the sink is called, so a later up event for one of these touches
    // finds nothing and is not reported as an end as well.
    mouseDown_ = false;
    fingers_.clear();
    if (!cancelled.empty())
        sink_.touchesCancelled(cancelled);
}

void InputTranslator::handle(const SDL_Event& event) {
    const Size frame = view_.getFrameSize();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a finger as mouse events marked SDL_TOUCH_MOUSEID; taking those
            // too would deliver one finger twice, as itself and as the mouse.
            if (event.button.button == SDL_BUTTON_LEFT && event.button.which != SDL_TOUCH_MOUSEID &&
                !mouseDown_) {
                mouseDown_ = true;
                mouseLocation_ = view_.frameToDesign(
                    Point(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
                sink_.touchesBegan({{kMouseTouchId, mouseLocation_}});
            }
            break;
        case SDL_MOUSEMOTION:
            if (mouseDown_ && event.motion.which != SDL_TOUCH_MOUSEID) {
                mouseLocation_ = view_.frameToDesign(
                    Point(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
                sink_.touchesMoved({{kMouseTouchId, mouseLocation_}});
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
                // A second down for a finger already held is ignored, so its id and stored
                // position stay as they are.
                if (fingers_.count(event.tfinger.fingerId))
                    break;
                sink_.touchesBegan({{idForFinger(event.tfinger.fingerId, location), location}});
            } else {
                auto it = fingers_.find(event.tfinger.fingerId);
                if (it == fingers_.end())
                    break;
                // Copied out because erase() below invalidates the iterator while the id is still
                // needed for the end.
                const HostTouch touch{it->second.id, location};
                if (event.type == SDL_FINGERMOTION) {
                    // cancelAll() reports this position if the touch is cut short.
                    it->second.location = location;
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
                // Return does not arrive as SDL_TEXTINPUT, so the line break is made here;
                // printable characters are left to that event.
                sink_.textInput("\n");
            }
            break;
        case SDL_TEXTINPUT:
            sink_.textInput(event.text.text);
            break;
        case SDL_TEXTEDITING:
            sink_.textEditing(event.edit.text);
            break;
        case SDL_TEXTEDITING_EXT:
            // A composition too long for the event itself; its text is ours to free.
            sink_.textEditing(event.editExt.text ? event.editExt.text : "");
            SDL_free(event.editExt.text);
            break;
        case SDL_WINDOWEVENT:
            // The flag pairs the two calls: SHOWN also arrives when a window first appears, and
            // that must not report a foreground with no background before it.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized_) {
                minimized_ = true;
                // Touches in flight do not survive going to the background.
                cancelAll();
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
