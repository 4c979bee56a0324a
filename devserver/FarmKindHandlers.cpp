/*
 * Answers the farm commands of a game channel by checking them against the stored player record
 * and, for fields and obstacles, changing it. Installing binds each command number to a handler,
 * which opens the record through editPlayerRecord with a callback. The callback returns true only
 * when it has changed the record, and passes its verdict out through a captured flag. That flag
 * then picks the answer: an empty object, or the unknown-object error.
 */
#include "devserver/FarmKindHandlers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

// The commands that name a building of the account by its object id (the first field).
constexpr int kBuildingCommands[] = {30000, 30001, 30002, 40000, 40001, 40002,
                                     50000, 50001, 50002, 50003, 50005, 50006};
constexpr int kSeedField = 30000;
constexpr int kHarvestField = 30001;
constexpr int kSpeedUpField = 30002;
// Kept out of kBuildingCommands because the tree may belong to another account, so it has a
// handler of its own.
constexpr int kHelpTree = 50004;
constexpr int kClearObstacle = 10006;
// Building statuses as the game keeps them.
constexpr int kEmpty = 2;
constexpr int kGrowing = 3;
constexpr int kRipe = 4;

// Empty fields are kept: "" gives one empty part and "3," gives two. The result therefore has at
// least one part, which lets callers use front() unchecked. The parts are views and must not
// outlive the text.
std::vector<std::string_view> fields(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return parts;
        start = comma + 1;
    }
}

// A whole decimal field; nothing for anything else.
std::optional<int> number(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Both checks are needed: from_chars reads "12a" as 12 without an error and only the end
    // position shows the rest, while a number too large for an int is reported as an error.
    if (error != std::errc() || end != field.data() + field.size() || field.empty())
        return std::nullopt;
    return value;
}

// A null node and a missing member both read as 0, so a counter that was never stored starts from
// 0.
int intMember(mox::MoxASObject* node, const char* name) {
    mox::MoxASObject* value = node ? node->valueForKey(name) : nullptr;
    return value ? value->getIntValue() : 0;
}

// Replaces a member of an object, or adds it.
void setMember(mox::MoxASObject* object, const char* name, mox::MoxASObject* value) {
    // The name is set before the value goes in, because members are found by name. A match is
    // replaced at its own position, so the order of the members stays the same.
    value->setMemberName(name);
    engine::Array* members = object->getChildren();
    for (std::size_t i = 0; i < members->count(); ++i) {
        auto* member = static_cast<mox::MoxASObject*>(members->objectAtIndex(i));
        if (member->getMemberName() == name) {
            members->replaceObjectAtIndex(i, value);
            return;
        }
    }
    members->addObject(value);
}

mox::MoxASObject* buildingOf(mox::MoxASObject* record, int objectId) {
    mox::MoxASObject* list = record->valueForKey("buildList");
    for (std::size_t i = 0; list && i < list->getChildCount(); ++i) {
        mox::MoxASObject* building = list->getChildAt(i);
        // Entries that are not objects are skipped, and the first building with the id wins.
        if (building && building->getType() == mox::kAmfObject && intMember(building, "gid") == objectId)
            return building;
    }
    return nullptr;
}

bool listHolds(mox::MoxASObject* list, int value) {
    for (std::size_t i = 0; list && i < list->getChildCount(); ++i) {
        if (list->getChildAt(i)->getIntValue() == value)
            return true;
    }
    return false;
}

mox::MoxASObject* unknown(const std::string& what) {
    return GameChannel::errorObject(FarmKindRules::kUnknownObject, "unknown " + what);
}

// The stored field follows what the game did to it.
void keepField(mox::MoxASObject* field, int type, std::string_view cropField, double now,
               const FarmKindRules& rules) {
    const auto seconds = static_cast<long long>(std::floor(now));
    if (type == kSeedField) {
        // A crop field that is missing or not a number is stored as 0, the same value a harvest
        // leaves behind.
        setMember(field, "productCID", mox::MoxASObject::objectWithInt(number(cropField).value_or(0)));
        setMember(field, "productTime", mox::MoxASObject::objectWithInt(seconds));
        // Counts the sowings: 4 becomes 5, and a field without the member gets 1.
        setMember(field, "productTotal",
                  mox::MoxASObject::objectWithInt(intMember(field, "productTotal") + 1));
        setMember(field, "status", mox::MoxASObject::objectWithInt(kGrowing));
    } else if (type == kHarvestField) {
        setMember(field, "productCID", mox::MoxASObject::objectWithInt(0));
        setMember(field, "status", mox::MoxASObject::objectWithInt(kEmpty));
    } else if (type == kSpeedUpField) {
        // The sowing time is moved back by the whole growing time: a crop of 300 seconds finished
        // at 1000 is stored as sown at 700. A crop missing from the table gets time 0.
        auto grow = rules.growSeconds.find(intMember(field, "productCID"));
        setMember(
            field, "productTime",
            mox::MoxASObject::objectWithInt(grow == rules.growSeconds.end() ? 0 : seconds - grow->second));
        setMember(field, "status", mox::MoxASObject::objectWithInt(kRipe));
    }
}

mox::MoxASObject* onBuildingCommand(GameChannel& channel, const FarmKindRules& rules,
                                    const GameChannel::Command& command) {
    const std::vector<std::string_view> args = fields(command.args);
    const std::optional<int> objectId = number(args.front());
    bool known = false;
    const double now = channel.serverTime();
    // The callback captures locals by reference and the flag is read right after the call, so this
    // code counts on the callback running before editPlayerRecord returns.
    channel.editPlayerRecord([&](mox::MoxASObject* record) {
        mox::MoxASObject* building = objectId ? buildingOf(record, *objectId) : nullptr;
        known = building != nullptr;
        // The range test works because the three crop commands are consecutive numbers. The other
        // building commands leave here with the flag still true: they are acknowledged, but the
        // record is not changed.
        if (!known || command.type < kSeedField || command.type > kSpeedUpField)
            return false;
        keepField(building, command.type, args.size() > 1 ? args[1] : std::string_view(), now, rules);
        return true;
    });
    return known ? GameChannel::object(0) : unknown("building");
}

// A visitor helps a friend's tree: only a tree of the stored account can be checked.
mox::MoxASObject* onHelpTree(GameChannel& channel, const GameChannel::Command& command) {
    const std::vector<std::string_view> args = fields(command.args);
    const std::optional<int> objectId = number(args.front());
    // The count is tested here so that the callback may read the second field: it does so only
    // while this flag is true.
    bool known = objectId.has_value() && args.size() == 2;
    channel.editPlayerRecord([&](mox::MoxASObject* record) {
        mox::MoxASObject* uuid = record->valueForKey("uuid");
        // With "7,abc", building 7 is looked up only if the stored uuid is "abc". For another uuid
        // the flag stays true and the help is acknowledged.
        if (known && uuid && uuid->getType() == mox::kAmfString && args[1] == uuid->getStringValue())
            known = buildingOf(record, *objectId) != nullptr;
        // False in every case, since this command only reads the record.
        return false;
    });
    return known ? GameChannel::object(0) : unknown("tree");
}

mox::MoxASObject* onClearObstacle(GameChannel& channel, const FarmKindRules& rules,
                                  const GameChannel::Command& command) {
    const std::optional<int> index = number(command.args);
    bool known = false;
    channel.editPlayerRecord([&](mox::MoxASObject* record) {
        mox::MoxASObject* cleared = record->valueForKey("cleanObstacleInfo");
        // With a count of 10, indexes 0 to 9 pass; a negative count lifts the upper limit. An
        // index already in the list is refused, so clearing the same obstacle twice gives the
        // error the second time.
        known = index && *index >= 0 && (rules.obstacleCount < 0 || *index < rules.obstacleCount) &&
                !listHolds(cleared, *index);
        if (!known)
            return false;
        // A record without a usable list gets a new one, attached before the index is added so
        // that the addition becomes part of the record.
        if (!cleared || cleared->getType() != mox::kAmfArray) {
            cleared = mox::MoxASObject::objectArrayWithCapacity(1);
            setMember(record, "cleanObstacleInfo", cleared);
        }
        cleared->getChildren()->addObject(mox::MoxASObject::objectWithInt(*index));
        return true;
    });
    return known ? GameChannel::object(0) : unknown("obstacle");
}

}  // namespace

void installFarmKindHandlers(GameChannel& channel, const FarmKindRules& rules) {
    for (int type : kBuildingCommands) {
        // The rules are captured by value because the parameter may be the default temporary,
        // which is gone once this function returns. The channel is captured by reference and must
        // outlive its handlers.
        channel.setHandler(type, [&channel, rules](const GameChannel::Command& command) {
            return onBuildingCommand(channel, rules, command);
        });
    }
    channel.setHandler(
        kHelpTree, [&channel](const GameChannel::Command& command) { return onHelpTree(channel, command); });
    channel.setHandler(kClearObstacle, [&channel, rules](const GameChannel::Command& command) {
        return onClearObstacle(channel, rules, command);
    });
}

}  // namespace devserver
