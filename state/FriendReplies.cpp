/*
 * Applies the friend, visit, tree help and account binding commands to the player state held by
 * GameData. A command enters through handle, which picks one handler by number; the handler reads
 * its fields through member, changes the host or visited player, and reports by notification, tip
 * or seam. Handlers test for a missing host or missing data and usually end quietly there. The
 * state lives in GameData and in the player objects, so the handlers share nothing else between
 * calls.
 */
#include "state/FriendReplies.h"

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/core/NotificationCenter.h"
#include "model/Building.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "net/codec/MoxASObject.h"
#include "platform/I18nLocal.h"
#include "state/CommandManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

// These numbers select the handler, and the posted ones also yield the notification name through
// getCommandTypeListner, so a changed number moves both the routing and the listeners.
constexpr int kBindThirdPart = 2003;
constexpr int kBackHome = 2004;
constexpr int kHelpTree = 50004;
constexpr int kTreeHelped = 51004;
constexpr int kFriendState = 80000;
constexpr int kAgreeFriend = 80002;
constexpr int kFindFriend = 80005;
constexpr int kVisit = 80007;
constexpr int kSummaries = 80008;
constexpr int kRecommended = 80009;
constexpr int kRequestReceived = 81001;
constexpr int kRequestAccepted = 81002;
constexpr int kFriendLeft = 81004;
constexpr int kSummariesPushed = 81006;

// The first id is credited through addItems; the second just tells showGetItem what to display, as
// the experience itself goes through addExp.
constexpr int kMoney = 2;
constexpr int kExperience = 3;

// The answers of the friend request the host agreed to.
constexpr int kAgreed = 0;
// With either list full no friendship is made, so agreed puts the name among the requests in both
// cases.
constexpr int kHostFull = 1;
constexpr int kOtherFull = 2;
constexpr int kAlreadyFriends = 3;

// Can be null, so a handler tests the result before touching the player.
mox::Player* host() {
    return GameData::getInstance()->getPlayer();
}

// Listeners are found by the name derived from the command number. The object stays null for
// events whose listeners get no data with the call.
void post(int type, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(CommandManager::getCommandTypeListner(type),
                                                                object);
}

void tip(const char* key, const char* fallback) {
    TipManagerSeam::get()->showTipInfo(getLocalizedString(key, fallback));
}

// A field can be absent or sent as an explicit AMF null; both count as no value.
bool isNull(mox::MoxASObject* node) {
    return node == nullptr || node->getType() == mox::kAmfNull;
}

// A null payload yields a null node, so lookups need no test of their own.
mox::MoxASObject* member(mox::MoxASObject* payload, const char* name) {
    return payload ? payload->valueForKey(name) : nullptr;
}

// Null when there is no host or when the host has no friend record, so a result that is not null
// also proves that a host exists.
PlayerFriendInfo* friendInfo() {
    mox::Player* player = host();
    return player ? player->friendInfo.get() : nullptr;
}

}  // namespace

// True means the number was recognised, not that the data was applied: a handler that gives up
// early still ends in true. Where a post follows here, it comes after the handler so that
// listeners read the updated player.
bool FriendReplies::handle(int type, mox::MoxASObject* payload) {
    switch (type) {
        case kBindThirdPart:
            bindThirdPart(payload);
            // Posted for a failed binding too, with the whole payload, so the listener has to read
            // the outcome from it.
            post(type, payload);
            return true;
        case kBackHome:
            backHome(payload);
            return true;
        case kHelpTree:
            helpedTree(payload);
            return true;
        case kTreeHelped:
            treeHelpedByFriend(payload);
            post(type);
            return true;
        case kFriendState:
            friendState(payload);
            return true;
        case kAgreeFriend:
            agreed(payload);
            return true;
        case kFindFriend:
            found(payload);
            return true;
        case kVisit:
            visited(payload);
            return true;
        case kSummaries:
            // This reply wraps its list in a field, while the pushed variant below has the list
            // itself as payload.
            summaries(member(payload, "simplePlayerInfoList"));
            return true;
        case kRecommended:
            recommended(payload);
            return true;
        case kRequestReceived:
            requestReceived(payload);
            return true;
        case kRequestAccepted:
            requestAccepted(payload);
            post(type);
            return true;
        case kFriendLeft:
            friendLeft(payload);
            post(type);
            return true;
        case kSummariesPushed:
            summaries(payload);
            return true;
        default:
            return false;
    }
}

void FriendReplies::bindThirdPart(mox::MoxASObject* payload) {
    mox::Player* player = host();
    // Any answer but 1 counts as a failure, and so does a missing host; nothing on the player
    // changes then.
    if (!player || GameConfig::intValue(member(payload, "succ")) != 1) {
        tip("BIND_THIRD_PART_FAIL", "绑定失败！");
        return;
    }
    tip("BIND_THIRD_PART_SUCC", "绑定成功！");
    player->thirdPartID = GameConfig::textValue(member(payload, "thirdPartID"));
    player->thirdPartType = GameConfig::intValue(member(payload, "thirdPartType"));
    player->thirdPartName = GameConfig::textValue(member(payload, "thirdPartName"));
    player->addItems(kMoney, GameConfig::intValue(member(payload, "getMoney")), false);
    // Setting the same player again republishes it: pending experience is settled and the screens
    // hear PLAYER_INFO_CHANGE.
    GameData::getInstance()->setHostPlayer(player);
}

void FriendReplies::backHome(mox::MoxASObject* payload) {
    // Cleared before the home screen is told, so that code reacting to the return no longer finds
    // a visited player.
    GameData::getInstance()->setVisitedPlayer(nullptr);
    FriendManagerSeam::get()->backToHomeSucc(DataManager::onPlayerInfoRead(payload));
}

void FriendReplies::visited(mox::MoxASObject* payload) {
    // A record of its own even when its uuid is the host's: a visit never overwrites the host.
    mox::MoxASObject* target = member(payload, "target");
    mox::Player* player =
        isNull(target) ? nullptr : mox::Player::generateByAmf(target, mox::Player::create());
    // With no usable target the screen gets 0 and the previously visited player stays in place.
    if (!player) {
        FriendManagerSeam::get()->visitOtherPlayerResult(0);
        return;
    }
    // The player is installed first, then its trees and buildings are processed, and the screen
    // hears of success last, when all of that is done.
    GameData::getInstance()->setVisitedPlayer(player);
    player->handlerTreeInfo();
    player->handlerBuldingInfo();
    FriendManagerSeam::get()->visitOtherPlayerResult(1);
}

void FriendReplies::helpedTree(mox::MoxASObject* payload) {
    mox::Player* player = host();
    if (GameConfig::intValue(member(payload, "helpSucc")) <= 0 || !player) {
        tip("alreadyHelperByOthers", "已经被别人抢先了");
        return;
    }
    // The tree is looked up on the player shown now. If it is not found there, the animation is
    // skipped but the experience below is still granted.
    mox::Player* shown = GameData::getInstance()->getCurShowPlayer();
    if (Building* tree =
            shown ? shown->getBuildByOid(GameConfig::intValue(member(payload, "bid"))) : nullptr) {
        // The rectangle is in tiles: a 2 by 2 tree at tile 4, 6 gives origin 4, 6 and size 2, 2,
        // which getCenterPosition turns into the place of the animation.
        const engine::Rect tiles(static_cast<float>(tree->tx), static_cast<float>(tree->ty),
                                 static_cast<float>(tree->getTW()), static_cast<float>(tree->getTH()));
        GameViewSeam::get()->showGetItem(kExperience, 1, GameMapUtilSeam::get()->getCenterPosition(tiles));
    }
    player->addExp(1, false);
    GameData::getInstance()->setHostPlayer(player);
}

void FriendReplies::treeHelpedByFriend(mox::MoxASObject* payload) {
    mox::Player* player = host();
    Building* tree = player ? player->getBuildByOid(GameConfig::intValue(member(payload, "bid"))) : nullptr;
    // An unknown building id changes nothing, though handle still posts the event.
    if (!tree)
        return;
    tree->status = Building::kHelped;
    tree->helperName = GameConfig::textValue(member(payload, "helperName"));
    tree->helpTime = GameConfig::doubleValue(member(payload, "helpTime"));
}

void FriendReplies::friendState(mox::MoxASObject* payload) {
    mox::Player* player = host();
    if (!player)
        return;
    // A payload without a usable friend record keeps the current one.
    if (PlayerFriendInfo* info = PlayerFriendInfo::generateByAmf(member(payload, "friendInfo")))
        player->friendInfo = info;
    mox::MoxASObject* map = member(payload, "simpleFriendMap");
    // An absent or empty map leaves the known summaries standing; otherwise the new dictionary
    // replaces them whole instead of merging.
    if (isNull(map) || map->getChildCount() == 0)
        return;
    engine::Dictionary* summaries = engine::Dictionary::create();
    for (std::size_t i = 0; i < map->getChildCount(); ++i) {
        mox::MoxASObject* entry = map->getChildAt(i);
        // The key is the entry's member name in the map, and entries that cannot be decoded are
        // left out.
        if (SimplePlayerInfo* info = SimplePlayerInfo::generateByAmf(entry))
            summaries->setObject(info, std::string(entry->getMemberName()));
    }
    player->simpleFriendMap = summaries;
}

void FriendReplies::agreed(mox::MoxASObject* payload) {
    PlayerFriendInfo* info = friendInfo();
    const std::string name = GameConfig::textValue(member(payload, "name"));
    if (!info || name.empty())
        return;
    switch (GameConfig::intValue(member(payload, "succ"))) {
        case kAgreed:
            info->addToFriendListWithLimitCheck(name);
            tip("addFriendSucc", "添加好友成功");
            break;
        case kHostFull:
            tip("friendNumIsMax", "好友数量已经达到上限");
            info->addReqFriend(name);
            break;
        case kOtherFull:
            tip("targetFriendNumIsMax", "对方的好友数量已经达到上限");
            info->addReqFriend(name);
            break;
        case kAlreadyFriends:
            tip("isAlreadyFrinds", "已经是好友");
            // The name is added here as well, which brings the local list into line with the
            // server's answer.
            info->addToFriendListWithLimitCheck(name);
            break;
        default:
            break;
    }
}

void FriendReplies::found(mox::MoxASObject* payload) {
    mox::MoxASObject* summary = member(payload, "friendInfo");
    // Posted with null when nobody was found, so the waiting screen gets an answer either way.
    post(kFindFriend, isNull(summary) ? nullptr : SimplePlayerInfo::generateByAmf(summary));
}

void FriendReplies::summaries(mox::MoxASObject* list) {
    mox::Player* player = host();
    if (!player || isNull(list))
        return;
    // Summaries are added one by one to those already known, unlike friendState, which replaces
    // the map.
    for (std::size_t i = 0; i < list->getChildCount(); ++i)
        player->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(list->getChildAt(i)));
}

void FriendReplies::recommended(mox::MoxASObject* payload) {
    mox::Player* player = host();
    mox::MoxASObject* list = member(payload, "pList");
    // Without entries nothing is posted and the earlier recommendations remain.
    if (!player || isNull(list) || list->getChildCount() == 0)
        return;
    FriendManagerSeam* friends = FriendManagerSeam::get();
    engine::Array* others = engine::Array::create();
    for (std::size_t i = 0; i < list->getChildCount(); ++i) {
        SimplePlayerInfo* info = SimplePlayerInfo::generateByAmf(list->getChildAt(i));
        // The host may appear in the list and is recognised by name.
        if (!info || info->name == player->name)
            continue;
        player->addSimpleFrindInfo(info);
        // Friends and pending requests have their summary stored but are not offered. A list of
        // the host, one friend and one stranger stores two summaries and recommends one player.
        if (!friends->checkIsFriend(info->name) && !friends->checkIsReqFriend(info->name))
            others->addObject(info);
    }
    friends->setRecommendPlayers(others);
    post(kRecommended, others);
}

void FriendReplies::requestReceived(mox::MoxASObject* payload) {
    if (PlayerFriendInfo* info = friendInfo())
        info->addReqFriend(SimplePlayerInfo::generateByAmf(payload));
}

void FriendReplies::requestAccepted(mox::MoxASObject* payload) {
    PlayerFriendInfo* info = friendInfo();
    SimplePlayerInfo* summary = SimplePlayerInfo::generateByAmf(payload);
    if (!info || !summary)
        return;
    // The other side has accepted: the friendship stands even past the local limit.
    info->removeReqFriend(summary->name);
    info->addToFriendListWithLimitCheck(summary->name);
    // The host needs no test here, because friendInfo found a record on it.
    host()->addSimpleFrindInfo(summary);
}

void FriendReplies::friendLeft(mox::MoxASObject* payload) {
    // The payload is itself the name of the friend who left, not an object with fields.
    if (PlayerFriendInfo* info = friendInfo(); info && !isNull(payload))
        info->removeFriend(GameConfig::textValue(payload));
}
