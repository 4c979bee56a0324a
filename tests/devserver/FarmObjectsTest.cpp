#include "devserver/FarmObjects.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxASObject.h"

using devserver::FarmObjects;
using devserver::GameChannel;
using mox::MoxASObject;

namespace {

MoxASObject* withGid(int gid) {
    MoxASObject* entry = GameChannel::object();
    GameChannel::add(entry, "gid", MoxASObject::objectWithInt(gid));
    return entry;
}

MoxASObject* listOf(int gid) {
    MoxASObject* list = MoxASObject::objectArrayWithCapacity(1);
    list->getChildren()->addObject(withGid(gid));
    return list;
}

// The error code of an answer; 0 when it acknowledges.
int codeOf(MoxASObject* answer) {
    MoxASObject* code = answer ? answer->valueForKey("errorCode") : nullptr;
    return code ? code->getIntValue() : 0;
}

// A farm of building 5 with animal 6, visitor order 7, cart order 8, objects made up to 100.
TEST(FarmObjectsTest, AnimalAndObjectCommandsNameObjectsTheFarmHoldsOrAnswerCode5) {
    MoxASObject* record = GameChannel::object();
    MoxASObject* building = withGid(5);
    GameChannel::add(building, "aniList", listOf(6));
    MoxASObject* buildings = MoxASObject::objectArrayWithCapacity(1);
    buildings->getChildren()->addObject(building);
    GameChannel::add(record, "buildList", buildings);
    GameChannel::add(record, "sysNpcOrderList", listOf(7));
    GameChannel::add(record, "sysOrderList", listOf(8));
    GameChannel::add(record, "curOid", MoxASObject::objectWithInt(100));
    const FarmObjects farm(record);
    struct Case {
        int type;
        const char* args;
        int code;
    };
    for (const Case& c :
         {Case{10004, "5", 0}, Case{10009, "5", 0}, Case{10004, "9", 5}, Case{10009, "101", 0},
          Case{10009, "5,1", 5}, Case{60001, "7", 0}, Case{60001, "8", 0}, Case{60001, "5", 5},
          Case{60002, "7,1", 0}, Case{60002, "7", 5}, Case{60007, "1,0", 0}, Case{60007, "2,1", 0},
          Case{60007, "3,1", 5}, Case{60009, "1", 0}, Case{60009, "0", 5}, Case{60009, "x", 5},
          Case{20003, "6,5", 0}, Case{20003, "9,5", 5}}) {
        SCOPED_TRACE(std::to_string(c.type) + "|" + c.args);
        EXPECT_TRUE(FarmObjects::isAnimalCommand(c.type) || FarmObjects::isObjectCommand(c.type));
        EXPECT_EQ(codeOf(farm.answerFarmCommand({"", 1, c.type, c.args})), c.code);
    }
    // The cart's collection and other commands are not checked.
    EXPECT_FALSE(FarmObjects::isObjectCommand(60004));
    EXPECT_FALSE(FarmObjects::isObjectCommand(10007));
    engine::AutoreleasePool::current().drain();
}

}  // namespace
