#pragma once

#include <string>

namespace mox {
class MoxASObject;
}

namespace devserver {

// The game server's check of the farm commands that name one of the player's objects: a building's
// star and repair (10004, 10009), a delivered or expired order (60001, 60002) and a mystery box opened
// or dismissed (60007, 60009). An object is known when the stored player record lists it, or when its
// id is above the record's "curOid" (the client made it since); a box is 1 or 2. Other commands are
// not checked.
class FarmObjects {
public:
    // The error code the server answers a command about an object it does not know.
    static constexpr int kUnknownObject = 5;

    // Whether the command names an object the record does not hold.
    static bool namesUnknownObject(int type, const std::string& args, const mox::MoxASObject* record);
};

}  // namespace devserver
