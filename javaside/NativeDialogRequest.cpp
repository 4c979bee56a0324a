/*
 * Splits a dialog request into its fields and sends the pressed button's index back under the
 * event name that the request carried.
 */
#include "javaside/NativeDialogRequest.h"

#include <vector>

#include "javaside/NativeCallbacks.h"

namespace javaside {

std::optional<NativeDialogRequest> NativeDialogRequest::parse(const std::string& text) {
    constexpr std::size_t kFields = 6;
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Stops at seven pieces, one more than is valid, which is enough to refuse a longer text
    // without splitting the rest. Empty pieces count: "t|m|ok|||e" gives six fields, two of them
    // empty buttons.
    while (fields.size() < kFields + 1) {
        std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    if (fields.size() != kFields)
        return std::nullopt;
    NativeDialogRequest request;
    request.title = fields[0];
    request.message = fields[1];
    request.buttons = {fields[2], fields[3], fields[4]};
    request.event = fields[5];
    return request;
}

bool postDialogAnswer(const std::string& event, int button) {
    return !event.empty() && callNaviteNotifyEventWithObject(event, button);
}

}  // namespace javaside
