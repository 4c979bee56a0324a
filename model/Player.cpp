/*
 * Turns a player record into a Player and back, and applies the steps that follow loading. One key
 * table pairs member names with fields and serves both directions, while uuid is handled beside it
 * because it also decides which object a record fills. generateByAmf updates the host in place
 * when the uuid matches, so pointers to the host stay good. The tree texts and the sorting are
 * separate calls, and handlerTreeInfo needs the buildings loaded first because it finds trees by
 * object id.
 */
#include "model/Player.h"

#include <algorithm>
#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "model/Building.h"
#include "model/EmployInfo.h"
#include "model/GameConfig.h"
#include "model/Guild.h"
#include "model/GuildInfo.h"
#include "model/ModelHelpers.h"
#include "model/ModelKeyTable.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerExplore.h"
#include "model/PlayerFriendInfo.h"
#include "model/PlayerOrder.h"
#include "model/PlayerOrderInfo.h"
#include "model/PlayerRecord.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemActivity.h"
#include "model/SystemOrder.h"
#include "platform/HelperFunctions.h"

// Loading a player record; the rules are in PlayerRules.cpp.

namespace mox {

namespace {

constexpr int kTreeHelpFields = 4;

// Sorts in place by gid, keeping the order of entries with equal gids. The list object stays the
// same, so other holders of it see the new order. Entries must be GameObjects, since the
// comparison casts without a check.
void sortByGid(engine::Array* list) {
    if (list == nullptr || list->count() < 2)
        return;
    // These references keep the entries alive while the list is empty between removeAllObjects and
    // the re-adding.
    std::vector<engine::RefPtr<engine::Ref>> held(list->snapshot().begin(), list->snapshot().end());
    std::stable_sort(held.begin(), held.end(), [](const auto& a, const auto& b) {
        return static_cast<GameObject*>(a.get())->gid < static_cast<GameObject*>(b.get())->gid;
    });
    list->removeAllObjects();
    for (auto& item : held)
        list->addObject(item.get());
}

// "simpleFriendMap": replaced only when it has members.
void readFriendMap(Player& player, MoxASObject* node) {
    engine::Array* members = node ? node->getChildren() : nullptr;
    // An absent or empty map leaves the friends already held in place, so a record cannot clear
    // them.
    if (members == nullptr || members->count() == 0)
        return;
    auto* map = engine::Dictionary::create();
    for (engine::Ref* child : members->snapshot()) {
        auto* member = static_cast<MoxASObject*>(child);
        // An entry that yields no info is left out; the member name, not a field of the info,
        // becomes the key.
        if (SimplePlayerInfo* info = SimplePlayerInfo::generateByAmf(member))
            map->setObject(info, std::string(member->getMemberName()));
    }
    player.simpleFriendMap = map;
}

// Writes the map in the shape readFriendMap takes. Without a map the node is empty, which reading
// back treats as no change.
MoxASObject* writeFriendMap(const Player& player) {
    const engine::Dictionary* map = player.simpleFriendMap.get();
    MoxASObject* node = MoxASObject::objectWithoutClassName(map ? map->count() : 0);
    if (map == nullptr)
        return node;
    for (const auto& [key, value] : *map) {
        MoxASObject* member = static_cast<const SimplePlayerInfo*>(value)->toAmf();
        // The key travels as the member name, which is where readFriendMap looks for it.
        member->setMemberName(key);
        node->getChildren()->addObject(member);
    }
    return node;
}

// "createTime": a double as it is, other kinds through single precision.
void readCreateTime(Player& player, MoxASObject* node) {
    // Single precision holds 24 significant bits, so near 1.7 billion the values step by 128: an
    // integer 1700000001 becomes 1700000000.
    player.createTime = node->getType() == kAmfDouble
                            ? node->getDoubleValue()
                            : static_cast<double>(static_cast<float>(GameConfig::doubleValue(node)));
}

MoxASObject* writeCreateTime(const Player& player) {
    return GameConfig::doubleNode(player.createTime);
}

}  // namespace

Player::~Player() = default;

Player* Player::create() {
    auto* player = new Player();
    // The caller must retain the player to keep it past the current autorelease pool.
    player->autorelease();
    return player;
}

// Built on first use and shared by all players. A row added here is both read and written. Its
// text is the member name in the record, which can differ from the field: version is "pVersion"
// and dailyInfo is "PlayerDailyInfo". Changing such a text cuts the field off from records written
// under the old name.
const ModelKeyTable<Player>& Player::keys() {
    using K = ModelKeyTable<Player>;
    static const K table = {
        K::integer<&Player::bonus>("bonus"),
        K::integer<&Player::version>("pVersion"),
        K::integer<&Player::notifyOption>("notifyOption"),
        K::integer<&Player::lastInvestmentTime>("lastInvestmentTime"),
        K::text<&Player::referralCode>("referralCode"),
        K::integer<&Player::money>("money"),
        K::integer<&Player::gold>("gold"),
        K::wide<&Player::lastLogin>("lastLogin"),
        {"createTime", &readCreateTime, &writeCreateTime},
        K::text<&Player::cDeviceToken>("cDeviceToken"),
        K::integer<&Player::loginTotal>("loginTotal"),
        K::intMap<&Player::goods>("goods"),
        K::intMap<&Player::foods>("foods"),
        K::intMap<&Player::others>("others"),
        K::integer<&Player::tutoStage>("tutoStage"),
        K::integer<&Player::recharge>("recharge"),
        K::integer<&Player::thirdPartType>("thirdPartType"),
        K::text<&Player::thirdPartName>("thirdPartName"),
        K::text<&Player::thirdPartID>("thirdPartID"),
        K::records<Building, &Player::buildList>("buildList"),
        K::records<Building, &Player::recyBuildList>("recyBuildList"),
        K::records<SystemOrder, &Player::sysOrderList>("sysOrderList"),
        K::records<SystemOrder, &Player::sysNpcOrderList>("sysNpcOrderList"),
        K::intMap<&Player::npcFavor>("npcFavor"),
        K::intMap<&Player::archMap>("archMap"),
        K::text<&Player::carInfo>("carInfo"),
        K::integer<&Player::curOid>("curOid"),
        K::integer<&Player::level>("level"),
        K::integer<&Player::exp>("exp"),
        K::text<&Player::showName>("showName"),
        K::text<&Player::loginName>("loginName"),
        K::integer<&Player::passwordChangeTime>("passwordChangeTime"),
        K::wide<&Player::randomKey>("randomKey"),
        K::records<PlayerExplore, &Player::exploreList>("exploreList"),
        K::integer<&Player::nextBuyOfferTime>("nextBuyOfferTime"),
        K::integer<&Player::offerId>("offerId"),
        K::integer<&Player::buyMoneyOfferEndTime>("buyMoneyOfferEndTime"),
        K::integer<&Player::moneyOffer>("moneyOffer"),
        K::integer<&Player::randomType>("randomType"),
        K::record<MysteryBox, &Player::mySteryBox>("mySteryBox"),
        K::record<MyTurntable, &Player::myTurntable>("myTurntable"),
        K::integer<&Player::imageId>("imageId"),
        K::integer<&Player::buyHead>("buyHead"),
        K::record<PlayerOrderInfo, &Player::orderInfo>("orderInfo"),
        K::integer<&Player::thanksCard>("thanksCard"),
        K::integer<&Player::thanksEmail>("thanksEmail"),
        K::text<&Player::firstHelpName>("firstHelpName"),
        K::record<PlayerRecord, &Player::pRecord>("pRecord"),
        K::intList<&Player::expansionIds>("expansionIds"),
        K::intList<&Player::cleanObstacleInfo>("cleanObstacleInfo"),
        K::records<PlayerOrder, &Player::playerOrderList>("playerOrderList"),
        K::record<PlayerFriendInfo, &Player::friendInfo>("friendInfo"),
        {"simpleFriendMap", &readFriendMap, &writeFriendMap},
        K::record<PlayerDailyInfo, &Player::dailyInfo>("PlayerDailyInfo"),
        K::record<SystemActivity, &Player::curActivity>("curActivity"),
        K::record<SystemActivity, &Player::lastActivity>("lastActivity"),
        K::integer<&Player::benZanNum>("benZanNum"),
        K::intMap<&Player::buildStarExp>("buildStarExp"),
        K::record<GuildInfo, &Player::guildInfo>("guildInfo"),
        K::record<Guild, &Player::guild>("guild"),
        K::text<&Player::treeNeedHelpIDS>("treeNeedHelpIDS"),
        K::text<&Player::treeHelpInfos>("treeHelpInfos"),
        K::record<EmployInfo, &Player::employInfo>("employInfo"),
    };
    return table;
}

Player* Player::generateByAmf(MoxASObject* node, Player* target) {
    if (ModelKeyTable<Player>::isNull(node))
        return nullptr;
    MoxASObject* uuidNode = node->valueForKey("uuid");
    Player* player = target;
    // An explicit target is filled whatever its uuid. Otherwise only a record with the host's uuid
    // goes into the host; a record without a uuid gets a new player.
    if (player == nullptr) {
        Player* host = model::hostPlayer();
        if (host != nullptr && uuidNode != nullptr && GameConfig::textValue(uuidNode) == host->uuid)
            player = host;
        else
            player = create();
    }
    GameObject::generateGameObjectByAmf(node, player);
    // A record without a uuid leaves the target's own uuid unchanged.
    if (uuidNode != nullptr)
        player->uuid = GameConfig::textValue(uuidNode);
    keys().fill(node, *player);
    return player;
}

void Player::writeAmf(MoxASObject* record) const {
    // uuid has no row in the key table, so it is written here, just as generateByAmf reads it by
    // hand.
    GameConfig::setMember(record, "uuid", MoxASObject::objectWithString(uuid.c_str()));
    keys().write(*this, record);
}

MoxASObject* Player::toAmf() const {
    MoxASObject* record = MoxASObject::objectWithoutClassName(80);
    writeAmf(record);
    return record;
}

void Player::handlerTreeInfo() {
    // This pass runs first because it wipes helper and time; a tree named in both texts then gets
    // them from the second pass.
    if (!treeNeedHelpIDS.empty()) {
        for (const std::string& id : velquorn_split(treeNeedHelpIDS, ";")) {
            if (Building* tree = getBuildByOid(std::atoi(id.c_str()))) {
                tree->helperName.clear();
                tree->helpTime = 0;
                tree->status = Building::kWaitingForHelp;
            }
        }
    }
    if (treeHelpInfos.empty())
        return;
    for (const std::string& entry : velquorn_split(treeHelpInfos, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        // Entries need exactly four fields: "12:farmer:300:0" gives tree 12 the helper "farmer",
        // time 300 and status kHelped.
        if (fields.size() != kTreeHelpFields)
            continue;
        Building* tree = getBuildByOid(std::atoi(fields[0].c_str()));
        if (tree == nullptr)
            continue;  // the server names only the player's own trees
        tree->helperName = fields[1];
        tree->helpTime = std::strtod(fields[2].c_str(), nullptr);
        // A nonzero last field keeps the status, which is kWaitingForHelp if the first pass reset
        // this tree.
        if (std::atoi(fields[3].c_str()) == 0)
            tree->status = Building::kHelped;
    }
}

// Puts the three lists in ascending gid order; sortByGid skips a list that is null.
void Player::handlerBuldingInfo() {
    sortByGid(buildList.get());
    sortByGid(sysOrderList.get());
    sortByGid(sysNpcOrderList.get());
}

}  // namespace mox
