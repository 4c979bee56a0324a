#pragma once

// The window fixture with a small item table: 101 granary goods, 201 warehouse goods, 301 another
// storage kind (60 s to make), as the configuration package gives them.

#include <string>
#include <tuple>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "net/codec/MoxASObject.h"
#include "tests/ui/WindowsFixture.h"

class ItemRowsFixture : public WindowsFixture {
protected:
    static ItemConfig* itemRow(int id, int putType, int productTime) {
        mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(3);
        for (auto [name, value] :
             {std::pair{"gid", id}, std::pair{"putType", putType}, std::pair{"productTime", productTime}}) {
            mox::MoxASObject* member = mox::MoxASObject::objectWithInt(value);
            member->setMemberName(name);
            node->getChildren()->addObject(member);
        }
        return ItemConfig::generateByAmf(node);
    }
    void SetUp() override {
        WindowsFixture::SetUp();
        engine::Dictionary* items = engine::Dictionary::create();
        for (auto [id, kind, time] : {std::tuple{101, 1, 0}, std::tuple{201, 2, 0}, std::tuple{301, 3, 60}})
            items->setObject(itemRow(id, kind, time), std::to_string(id));
        engine::Dictionary* tables = engine::Dictionary::create();
        tables->setObject(items, ItemConfig::kTableName);
        GameConfig::setCurrentConfig(tables);
    }
    void TearDown() override {
        GameConfig::setCurrentConfig(nullptr);
        WindowsFixture::TearDown();
    }
};
