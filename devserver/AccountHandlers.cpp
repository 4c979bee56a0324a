/*
 * Answers the account commands of the loopback server. install registers one callback per command
 * type; each ends up in answer, which splits the argument text at commas, checks the number of
 * fields and finds, creates or renews an account in the store. A success goes through loginAnswer,
 * which loads the farm, stamps a new account's times and only then takes the record it sends.
 * Failures get a refusal, except in the look-up, which replies with a plain message object.
 */
#include "devserver/AccountHandlers.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "devserver/AccountFarms.h"
#include "devserver/AccountStore.h"
#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

constexpr int kLoginCommand = 1001;
constexpr int kCreateGuestCommand = 1002;
constexpr int kCreateThirdPartCommand = 1003;
constexpr int kThirdPartLookUpCommand = 1005;
constexpr int kLoginByNameCommand = 1006;

// Empty fields are kept so that positions stay fixed: "a,,b" gives three parts, and an empty text
// gives one empty part.
std::vector<std::string> fields(const std::string& args) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = args.find(',', start);
        parts.push_back(args.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            return parts;
        start = comma + 1;
    }
}

// The whole text must be a number that fits an int: "12" gives 12, while "12x", an empty text and
// an overflowing value give 0.
int number(const std::string& text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

mox::MoxASObject* text(const std::string& value) {
    return mox::MoxASObject::objectWithString(value.c_str());
}

// Puts the member in place of one of that name, or adds it.
void setMember(mox::MoxASObject* object, const char* name, mox::MoxASObject* value) {
    value->setMemberName(name);
    engine::Array* members = object->getChildren();
    for (std::size_t i = 0; i < members->count(); ++i) {
        if (object->getChildAt(i)->getMemberName() == name) {
            // Keeps the position and the count, so shiftTimes can replace members while it walks
            // them by index.
            members->replaceObjectAtIndex(i, value);
            return;
        }
    }
    members->addObject(value);
}

// Times of a record below this are no clock readings (0 never, 1 a flag).
constexpr double kEarliestClockReading = 1e9;

// The suffix is case-sensitive: "createTime" counts, "time" does not.
bool isTimeMember(std::string_view name) {
    return name == "lastLogin" || name.ends_with("Time");
}

// Moves every clock reading of the value tree by the shift.
void shiftTimes(mox::MoxASObject* node, double shift) {
    engine::Array* members = node->getChildren();
    // A null member list ends the recursion here.
    for (std::size_t i = 0; members && i < members->count(); ++i) {
        mox::MoxASObject* member = node->getChildAt(i);
        const bool number = member->getType() == mox::kAmfInteger || member->getType() == mox::kAmfDouble;
        if (number && isTimeMember(member->getMemberName()) &&
            member->getDoubleValue() >= kEarliestClockReading) {
            // Copied out because setMember replaces the member this name belongs to and needs a
            // terminated string.
            const std::string name(member->getMemberName());
            setMember(node, name.c_str(),
                      mox::MoxASObject::objectWithInt(std::llround(member->getDoubleValue() + shift)));
        } else {
            shiftTimes(member, shift);
        }
    }
}

// A new account's record on the server's clock: the stored record was taken at its "lastLogin", so
// every time moves with it (ripe fields stay ripe), and the account is made now.
void stampNewAccount(const GameChannel& channel, mox::MoxASObject* player) {
    // With lastLogin at 1700000000 and now at 1700086400 the shift is 86400: a time of 1700000600
    // moves to 1700087000, still 600 after the log-in. Without lastLogin there is no base to
    // measure from, and the times stay.
    const double now = channel.serverTime();
    if (mox::MoxASObject* taken = player->valueForKey("lastLogin"))
        shiftTimes(player, now - taken->getDoubleValue());
    // Set after the shift, which would otherwise move this value too, as its name ends in "Time".
    setMember(player, "createTime", mox::MoxASObject::objectWithInt(std::llround(now)));
}

// The answer of a log-in: a session, the password when one was handed out, and the account's record.
mox::MoxASObject* loginAnswer(GameChannel& channel, const AccountStore::Account& account,
                              const std::string& password, AccountFarms* farms, bool newAccount = false) {
    // Comes first, since the stamping and logInRecord below work on the record the channel holds.
    // Without farms that record is left in place.
    if (farms)
        farms->enter(account);
    if (newAccount) {
        // The stored farm takes the stamp too, so that server and client agree on its times.
        channel.editPlayerRecord([&](mox::MoxASObject* record) {
            stampNewAccount(channel, record);
            return true;
        });
        if (farms)
            farms->keep();
    }
    mox::MoxASObject* player = channel.logInRecord();
    // enter sees to these only when farms is given; here they are set in either case.
    setMember(player, "uuid", text(account.uuid));
    setMember(player, "name", text(account.name));
    if (account.thirdPartKind != 0)
        setMember(player, "thirdPartID", text(account.thirdPartId));
    mox::MoxASObject* answer = GameChannel::object(3);
    GameChannel::add(answer, "sessionToken", text(channel.nextSessionToken()));
    if (!password.empty())
        GameChannel::add(answer, "password", text(password));
    GameChannel::add(answer, "player", player);
    return answer;
}

mox::MoxASObject* refusal(const std::string& message) {
    return GameChannel::errorObject(AccountHandlers::kAccountError, message);
}

}  // namespace

void AccountHandlers::install(GameChannel& channel, AccountStore& store, AccountFarms* farms) {
    for (int type : {kLoginCommand, kLoginByNameCommand, kCreateGuestCommand, kCreateThirdPartCommand,
                     kThirdPartLookUpCommand}) {
        // The callback keeps plain pointers, so channel, store and farms have to outlive it. farms
        // may be null.
        channel.setHandler(type,
                           [link = &channel, accounts = &store, farms](const GameChannel::Command& command) {
                               return answer(*link, *accounts, command, farms);
                           });
    }
}

mox::MoxASObject* AccountHandlers::answer(GameChannel& channel, AccountStore& accounts,
                                          const GameChannel::Command& command, AccountFarms* farms) {
    std::vector<std::string> args = fields(command.args);
    switch (command.type) {
        case kLoginCommand: {
            // This command carries the password itself, which is digested here; log-in by name
            // carries the digest.
            auto account = args.size() == 2 ? accounts.findByUuid(args[0]) : std::nullopt;
            // An unknown uuid and a wrong password get the same answer.
            if (!account || account->passwordDigest != AccountStore::passwordDigest(args[1]))
                return refusal(kNoSuchAccount);
            return loginAnswer(channel, *account, {}, farms);
        }
        case kLoginByNameCommand: {
            auto account = args.size() == 2 ? accounts.findByName(args[0]) : std::nullopt;
            // A sample player has no digest: an empty one never matches.
            if (!account || account->passwordDigest.empty() || account->passwordDigest != args[1])
                return refusal(kNoSuchAccount);
            return loginAnswer(channel, *account, {}, farms);
        }
        case kCreateGuestCommand: {
            if (args.size() != 2)
                return refusal("bad guest request");
            std::string password;
            AccountStore::Account account = accounts.create(args[1], 0, {}, password);
            return loginAnswer(channel, account, password, farms, true);
        }
        case kCreateThirdPartCommand: {
            // Kind 0 marks an account without a social one, as in the guest call above, so it can
            // also stand for a bad request here.
            const int kind = args.size() == 6 ? number(args[0]) : 0;
            if (kind == 0 || args[3].empty())
                return refusal("bad account request");
            // Looked up before creating, so that a repeated request for the same kind and id does
            // not make a second account.
            if (accounts.findByThirdPart(kind, args[3]))
                return refusal("the social account is bound already");
            std::string password;
            AccountStore::Account account = accounts.create(args[2], kind, args[3], password);
            return loginAnswer(channel, account, password, farms, true);
        }
        case kThirdPartLookUpCommand: {
            auto account =
                args.size() == 3 ? accounts.findByThirdPart(number(args[0]), args[1]) : std::nullopt;
            std::string password;
            // The password is renewed only once the account is found, and the new one goes out in
            // the answer.
            if (!account || !accounts.renewPassword(account->uuid, password)) {
                mox::MoxASObject* reply = GameChannel::object(1);
                GameChannel::add(reply, "message", text(kNoSuchAccount));
                return reply;
            }
            return loginAnswer(channel, *account, password, farms);
        }
        // install registers only the five types above; another type passed in directly gets null.
        default:
            return nullptr;
    }
}

}  // namespace devserver
