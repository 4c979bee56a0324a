#pragma once

#include <string>

#include "app/SingletonSeam.h"

// The player action layer. Placeholder: the operations the shell calls, doing nothing until the
// action layer is built on the player model.
class PlayerManager : public SingletonSeam<PlayerManager> {
public:
    virtual void getRewardListAction() {}
    // Runs after the host player took a level (level-up window, wheel renewal).
    virtual void playerLevelUp() {}
    virtual void logPlayerOtpInfo(int /*event*/, int /*value*/) {}
    virtual void bindPlayerToThirdPartAction(int /*type*/, const std::string& /*id*/,
                                             const std::string& /*info1*/, const std::string& /*info2*/) {}
};
