#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The chat service's answer to a chat request, a JSON object:
//   "curID"     the id of the newest line the service has answered (integer),
//   "messages"  the lines written since the request's last id, oldest first, each an object with
//               "type" (integer channel), "msg" (text), "name" (sender, optional, may be null) and
//               "gm" (a game master's line, optional).
// The answer comes from outside: a "curID" that is no integer reads as none, a "messages" that is no
// array as no lines, a line that is no object or lacks an integer "type" or a text "msg" is left out,
// and a "name" or "gm" of another type reads as absent.
struct ChatReply {
    struct Line {
        int type = 0;
        std::string message;
        std::optional<std::string> sender;
        bool gm = false;
    };

    bool isObject = false;  // false: not JSON, or not an object (the reason is in error)
    std::string error;
    std::optional<int> curId;
    std::vector<Line> lines;

    static ChatReply parse(std::string_view body);
};
