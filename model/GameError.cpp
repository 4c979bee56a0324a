#include "model/GameError.h"

#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

namespace mox {

GameError* GameError::generateByAmf(MoxASObject* node) {
    if (node == nullptr || node->getType() == kAmfNull)
        return nullptr;
    auto* error = new GameError();
    error->autorelease();
    if (MoxASObject* value = node->valueForKey("errorCode"))
        error->errorCode = GameConfig::intValue(value);
    if (MoxASObject* value = node->valueForKey("errorMessage"))
        error->errorMessage = GameConfig::textValue(value);
    return error;
}

}  // namespace mox
