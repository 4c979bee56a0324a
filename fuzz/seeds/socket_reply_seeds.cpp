// Seeds of fuzz_socket_reply: reply packets as the loopback game server builds them (its envelope and
// error builders), deciphered as the channel hands them on: the log-in record of each sample player,
// a batch of sub-replies, server messages, events, the common keys and every error code.
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "engine/base/Array.h"
#include "fuzz/seeds/SampleContent.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

namespace {

using devserver::GameChannel;
using mox::MoxASObject;

// Builds reply trees and turns each into packet bytes. The small helpers make the nodes,
// GameChannel::envelope wraps a payload with its number, a sequence value and this fixed time, and
// packetOf encodes the result and takes the cipher off. The fixed time keeps the clock out of the
// packets. Nothing here releases the nodes; main drains the autorelease pool once socketReply has
// returned its strings.
constexpr double kServerTime = 1700000000.0;

// encodeReply gives the packet as it goes over the wire, so it is deciphered here with the
// incoming key. xxtea works in place on the string's own buffer.
std::string packetOf(MoxASObject* reply) {
    std::string packet = GameChannel::encodeReply(reply);
    mox::xxtea(packet.data(), static_cast<int>(packet.size()), false,
               mox::CipherKeys::shared().getIncomingKey());
    return packet;
}

// Members are added in the order written. Calls can be nested, since the inner objects are built
// before the outer one receives them.
MoxASObject* objectWith(std::initializer_list<std::pair<const char*, MoxASObject*>> members) {
    MoxASObject* object = GameChannel::object(members.size());
    for (const auto& [name, value] : members)
        GameChannel::add(object, name, value);
    return object;
}

// Member lists hold node pointers only, so plain text and numbers have to be wrapped by this and
// number first.
MoxASObject* textNode(const char* value) {
    return MoxASObject::objectWithString(value);
}

MoxASObject* number(int value) {
    return MoxASObject::objectWithInt(value);
}

}  // namespace

// Each sample player gives two seeds, one at the start under playerInfo and one at the end under
// player; the fixed replies lie between them.
std::vector<std::string> seeds::socketReply(const std::string& input) {
    std::vector<std::string> out;
    for (const char* name : kSamplePlayers) {
        MoxASObject* payload = objectWith({{"playerInfo", samplePlayer(input, name)}});
        out.push_back(packetOf(GameChannel::envelope(3, payload, 1, kServerTime)));
    }
    // One count is positive and one negative, so the batch carries an item change in both
    // directions.
    MoxASObject* items = objectWith({{"101", number(3)}, {"2001", number(-1)}});
    // Arrays are filled through getChildren, as objectWith makes only named members. The four
    // entries differ in kind: items, an error, a server message and an object with no members at
    // all.
    MoxASObject* list = MoxASObject::objectArrayWithCapacity(4);
    list->getChildren()->addObject(objectWith({{"c", number(2001)}, {"getExtItem", items}}));
    list->getChildren()->addObject(GameChannel::errorObject(70, "out of step"));
    list->getChildren()->addObject(
        objectWith({{"c", number(10)}, {"ms", textNode("WELCOME")}, {"mt", number(1)}, {"dt", number(0)}}));
    list->getChildren()->addObject(MoxASObject::create());
    out.push_back(packetOf(GameChannel::envelope(1, objectWith({{"seqCommand", list}}), 2, kServerTime)));
    // The same ms, mt and dt members as in the batch, this time as a whole reply: the 10 that was
    // the entry's c is now the envelope's number.
    out.push_back(packetOf(GameChannel::envelope(
        10, objectWith({{"ms", textNode("MAINTAIN")}, {"mt", number(0)}, {"dt", number(5)}}), 3,
        kServerTime)));
    // The events pass 0 as their sequence value, where the other replies pass 1 to 12.
    for (int event : {61001, 61002, 61004})
        out.push_back(
            packetOf(GameChannel::envelope(event, objectWith({{"id", number(7)}}), 0, kServerTime)));
    out.push_back(packetOf(GameChannel::envelope(4,
                                                 objectWith({{"gameConfig", number(1)},
                                                             {"gcVersion", number(2)},
                                                             {"flash", textNode("hello")},
                                                             {"flashType", number(1)}}),
                                                 4, kServerTime)));
    out.push_back(packetOf(GameChannel::envelope(
        5, objectWith({{"needDownLoad", number(1)}, {"downloadUrl", textNode("http://127.0.0.1/new.apk")}}),
        5, kServerTime)));
    // Number and sequence value stay at 6, so these five packets differ only in the error code.
    for (int code : {1, 64, 67, 70, 99})
        out.push_back(
            packetOf(GameChannel::envelope(6, GameChannel::errorObject(code, "error"), 6, kServerTime)));
    // A reply with a null payload, unlike an empty object as payload.
    out.push_back(packetOf(GameChannel::envelope(7, nullptr, 7, kServerTime)));
    // The rows the dispatcher applies to the host player.
    for (int succ : {0, 1})
        out.push_back(
            packetOf(GameChannel::envelope(2002, objectWith({{"succ", number(succ)}}), 8, kServerTime)));
    // A list with a single visitor, made beforehand so that it can be named inside the nested
    // objects below.
    MoxASObject* visitors = MoxASObject::objectArrayWithCapacity(1);
    visitors->getChildren()->addObject(textNode("friend-1"));
    out.push_back(packetOf(
        GameChannel::envelope(60010,
                              objectWith({{"PlayerDailyInfo", objectWith({{"updateTime", number(1700000000)},
                                                                          {"visitFriends", visitors},
                                                                          {"freeMoney", number(3)}})}}),
                              9, kServerTime)));
    out.push_back(packetOf(GameChannel::envelope(
        60014, objectWith({{"succ", number(1)}, {"name", textNode("Farmer")}}), 10, kServerTime)));
    MoxASObject* top = MoxASObject::objectArrayWithCapacity(1);
    top->getChildren()->addObject(textNode("p1"));
    // The two activities are uneven: curActivity has times and a topList, while lastActivity has
    // only its gid.
    out.push_back(
        packetOf(GameChannel::envelope(60018,
                                       objectWith({{"curActivity", objectWith({{"gid", textNode("a1")},
                                                                               {"startTime", number(1)},
                                                                               {"endTime", number(2)},
                                                                               {"topList", top}})},
                                                   {"lastActivity", objectWith({{"gid", textNode("a0")}})}}),
                                       11, kServerTime)));
    // The log-in replies, read as player info.
    for (const char* name : kSamplePlayers) {
        // samplePlayer is called again, so this tree does not share the player node used in the
        // first loop.
        MoxASObject* info = objectWith({{"sessionToken", textNode("token")},
                                        {"password", textNode("secret")},
                                        {"player", samplePlayer(input, name)}});
        out.push_back(packetOf(GameChannel::envelope(1000, info, 12, kServerTime)));
    }
    return out;
}
