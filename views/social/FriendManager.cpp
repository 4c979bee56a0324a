/*
 * Carries out what the player does with friends and farms: it checks the host's model, changes the
 * local friend record where the effect is immediate, and queues a command for the server. A farm
 * switch has two halves: startFarmSwitch clears the screen, raises the switching flag and queues
 * the command, and the reply later reaches finishFarmSwitch, which rebuilds the map. Summary
 * requests gather in a queue through addNeedSimpleInfo and leave as one command when checkNeedReq
 * next finds that the gap has passed.
 */
#include "views/social/FriendManager.h"

#include "engine/base/Array.h"
#include "engine/core/NotificationCenter.h"
#include "model/CommandText.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerManager.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "platform/AudioManager.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "ui/GameView.h"
#include "ui/WindowManager.h"
#include "world/GridLayer.h"
#include "world/HomeLayer.h"

namespace {

constexpr int kPremiumMoney = 2;
// The network error of a farm switch whose reply could not be read.
constexpr int kFarmSwitchSite = 9;
// Summaries are asked for at most once per more than this many seconds of server time.
constexpr double kInfoRequestGap = 1.0;

mox::Player* host() {
    return GameData::getInstance()->getPlayer();
}

// Hands the same host back to GameData; callers do this after they have changed the record and
// queued the command.
void republish(mox::Player* player) {
    GameData::getInstance()->setHostPlayer(player);
}

void tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
}

// An account name from the server goes into a command only when it cannot add fields to it.
bool usableName(const std::string& name) {
    return PlayerManager::checkReceivedText("account name", name);
}

void emptyMap() {
    if (mox::GridLayer* grid = GameView::getInstance()->getGridLayer())
        grid->removeAllBuilding();
}

}  // namespace

FriendManager::~FriendManager() = default;

// Null without a host or a friend record, so callers test it: the checkIs methods then answer
// false and extendFriendLimitAction refuses.
PlayerFriendInfo* FriendManager::friendInfo() const {
    mox::Player* player = host();
    return player ? player->friendInfo.get() : nullptr;
}

int FriendManager::getFriendListAction() {
    PlayerManager::queue(commandtext::friendList());
    return kDone;
}

int FriendManager::addFriendAction(const std::string& name) {
    if (!usableName(name))
        return kRefused;
    // Tested before the limit, so that someone who is already a friend gets this tip and not one
    // about the limit. Without a friend record neither test can refuse, and the request goes to
    // the server.
    if (checkIsFriend(name)) {
        tip("isAlreadyFrinds", "已经是好友");
        return kRefused;
    }
    PlayerFriendInfo* info = friendInfo();
    if (info && !info->checkCanAddFriend(name, true))
        return kRefused;
    forgetRecommended(name);
    PlayerManager::queue(commandtext::askFriend(name));
    tip("requestAddFriendSucc", "申请成功");
    return kDone;
}

// Removes the request locally but does not enter the new friend into the record. The limit check
// runs first, so a refused call leaves the request in place.
int FriendManager::agreeAddFriendAction(const std::string& name) {
    PlayerFriendInfo* info = friendInfo();
    if (!usableName(name) || (info && !info->checkCanAddFriend(name, true)))
        return kRefused;
    if (info)
        info->removeReqFriend(name);
    PlayerManager::queue(commandtext::agreeFriend(name));
    republish(host());
    return kDone;
}

// Refusing needs no place among the friends, so unlike agreeAddFriendAction there is no limit
// check.
int FriendManager::disAgreeAddFriendAction(const std::string& name) {
    if (!usableName(name))
        return kRefused;
    if (PlayerFriendInfo* info = friendInfo())
        info->removeReqFriend(name);
    PlayerManager::queue(commandtext::disagreeFriend(name));
    republish(host());
    return kDone;
}

int FriendManager::removeFriendAction(const std::string& name) {
    if (!usableName(name))
        return kRefused;
    if (PlayerFriendInfo* info = friendInfo())
        info->removeFriend(name);
    PlayerManager::queue(commandtext::removeFriend(name));
    republish(host());
    return kDone;
}

int FriendManager::findFriendAction(const std::string& typedId) {
    if (!PlayerManager::checkTypedText(typedId))
        return kRefused;
    PlayerManager::queue(commandtext::findFriend(typedId));
    return kDone;
}

int FriendManager::extendFriendLimitAction() {
    SystemConfig* settings = GameData::getSystemConfig();
    mox::Player* player = host();
    PlayerFriendInfo* info = friendInfo();
    // The record is reached through the host, so testing info also covers the player used below.
    if (!settings || !info)
        return kRefused;
    const int price = settings->extendFriendMoney;
    // Both this test and the one for the limit come before useItems, so neither refusal costs
    // anything.
    if (!GameData::getInstance()->checkMoneyEnough(price))
        return kShort;
    if (info->maxFriend >= settings->friendLimit) {
        DialogManagerSeam::get()->showCommonMessage(getLocalizedString("friendNumIsMax", "好友数量已经上限"));
        return kShort;
    }
    // Price and places take effect locally before the command is queued: with 5 places per
    // extension, a maximum of 20 becomes 25.
    player->useItems(kPremiumMoney, price, true);
    info->maxFriend += kFriendsPerExtension;
    PlayerManager::queue(commandtext::extendFriendLimit());
    republish(player);
    return kDone;
}

int FriendManager::visitOtherCityAction(const std::string& name, int source) {
    mox::Player* player = host();
    // Nothing to visit: no name, or the player's own farm.
    if (name.empty() || (player && name == player->name) || !usableName(name))
        return kRefused;
    // Set only after the checks, so a refused visit leaves the previous source in place.
    visitSource = source;
    // The command is built from the name before startFarmSwitch closes the windows, one of which
    // may own the string.
    startFarmSwitch(commandtext::visitFarm(name));
    AudioManager::getInstance()->stopAllEffect();
    return kDone;
}

void FriendManager::backToHomeAction() {
    visitSource = kToAchievementBoard;
    AudioManager::getInstance()->stopAllEffect();
    if (HomeLayer* home = GameView::getInstance()->getHomeLayer())
        home->hideChild();
    startFarmSwitch(commandtext::backToHome());
}

// The windows go first and the loading view comes up afterwards, so closing everything cannot take
// the loading view along. A window that calls this is closed inside the call and must hold a
// reference to itself if it goes on afterwards.
void FriendManager::startFarmSwitch(const commandtext::Command& command) {
    WindowManager::getInstance()->removeAllWindow();
    emptyMap();
    GameData::getInstance()->isSwitchingFarms = true;
    WindowManager::getInstance()->createLoadingView();
    PlayerManager::queue(command);
}

// Passes the names on unchecked; checkNeedReq filters them before joining them.
int FriendManager::getFriendSimpleInfoAction(const std::string& names) {
    PlayerManager::queue(commandtext::friendSummaries(names));
    return kDone;
}

int FriendManager::getCanAddFriendListAction() {
    PlayerManager::queue(commandtext::recommendedFriends());
    return kDone;
}

int FriendManager::getFriendDetailAction(const std::string& name) {
    if (!usableName(name))
        return kRefused;
    PlayerManager::queue(commandtext::friendDetail(name));
    return kDone;
}

int FriendManager::friendDianZanAction(const std::string& name) {
    mox::Player* player = host();
    if (!player || !usableName(name))
        return kRefused;
    if (player->friendInfo)
        player->friendInfo->setInfo(name, PlayerFriendInfo::kLikedByMe);
    // Liking one's own farm sets the mark and still answers kDone, but sends nothing.
    if (name != player->name)
        PlayerManager::queue(commandtext::likeFriend(name));
    return kDone;
}

bool FriendManager::checkIsFriend(const std::string& name) {
    PlayerFriendInfo* info = friendInfo();
    return info && info->checkIsFriend(name);
}

bool FriendManager::checkIsReqFriend(const std::string& name) {
    PlayerFriendInfo* info = friendInfo();
    return info && info->checkIsReqFriend(name);
}

bool FriendManager::checkIsCongBai(const std::string& name) {
    PlayerFriendInfo* info = friendInfo();
    return info && info->isInfoSet(name, PlayerFriendInfo::kLikedByMe);
}

bool FriendManager::checkIsCongBaiEd(const std::string& name) {
    PlayerFriendInfo* info = friendInfo();
    return info && info->isInfoSet(name, PlayerFriendInfo::kLikedMe);
}

bool FriendManager::checkIsGuanZhu(const std::string& /*name*/) {
    return false;
}

bool FriendManager::checkIsGuanZhuEd(const std::string& /*name*/) {
    return false;
}

void FriendManager::addNeedSimpleInfo(const std::string& name) {
    if (name.empty())
        return;
    // A view may ask repeatedly while it waits, so a name already queued is not added again.
    for (const std::string& pending : pendingInfoNames_) {
        if (pending == name)
            return;
    }
    pendingInfoNames_.push_back(name);
}

void FriendManager::checkNeedReq() {
    if (pendingInfoNames_.empty())
        return;
    const double now = GameData::getInstance()->secondNow();
    // The comparison is strict: with 100 stored, a call at 101.0 still waits and one at 101.5
    // sends. The names stay queued meanwhile.
    if (now <= lastInfoRequestTime_ + kInfoRequestGap)
        return;
    std::string names;
    for (const std::string& name : pendingInfoNames_) {
        // A name that could add fields is left out of the request; the others still go.
        if (!usableName(name))
            continue;
        names += (names.empty() ? "" : ",") + name;
    }
    // The queue is emptied and the time noted even if no name passed the check, so a rejected name
    // is not tried again until a view asks for it once more.
    pendingInfoNames_.clear();
    lastInfoRequestTime_ = static_cast<int>(now);
    if (!names.empty())
        getFriendSimpleInfoAction(names);
}

void FriendManager::backToHomeSucc(int succ) {
    finishFarmSwitch(succ, true);
}

void FriendManager::visitOtherPlayerResult(int succ) {
    finishFarmSwitch(succ, false);
}

void FriendManager::finishFarmSwitch(int succ, bool home) {
    GameData* data = GameData::getInstance();
    // The flag falls on failure too, so it must be cleared before the early return.
    data->isSwitchingFarms = false;
    if (!succ) {
        // The loading view and the empty map stay: only a restart leaves this.
        DialogManagerSeam::get()->showNetWorkError(true, kFarmSwitchSite);
        return;
    }
    WindowManager::getInstance()->hideLoadingView();
    mox::Player* shown = data->getCurShowPlayer();
    // The map is filled before the notification goes out, so observers find the buildings of the
    // new farm in place. Without a shown player the grid gets a null list.
    if (mox::GridLayer* grid = GameView::getInstance()->getGridLayer())
        grid->initBuildList(shown ? shown->buildList.get() : nullptr);
    engine::NotificationCenter::getInstance()->postNotification(home ? "BACK_TO_HOME_SUCC"
                                                                     : "VISIT_OTHER_CITY_SUCC");
    // Arriving at another farm moves a running tutorial on; coming home does not.
    if (!home && TutoLayerSeam::get()->subStage > 0)
        TutoLayerSeam::get()->next(false);
}

void FriendManager::setRecommendPlayers(engine::Array* players) {
    recommendPlayers_ = players;
}

void FriendManager::forgetRecommended(const std::string& name) {
    if (!recommendPlayers_)
        return;
    // Entries of another type are skipped. The return right after the removal also keeps the loop
    // from going on with indexes that have shifted.
    for (std::size_t i = 0; i < recommendPlayers_->count(); ++i) {
        auto* info = dynamic_cast<SimplePlayerInfo*>(recommendPlayers_->objectAtIndex(i));
        if (info && info->name == name) {
            recommendPlayers_->removeObjectAtIndex(i);
            return;
        }
    }
}
