#include "devserver/FarmObjects.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxASObject.h"

using devserver::FarmObjects;
using devserver::GameChannel;
using mox::MoxASObject;

namespace {

MoxASObject* withGid(int gid) {
    MoxASObject* node = GameChannel::object(2);
    GameChannel::add(node, "gid", MoxASObject::objectWithInt(gid));
    return node;
}

// A farm of pen 130 with animals 131 and 132, a field 7 without animals, ids handed out up to 200.
MoxASObject* farmRecord() {
    MoxASObject* pen = withGid(130);
    MoxASObject* animals = MoxASObject::objectArrayWithCapacity(2);
    animals->getChildren()->addObject(withGid(131));
    animals->getChildren()->addObject(withGid(132));
    GameChannel::add(pen, "aniList", animals);
    MoxASObject* buildings = MoxASObject::objectArrayWithCapacity(2);
    buildings->getChildren()->addObject(pen);
    buildings->getChildren()->addObject(withGid(7));
    MoxASObject* record = GameChannel::object(2);
    GameChannel::add(record, "curOid", MoxASObject::objectWithInt(200));
    GameChannel::add(record, "buildList", buildings);
    return record;
}

// The error code of an answer; 0 for an acknowledgement.
int codeOf(MoxASObject* answer) {
    if (!answer || answer->getClassName() != GameChannel::kErrorClass)
        return 0;
    MoxASObject* code = answer->valueForKey("errorCode");
    return code ? code->getIntValue() : -1;
}

class FarmObjectsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

TEST_F(FarmObjectsTest, AnimalCommandsNamingObjectsTheFarmDoesNotHaveAnswerCode5) {
    const FarmObjects farm(farmRecord());
    struct Case {
        int type;
        const char* args;
        int code;
    };
    for (const Case& c : {
             Case{20000, "20000,130", 0}, Case{20000, "20000,129", 5},  // no such building
             Case{20000, "20000,201", 0},  // made by the client since it logged in
             Case{20001, "131,130,0", 0}, Case{20001, "133,130,0", 5},  // no such animal
             Case{20001, "131,130", 5},                                 // a field short
             Case{20002, "132,130", 0}, Case{20002, "132,131", 5},      // an animal is no building
             Case{20003, "205,130", 0},                                 // bought and collected in one session
             Case{20003, "131,-4", 5}, Case{20004, "7,2", 0}, Case{20004, "8,2", 5},
             Case{20004, "7,2,1", 5},      // a field too many
             Case{20001, "131,130,x", 5},  // not numbers
             Case{20001, "131,,0", 5}, Case{20002, "", 5}, Case{20002, "99999999999,130", 5},  // out of range
         }) {
        SCOPED_TRACE(std::to_string(c.type) + "|" + c.args);
        GameChannel::Command command;
        command.type = c.type;
        command.args = c.args;
        EXPECT_EQ(codeOf(farm.answerFarmCommand(command)), c.code);
    }
    EXPECT_TRUE(FarmObjects::isAnimalCommand(20000));
    EXPECT_TRUE(FarmObjects::isAnimalCommand(20004));
    EXPECT_FALSE(FarmObjects::isAnimalCommand(19999));
    EXPECT_FALSE(FarmObjects::isAnimalCommand(20005));
}

TEST_F(FarmObjectsTest, WithoutAStoredPlayerOnlyIdsAboveZeroAreKnown) {
    const FarmObjects farm(nullptr);
    EXPECT_TRUE(farm.knowsBuilding(1));
    EXPECT_TRUE(farm.knowsAnimal(5));
    EXPECT_FALSE(farm.knowsBuilding(0));
    // A record whose lists are not lists, or whose ids are not numbers, knows nothing of them.
    MoxASObject* odd = GameChannel::object(2);
    GameChannel::add(odd, "curOid", MoxASObject::objectWithInt(50));
    GameChannel::add(odd, "buildList", MoxASObject::objectWithString("none"));
    const FarmObjects broken(odd);
    EXPECT_FALSE(broken.knowsBuilding(10));
    EXPECT_TRUE(broken.knowsBuilding(51));
}

// A farm of building 5, visitor order 7 and cart order 8: the star, repair, order and box commands.
TEST_F(FarmObjectsTest, ObjectCommandsNamingObjectsTheFarmDoesNotHaveAnswerCode5) {
    MoxASObject* record = farmRecord();
    for (auto [list, gid] : {std::pair{"sysNpcOrderList", 7}, {"sysOrderList", 8}}) {
        MoxASObject* orders = MoxASObject::objectArrayWithCapacity(1);
        orders->getChildren()->addObject(withGid(gid));
        GameChannel::add(record, list, orders);
    }
    const FarmObjects farm(record);
    struct Case {
        int type;
        const char* args;
        int code;
    };
    for (const Case& c : {
             Case{10004, "7", 0},
             Case{10009, "130", 0},
             Case{10004, "9", 5},
             Case{10009, "201", 0},
             Case{10009, "7,1", 5},  // a field too many
             Case{60001, "7", 0},
             Case{60001, "8", 0},
             Case{60001, "130", 5},  // a building is no order
             Case{60002, "7,1", 0},
             Case{60002, "7", 5},  // a field short
             Case{60007, "1,0", 0},
             Case{60007, "2,1", 0},
             Case{60007, "3,1", 5},  // boxes 1 and 2 only
             Case{60009, "1", 0},
             Case{60009, "0", 5},
             Case{60009, "x", 5},
         }) {
        SCOPED_TRACE(std::to_string(c.type) + "|" + c.args);
        EXPECT_TRUE(FarmObjects::isObjectCommand(c.type));
        GameChannel::Command command;
        command.type = c.type;
        command.args = c.args;
        EXPECT_EQ(codeOf(farm.answerFarmCommand(command)), c.code);
    }
    // The cart's collection and other commands are not checked.
    EXPECT_FALSE(FarmObjects::isObjectCommand(60004));
    EXPECT_FALSE(FarmObjects::isObjectCommand(10007));
}

}  // namespace
