/*
 * Supplies item and building rows to the tests that need them. The rows are assembled by hand as
 * trees of named AMF nodes and turned into config objects by the generateByAmf functions, so the
 * tests depend on that parsing too. SetUp files them by id in one dictionary per table, puts both
 * under their table names and makes the result the current configuration; TearDown takes it away
 * again.
 */
#pragma once

// The window fixture with a small item table: 101 granary goods, 201 warehouse goods, 301 another
// storage kind (60 s to make), 302 made by the feed mill, as the configuration package gives them.

#include <string>
#include <tuple>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "net/codec/MoxASObject.h"
#include "tests/ui/WindowsFixture.h"

class ItemRowsFixture : public WindowsFixture {
protected:
    // The feed mill and what it makes: item 302 takes 300 s; the mill's first star (at 100 s of
    // production) cuts production times by 20 %.
    static constexpr int kMillId = 10008;
    static constexpr int kMillGoods = 302;

    // Returns the node it was given, so that a member can be created, named and added in a single
    // expression.
    static mox::MoxASObject* named(mox::MoxASObject* member, const char* name) {
        member->setMemberName(name);
        return member;
    }
    static ItemConfig* itemRow(int id, int putType, int productTime, int machineId = 0) {
        // The 4 matches the number of members added below. Members are found by name, so the names
        // here must be spelt as the config class reads them.
        mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(4);
        for (auto [name, value] : {std::pair{"gid", id}, std::pair{"putType", putType},
                                   std::pair{"productTime", productTime}, std::pair{"machineId", machineId}})
            node->getChildren()->addObject(named(mox::MoxASObject::objectWithInt(value), name));
        return ItemConfig::generateByAmf(node);
    }
    static BuildingConfig* millRow() {
        mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(3);
        // The list has a single threshold, so the mill can gain only one star; the 20 in the
        // effect string below is the percentage that star takes off.
        mox::MoxASObject* thresholds = mox::MoxASObject::objectArrayWithCapacity(1);
        thresholds->getChildren()->addObject(mox::MoxASObject::objectWithInt(100));
        node->getChildren()->addObject(named(mox::MoxASObject::objectWithInt(kMillId), "gid"));
        node->getChildren()->addObject(named(thresholds, "starExp"));
        node->getChildren()->addObject(named(mox::MoxASObject::objectWithString("3:20", -1), "starEff"));
        return BuildingConfig::generateByAmf(node);
    }
    void SetUp() override {
        WindowsFixture::SetUp();
        engine::Dictionary* items = engine::Dictionary::create();
        // The tuple holds id, storage kind, production seconds and producing machine; 0 stands for
        // no time or no machine. Only the mill's goods name a machine, which ties them to the
        // building row below. Rows are keyed by the id written as a decimal string.
        for (auto [id, kind, time, machine] :
             {std::tuple{101, 1, 0, 0}, std::tuple{201, 2, 0, 0}, std::tuple{301, 3, 60, 0},
              std::tuple{kMillGoods, 1, 300, kMillId}})
            items->setObject(itemRow(id, kind, time, machine), std::to_string(id));
        engine::Dictionary* buildings = engine::Dictionary::create();
        buildings->setObject(millRow(), std::to_string(kMillId));
        engine::Dictionary* tables = engine::Dictionary::create();
        tables->setObject(items, ItemConfig::kTableName);
        tables->setObject(buildings, BuildingConfig::kTableName);
        // Set last, once both tables are filled, and after the base SetUp has run.
        GameConfig::setCurrentConfig(tables);
    }
    void TearDown() override {
        // The configuration is global, so it is cleared here, before the base fixture is torn
        // down, and does not reach the next test.
        GameConfig::setCurrentConfig(nullptr);
        WindowsFixture::TearDown();
    }
};
