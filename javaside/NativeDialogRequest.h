#pragma once

#include <array>
#include <optional>
#include <string>

namespace javaside {

// The native dialog request of the generic operation (code 111): title, message, three button texts
// (an unused one is empty) and the event that answers, joined by "|". The game keeps "|" out of the
// texts, so a request of any other field count is refused.
struct NativeDialogRequest {
    static constexpr int kOperationCode = 111;

    std::string title;
    std::string message;
    std::array<std::string, 3> buttons;
    std::string event;

    static std::optional<NativeDialogRequest> parse(const std::string& text);
};

// What the Java side does when the player presses a button: calls the game back
// (naviteNotifyEventWithObject) with the event and the button's index; nothing for an empty event
// name. False when the game was not called.
bool postDialogAnswer(const std::string& event, int button);

}  // namespace javaside
