/*
 * Builds one event record by copying its data and, when the name carries the continue prefix,
 * stripping that prefix and deriving the tracking key.
 */
#include "runtime/KPXMovieEvent.h"

#include <cstring>

KPXMovieEvent::KPXMovieEvent(const std::string& fileName, const char* data, int dataLength, int markerWidth,
                             int markerHeight)
    : name_(fileName), dataLength_(dataLength), markerWidth_(markerWidth), markerHeight_(markerHeight) {
    if (data && dataLength > 0) {
        data_.assign(data, data + dataLength);
        data_.push_back('\0');
    } else {
        dataLength_ = 0;
    }
    std::size_t prefixLength = std::strlen(kContinuePrefix);
    if (name_.compare(0, prefixLength, kContinuePrefix) == 0) {
        continue_ = true;
        name_.erase(0, prefixLength);
        // For the name "EVENT_CONTINUE:EVENT_PYRO" and the data "a.pp 5" the key becomes
        // "EVENT_PYRO@@@@a.pp".
        key_ = name_ + kKeySeparator;
        if (!data_.empty()) {
            // The data as a zero-terminated text, up to its first space.
            std::string text(data_.data());
            key_ += text.substr(0, text.find(' '));
        }
    }
}
