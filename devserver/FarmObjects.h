#pragma once

#include <set>

#include "devserver/GameChannel.h"

namespace mox {
class MoxASObject;
}

namespace devserver {

// The object ids of the stored player's farm, which the loopback server checks farm commands
// against: its buildings, their animals, its orders, and the highest id handed out so far (the
// record's "curOid"). The client numbers what it makes from there up, so an id above it is one the client
// made since it logged in, and known too.
class FarmObjects {
public:
    // Unknown object: the error code a farm command with an id the farm does not have answers.
    static constexpr int kUnknownObjectError = 5;
    static constexpr int kFirstAnimalCommand = 20000;
    static constexpr int kLastAnimalCommand = 20004;

    // The farm of a player record (null: an empty farm that knows only new ids).
    explicit FarmObjects(const mox::MoxASObject* record);

    bool knowsBuilding(int oid) const;
    bool knowsAnimal(int oid) const;
    bool knowsOrder(int gid) const;

    static bool isAnimalCommand(int type) {
        return type >= kFirstAnimalCommand && type <= kLastAnimalCommand;
    }
    // The other commands that name a farm object: a building's star and repair (10004, 10009), a
    // delivered or expired order (60001, 60002), a mystery box opened or dismissed (60007, 60009; a
    // box is 1 or 2).
    static bool isObjectCommand(int type);
    // The answer to an animal or object command: acknowledged (an empty object), or the error object of
    // code 5 for an object id the farm does not know or an argument that names none (auto-released).
    mox::MoxASObject* answerFarmCommand(const GameChannel::Command& command) const;

private:
    bool isNew(int oid) const { return oid > lastOid_; }

    std::set<int> buildings_;
    std::set<int> animals_;
    std::set<int> orders_;
    int lastOid_ = 0;
};

}  // namespace devserver
