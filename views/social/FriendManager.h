#pragma once

#include <string>

#include "platform/SingletonSeam.h"

// The friend lists, requests and visits. Placeholder: the singleton the shell creates and destroys at a
// restart, with the operations it, the home screen and the windows call doing nothing yet (a test double
// records them), and the visit source the map reads.
class FriendManager : public SingletonSeam<FriendManager> {
public:
    // Sends the queued player-summary requests (every frame once in the game).
    virtual void checkNeedReq() {}
    // Leaves a visited farm for the player's own (the home screen's button while visiting).
    virtual void backToHomeAction() {}
    // Leaves for another player's farm (the visit source as visitSource); 1 when the visit was started.
    virtual int visitOtherCityAction(const std::string& /*name*/, int /*source*/) { return 1; }
    // Asks another player to be a friend; 1 when the request was sent, 2 when it was refused.
    virtual int addFriendAction(const std::string& /*name*/) { return 2; }
    virtual bool checkIsFriend(const std::string& /*name*/) { return false; }
    virtual bool checkIsReqFriend(const std::string& /*name*/) { return false; }
    // Queues a request for another player's summary, which views poll for until it arrives.
    virtual void addNeedSimpleInfo(const std::string& /*name*/) {}

    // How the next farm switch arrives: 0 at the visited farm's roadside shop, any other value at its
    // achievement board (the map centres there; at home only 1 does).
    int visitSource = 0;
};
