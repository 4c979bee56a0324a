#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace mox {

class MoxASObject;

// The error object the server sends in place of a reply.
class GameError : public engine::Ref {
public:
    static GameError* generateByAmf(MoxASObject* node);

    int errorCode = 0;
    std::string errorMessage;

private:
    GameError() = default;
};

}  // namespace mox
