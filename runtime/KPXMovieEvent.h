#pragma once

#include <string>
#include <vector>

// One entry of a movie-clip file's event table.
class KPXMovieEvent {
public:
    // Prefix of a continuing event's name in the file; the event's own name is what follows.
    static constexpr const char* kContinuePrefix = "EVENT_CONTINUE:";
    // Joins a continuing event's name and the first word of its data into its key.
    static constexpr const char* kKeySeparator = "@@@@";

    KPXMovieEvent(const std::string& fileName, const char* data, int dataLength, int markerWidth,
                  int markerHeight);

    const std::string& getName() const { return name_; }
    // The data bytes followed by one zero byte, or null when the event has none.
    const char* getData() const { return data_.empty() ? nullptr : data_.data(); }
    int getDataLength() const { return dataLength_; }
    int getMarkerWidth() const { return markerWidth_; }
    int getMarkerHeight() const { return markerHeight_; }
    bool isContinue() const { return continue_; }
    // Continuing events are tracked by this key (empty for plain events).
    const std::string& getKey() const { return key_; }

private:
    std::string name_;
    std::vector<char> data_;
    int dataLength_ = 0;
    int markerWidth_ = -1;
    int markerHeight_ = -1;
    bool continue_ = false;
    std::string key_;
};
