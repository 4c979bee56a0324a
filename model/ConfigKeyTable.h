#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

// One key of a row class: its name in the row and the field it fills, by the rule of the field's kind.
template <typename Row>
struct ConfigKey {
    enum class Kind : std::uint8_t { kInt, kText, kFloat, kIntList, kTextList };
    using List = engine::RefPtr<engine::Array>;

    ConfigKey(std::string_view keyName, int Row::*field) : name(keyName), kind(Kind::kInt), intField(field) {}
    ConfigKey(std::string_view keyName, std::string Row::*field)
        : name(keyName), kind(Kind::kText), textField(field) {}
    ConfigKey(std::string_view keyName, float Row::*field)
        : name(keyName), kind(Kind::kFloat), floatField(field) {}
    static ConfigKey intList(std::string_view keyName, List Row::*field) {
        return ConfigKey(keyName, Kind::kIntList, field);
    }
    static ConfigKey textList(std::string_view keyName, List Row::*field) {
        return ConfigKey(keyName, Kind::kTextList, field);
    }

    std::string_view name;
    Kind kind;
    int Row::*intField = nullptr;
    std::string Row::*textField = nullptr;
    float Row::*floatField = nullptr;
    List Row::*listField = nullptr;

private:
    ConfigKey(std::string_view keyName, Kind listKind, List Row::*field)
        : name(keyName), kind(listKind), listField(field) {}
};

// The keys of a row class. Filling a row walks the node's members once: each member whose name is a
// key fills that key's field (the first member of a name wins, as a lookup by name finds it), members
// of other names are ignored and absent keys keep the defaults.
template <typename Row>
class ConfigKeyTable {
public:
    static constexpr std::size_t kMaxKeys = 64;

    ConfigKeyTable(std::initializer_list<ConfigKey<Row>> keys) : keys_(keys) {
        for (std::size_t i = 0; i < keys_.size() && i < kMaxKeys; ++i)
            index_.emplace(keys_[i].name, i);
    }

    // A new auto-released row of its defaults, filled from the node; null for a null node.
    Row* create(mox::MoxASObject* node) const {
        if (node == nullptr || node->getType() == mox::kAmfNull)
            return nullptr;
        auto* row = new Row();
        row->autorelease();
        row->tableName = Row::kStoredTableName;
        fill(node, *row);
        return row;
    }

private:
    void fill(mox::MoxASObject* node, Row& row) const {
        std::uint64_t seen = 0;
        for (std::size_t i = 0, n = node->getChildCount(); i < n; ++i) {
            mox::MoxASObject* member = node->getChildAt(i);
            auto found = index_.find(member->getMemberName());
            if (found == index_.end())
                continue;
            std::uint64_t bit = std::uint64_t{1} << found->second;
            if ((seen & bit) != 0)
                continue;
            seen |= bit;
            const ConfigKey<Row>& key = keys_[found->second];
            switch (key.kind) {
                case ConfigKey<Row>::Kind::kInt:
                    row.*key.intField = GameConfig::intValue(member);
                    break;
                case ConfigKey<Row>::Kind::kText:
                    row.*key.textField = GameConfig::textValue(member);
                    break;
                case ConfigKey<Row>::Kind::kFloat:
                    row.*key.floatField = static_cast<float>(GameConfig::doubleValue(member));
                    break;
                case ConfigKey<Row>::Kind::kIntList:
                    row.*key.listField = GameConfig::createIntegerArray(member);
                    break;
                case ConfigKey<Row>::Kind::kTextList:
                    row.*key.listField = GameConfig::createStringArray(member);
                    break;
            }
        }
    }

    std::vector<ConfigKey<Row>> keys_;
    std::unordered_map<std::string_view, std::size_t> index_;
};
