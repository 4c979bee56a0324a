/*
 * Builds the notification name for a command number: 2001 gives "commandType:2001".
 */
#include "state/CommandManager.h"

std::string CommandManager::getCommandTypeListner(int type) {
    return "commandType:" + std::to_string(type);
}
