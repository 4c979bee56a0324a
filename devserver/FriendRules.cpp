#include "devserver/FriendRules.h"

#include <optional>

#include "devserver/AccountStore.h"
#include "devserver/CommandFields.h"
#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/CommandText.h"
#include "model/GameConfig.h"
#include "model/NameList.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"

namespace devserver {

namespace {

using Turn = AccountRules::Turn;

constexpr int kMoney = 2;
// The answers of an agreed request.
constexpr int kAgreed = 0;
constexpr int kHostFull = 1;
constexpr int kOtherFull = 2;
constexpr int kAlreadyFriends = 3;

mox::MoxASObject* text(const std::string& value) {
    return mox::MoxASObject::objectWithString(value.c_str());
}

mox::MoxASObject* number(int value) {
    return mox::MoxASObject::objectWithInt(value);
}

// What others see of a player.
mox::MoxASObject* summaryOf(const mox::Player& player) {
    mox::MoxASObject* summary = GameChannel::object(5);
    GameChannel::add(summary, "name", text(player.name));
    GameChannel::add(summary, "level", number(player.level));
    GameChannel::add(summary, "imageId", number(player.imageId));
    GameChannel::add(summary, "showName", text(player.showName));
    return summary;
}

// The player's friend record, an empty one made when the player has none yet.
PlayerFriendInfo& friendsOf(mox::Player& player) {
    if (!player.friendInfo)
        player.friendInfo = PlayerFriendInfo::generateByAmf(GameChannel::object(0));
    return *player.friendInfo;
}

bool isFull(const PlayerFriendInfo& info) {
    return info.friendList && static_cast<int>(info.friendList->count()) >= info.maxFriend;
}

// The farm of a name the command names; the host's own name and an unsafe text reach none.
mox::Player* farmNamed(Turn& turn, const std::string& name) {
    if (name.empty() || !commandtext::isSafeField(name))
        return nullptr;
    return turn.otherFarm(name);
}

// The summary of a name: the farm's own when there is one, else what the host keeps of it.
mox::MoxASObject* summaryOfName(Turn& turn, const std::string& name) {
    if (mox::Player* farm = farmNamed(turn, name))
        return summaryOf(*farm);
    SimplePlayerInfo* kept = turn.player.getSimpleFriendInfo(name);
    return kept ? kept->toAmf() : nullptr;
}

mox::MoxASObject* recordOf(Turn& turn, const std::string& name) {
    if (!farmNamed(turn, name))
        return nullptr;
    for (const AccountRules::OtherFarm& other : turn.others) {
        // A copy: the stored record stays out of the answer.
        if (other.player->name == name)
            return GameChannel::recordFromBytes(GameChannel::recordBytes(other.record.get()));
    }
    return nullptr;
}

bool friendState(Turn& turn) {
    PlayerFriendInfo& info = friendsOf(turn.player);
    mox::MoxASObject* map = GameChannel::object();
    for (engine::Array* names : {info.friendList.get(), info.reqFriendList.get()}) {
        for (std::size_t i = 0; names && i < names->count(); ++i) {
            const std::string name = NameList::at(names, i);
            if (mox::MoxASObject* summary = summaryOfName(turn, name); summary && !map->valueForKey(name))
                GameChannel::add(map, name.c_str(), summary);
        }
    }
    turn.reply = GameChannel::object(2);
    GameChannel::add(turn.reply, "friendInfo", info.toAmf());
    GameChannel::add(turn.reply, "simpleFriendMap", map);
    return true;
}

// The request joins the other player's requests, with the host's summary.
bool askFriend(Turn& turn) {
    mox::Player* other = farmNamed(turn, turn.args);
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (!other || mine.checkIsFriend(turn.args))
        return false;
    friendsOf(*other).addReqFriend(turn.player.name);
    other->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(summaryOf(turn.player)));
    return true;
}

bool agreeFriend(Turn& turn) {
    mox::Player* other = farmNamed(turn, turn.args);
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (!other || !mine.checkIsReqFriend(turn.args))
        return false;
    PlayerFriendInfo& theirs = friendsOf(*other);
    int answer = kAgreed;
    if (mine.checkIsFriend(turn.args)) {
        answer = kAlreadyFriends;
        mine.removeReqFriend(turn.args);
    } else if (isFull(mine)) {
        answer = kHostFull;
    } else if (isFull(theirs)) {
        answer = kOtherFull;
    } else {
        mine.removeReqFriend(turn.args);
        mine.addToFriendListWithLimitCheck(turn.args);
        theirs.removeReqFriend(turn.player.name);
        theirs.addToFriendListWithLimitCheck(turn.player.name);
        other->addSimpleFrindInfo(SimplePlayerInfo::generateByAmf(summaryOf(turn.player)));
    }
    turn.reply = GameChannel::object(2);
    GameChannel::add(turn.reply, "succ", number(answer));
    GameChannel::add(turn.reply, "name", text(turn.args));
    return true;
}

bool disagreeFriend(Turn& turn) {
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (!mine.checkIsReqFriend(turn.args))
        return false;
    mine.removeReqFriend(turn.args);
    return true;
}

// Both sides lose the friendship.
bool removeFriend(Turn& turn) {
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (!mine.checkIsFriend(turn.args))
        return false;
    mine.removeFriend(turn.args);
    if (mox::Player* other = farmNamed(turn, turn.args))
        friendsOf(*other).removeFriend(turn.player.name);
    return true;
}

// The player whose referral code was typed; an empty answer when none has it (or it is the host's).
bool findFriend(Turn& turn) {
    turn.reply = GameChannel::object(1);
    if (turn.args.empty() || turn.args == turn.player.referralCode || !turn.store)
        return true;
    for (const AccountStore::Account& account : turn.store->accounts()) {
        mox::MoxASObject* record =
            account.farm.empty() ? nullptr : GameChannel::recordFromBytes(account.farm);
        if (record && GameConfig::textValue(record->valueForKey("referralCode")) == turn.args) {
            if (mox::MoxASObject* summary = summaryOfName(turn, account.name)) {
                GameChannel::add(turn.reply, "friendInfo", summary);
                break;
            }
        }
    }
    return true;
}

bool extendFriendLimit(Turn& turn) {
    SystemConfig* settings = GameConfig::getRow<SystemConfig>(SystemConfig::kRowId);
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (!settings || mine.maxFriend >= settings->friendLimit ||
        turn.player.money < settings->extendFriendMoney)
        return false;
    turn.player.useItems(kMoney, settings->extendFriendMoney, false);
    mine.maxFriend += 5;
    return true;
}

// The farm's whole record: a visit and the detail window read it.
bool farmRecord(Turn& turn) {
    mox::MoxASObject* record = recordOf(turn, turn.args);
    if (!record)
        return false;
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "target", record);
    return true;
}

bool summaries(Turn& turn) {
    mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(4);
    for (const std::string& name : commandFields(turn.args)) {
        if (mox::MoxASObject* summary = summaryOfName(turn, name))
            list->getChildren()->addObject(summary);
    }
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "simplePlayerInfoList", list);
    return true;
}

// Every other player with a farm, up to the list's length, the game leaving out friends and requests.
bool recommended(Turn& turn) {
    mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(4);
    const std::vector<AccountStore::Account> accounts =
        turn.store ? turn.store->accounts() : std::vector<AccountStore::Account>{};
    for (const AccountStore::Account& account : accounts) {
        if (list->getChildCount() >= static_cast<std::size_t>(FriendRules::kMaxRecommended))
            break;
        if (mox::Player* farm = account.name == turn.player.name ? nullptr : farmNamed(turn, account.name))
            list->getChildren()->addObject(summaryOf(*farm));
    }
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "pList", list);
    return true;
}

// A like is kept once a player: the host's mark, the other's mark and count.
bool likeFriend(Turn& turn) {
    mox::Player* other = farmNamed(turn, turn.args);
    if (!other)
        return false;
    PlayerFriendInfo& mine = friendsOf(turn.player);
    if (mine.isInfoSet(turn.args, PlayerFriendInfo::kLikedByMe))
        return true;
    mine.setInfo(turn.args, PlayerFriendInfo::kLikedByMe);
    friendsOf(*other).setInfo(turn.player.name, PlayerFriendInfo::kLikedMe);
    ++other->benZanNum;
    return true;
}

// The host's own farm as it is stored.
bool backHome(Turn& turn) {
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "player", turn.player.toAmf());
    return true;
}

// kind,id,name,... : the account takes the social id once, when no other account holds it.
bool bindThirdPart(Turn& turn) {
    const std::vector<std::string> fields = commandFields(turn.args);
    // 0 (no kind) for a missing or unreadable one.
    const int kind = fields.empty() ? 0 : wholeNumber(fields[0]).value_or(0);
    const bool readable = (kind == 1 || kind == 2) && fields.size() == 4 && !fields[1].empty();
    const bool free = readable && turn.store && !turn.store->findByThirdPart(kind, fields[1]);
    const bool bound = free && turn.player.thirdPartID.empty() &&
                       turn.store->bindThirdPart(turn.player.uuid, kind, fields[1]);
    turn.reply = GameChannel::object(5);
    GameChannel::add(turn.reply, "succ", number(bound ? 1 : 0));
    if (!bound)
        return true;
    turn.player.thirdPartID = fields[1];
    turn.player.thirdPartType = kind;
    turn.player.thirdPartName = fields[2];
    turn.player.addItems(kMoney, FriendRules::kBindBonusMoney, false);
    GameChannel::add(turn.reply, "thirdPartID", text(fields[1]));
    GameChannel::add(turn.reply, "thirdPartType", number(kind));
    GameChannel::add(turn.reply, "thirdPartName", text(fields[2]));
    GameChannel::add(turn.reply, "getMoney", number(FriendRules::kBindBonusMoney));
    return true;
}

// --- The visit HUD and the player detail window -------------------------------------------------

// The details of a player: the host's own record for its own name (the detail window asks so while
// visiting), else the farm's.
bool playerDetail(Turn& turn) {
    if (turn.args.empty() || turn.args != turn.player.name)
        return farmRecord(turn);
    turn.reply = GameChannel::object(1);
    GameChannel::add(turn.reply, "target", turn.player.toAmf());
    return true;
}

}  // namespace

const std::vector<AccountRules::Rule>& FriendRules::rules() {
    constexpr int kText = AccountRules::kTextArgument;
    static const std::vector<AccountRules::Rule> table = {
        {2003, kText, &bindThirdPart}, {2004, 0, &backHome},         {80000, 0, &friendState},
        {80001, kText, &askFriend},    {80002, kText, &agreeFriend}, {80003, kText, &disagreeFriend},
        {80004, kText, &removeFriend}, {80005, kText, &findFriend},  {80006, 0, &extendFriendLimit},
        {80007, kText, &farmRecord},   {80008, kText, &summaries},   {80009, 0, &recommended},
        {80010, kText, &playerDetail}, {80011, kText, &likeFriend},
    };
    return table;
}

}  // namespace devserver
