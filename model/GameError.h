#pragma once

#include <string>
#include <string_view>

#include "engine/base/Ref.h"

namespace mox {

class MoxASObject;

// The error object the server sends in place of a reply payload.
class GameError : public engine::Ref {
public:
    static constexpr std::string_view kClassName = "com.velquorn.zelk.model.GameError";

    // The error of a node of the server's error class ("errorCode", "errorMessage"), auto-released;
    // null for a null node or a node of another class.
    static GameError* generateByAmf(MoxASObject* node);
    // A new auto-released error with the given code and message.
    static GameError* create(int code, std::string message);

    int errorCode = 0;
    std::string errorMessage;
};

}  // namespace mox
