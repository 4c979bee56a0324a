#pragma once

#include <string>

#include "app/DataManager.h"
#include "app/GameData.h"
#include "app/SingletonSeam.h"

// The player action layer. Placeholder: the operations the shell calls, doing nothing until the
// action layer is built on the player model.
class PlayerManager : public SingletonSeam<PlayerManager> {
public:
    virtual void getRewardListAction() {}
    // Asks for the running activities again: command 60018, sent at once.
    virtual void getSystemActivityAction() {
        if (DataManager* queue = GameData::getInstance()->getDataManager())
            queue->addCommand(kSystemActivityCommand, "", 1);
    }
    static constexpr int kSystemActivityCommand = 60018;
    // Runs after the host player took a level (level-up window, wheel renewal).
    virtual void playerLevelUp() {}
    virtual void logPlayerOtpInfo(int /*event*/, int /*value*/) {}
    virtual void bindPlayerToThirdPartAction(int /*type*/, const std::string& /*id*/,
                                             const std::string& /*info1*/, const std::string& /*info2*/) {}
};
