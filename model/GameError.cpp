/*
 * Recognises the server's error object by its class name and turns it into a GameError; create
 * also serves callers that have no node.
 */
#include "model/GameError.h"

#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace mox {

GameError* GameError::generateByAmf(MoxASObject* node) {
    // The type is tested first, so the class name is read only from an object node.
    if (node == nullptr || node->getType() != kAmfObject || node->getClassName() != kClassName)
        return nullptr;
    GameError* error = create(GameConfig::intValue(node->valueForKey("errorCode")),
                              GameConfig::textValue(node->valueForKey("errorMessage")));
    return error;
}

GameError* GameError::create(int code, std::string message) {
    auto* error = new GameError();
    error->errorCode = code;
    error->errorMessage = std::move(message);
    error->autorelease();
    return error;
}

}  // namespace mox
