#pragma once

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

class PlayerFriendInfo;
namespace commandtext {
struct Command;
}

// The one place that changes the host's friends and requests, visits another farm and comes home,
// likes a visited farm and asks the server for other players' summaries. Each action checks the host
// model, changes what takes effect at once, queues one command and answers an action result (1 done,
// 2 refused after a tip or silently, 3 a purchase window or message is open). The visit and the way
// home take effect only with their replies: the dispatcher calls the two reply steps.
class FriendManager : public SingletonSeam<FriendManager>, public FriendManagerSeam {
public:
    static constexpr int kDone = 1;
    static constexpr int kRefused = 2;
    static constexpr int kShort = 3;
    // Every extension of the friend limit adds this many places.
    static constexpr int kFriendsPerExtension = 5;

    // The visit source of the friends window's visit and of a return home: the achievement board.
    static constexpr int kToAchievementBoard = 1;
    static constexpr int kToRoadsideShop = 0;

    ~FriendManager() override;

    int getFriendListAction();
    // Asks another player to be a friend.
    virtual int addFriendAction(const std::string& name);
    int agreeAddFriendAction(const std::string& name);
    int disAgreeAddFriendAction(const std::string& name);
    int removeFriendAction(const std::string& name);
    // Looks a player up by the id others see (the referral code); text typed by the player.
    int findFriendAction(const std::string& typedId);
    int extendFriendLimitAction();
    // Leaves for another player's farm; the source says where the map opens (visitSource).
    virtual int visitOtherCityAction(const std::string& name, int source);
    // Summaries of the names, joined by ",".
    int getFriendSimpleInfoAction(const std::string& names);
    int getCanAddFriendListAction();
    int getFriendDetailAction(const std::string& name);
    // Likes a farm: the mark is kept, the command goes only for another player's name.
    int friendDianZanAction(const std::string& name);
    // Leaves a visited farm for the player's own (the home screen's button while visiting).
    virtual void backToHomeAction();

    bool checkIsFriend(const std::string& name) override;
    bool checkIsReqFriend(const std::string& name) override;
    // The host has liked the player / the player has liked the host.
    bool checkIsCongBai(const std::string& name);
    bool checkIsCongBaiEd(const std::string& name);
    // Following is not offered: always false.
    bool checkIsGuanZhu(const std::string& name);
    bool checkIsGuanZhuEd(const std::string& name);

    // Queues a request for another player's summary, which views poll for until it arrives.
    virtual void addNeedSimpleInfo(const std::string& name);
    // Sends the queued summary requests, at most once per more than a second of server time (every
    // frame once in the game).
    virtual void checkNeedReq();

    void backToHomeSucc(int succ) override;
    void visitOtherPlayerResult(int succ) override;
    void setRecommendPlayers(engine::Array* players) override;

    // The players to recommend from the last recommendation reply; null until one arrives.
    engine::Array* getRecommendPlayers() const { return recommendPlayers_.get(); }
    const std::vector<std::string>& getPendingInfoNames() const { return pendingInfoNames_; }
    int getLastInfoRequestTime() const { return lastInfoRequestTime_; }

    // How the next farm switch arrives: 0 at the visited farm's roadside shop, any other value at its
    // achievement board (the map centres there; at home only 1 does).
    int visitSource = 0;

private:
    // The farm-switch steps both ways share: every window closed, the map emptied, the switch flagged,
    // the loading view up and the command queued.
    void startFarmSwitch(const commandtext::Command& command);
    // The reply step of a farm switch; home tells which one.
    void finishFarmSwitch(int succ, bool home);
    // Drops the name from the recommended players (the first entry of that name).
    void forgetRecommended(const std::string& name);
    PlayerFriendInfo* friendInfo() const;

    engine::RefPtr<engine::Array> recommendPlayers_;
    std::vector<std::string> pendingInfoNames_;
    int lastInfoRequestTime_ = 0;
};
