#pragma once

#include <string>

// Names of the notifications under which replies to commands are posted.
class CommandManager {
public:
    // "commandType:<type>".
    static std::string getCommandTypeListner(int type);
};
