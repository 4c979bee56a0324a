#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "model/GameConfig.h"
#include "net/codec/MoxASObject.h"

// One key of a row class: its name in the row and the field it fills, by the rule of the field's kind.
template <typename Row>
struct ConfigKey {
    enum class Kind : std::uint8_t { kInt, kText, kFloat, kIntList, kTextList };
    using List = engine::RefPtr<engine::Array>;

    constexpr ConfigKey() = default;
    constexpr ConfigKey(std::string_view keyName, int Row::*field)
        : name(keyName), kind(Kind::kInt), intField(field) {}
    constexpr ConfigKey(std::string_view keyName, std::string Row::*field)
        : name(keyName), kind(Kind::kText), textField(field) {}
    constexpr ConfigKey(std::string_view keyName, float Row::*field)
        : name(keyName), kind(Kind::kFloat), floatField(field) {}
    static constexpr ConfigKey intList(std::string_view keyName, List Row::*field) {
        return ConfigKey(keyName, Kind::kIntList, field);
    }
    static constexpr ConfigKey textList(std::string_view keyName, List Row::*field) {
        return ConfigKey(keyName, Kind::kTextList, field);
    }

    std::string_view name;
    Kind kind = Kind::kInt;
    int Row::*intField = nullptr;
    std::string Row::*textField = nullptr;
    float Row::*floatField = nullptr;
    List Row::*listField = nullptr;

private:
    constexpr ConfigKey(std::string_view keyName, Kind listKind, List Row::*field)
        : name(keyName), kind(listKind), listField(field) {}
};

// The keys of a row class. Filling a row walks the node's members once: each member whose name is a
// key fills that key's field (the first member of a name wins, as a lookup by name finds it), members
// of other names are ignored and absent keys keep the defaults. The table is built by the compiler:
// a row class with more keys than it holds does not compile.
template <typename Row>
class ConfigKeyTable {
public:
    static constexpr std::size_t kMaxKeys = 64;

    consteval ConfigKeyTable(std::initializer_list<ConfigKey<Row>> keys) {
        if (keys.size() > kMaxKeys)
            throw "a row class has more keys than ConfigKeyTable::kMaxKeys";
        slots_.fill(kEmpty);
        for (const ConfigKey<Row>& key : keys)
            keys_[count_++] = key;
        for (std::size_t i = 0; i < count_; ++i) {
            std::size_t slot = hash(keys_[i].name) & kSlotMask;
            while (slots_[slot] != kEmpty)
                slot = (slot + 1) & kSlotMask;
            slots_[slot] = static_cast<std::uint8_t>(i);
        }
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
    // Keys are found through a small open-addressed table: a row of 30 members asks it 30 times and a
    // package holds tens of thousands of rows.
    static constexpr std::size_t kSlots = 2 * kMaxKeys;
    static constexpr std::size_t kSlotMask = kSlots - 1;
    static constexpr std::uint8_t kEmpty = 0xFF;
    static constexpr std::size_t kNotFound = static_cast<std::size_t>(-1);

    // From the length and three bytes: key names differ there, and a member name is hashed once per
    // row (tens of thousands of rows).
    static constexpr std::size_t hash(std::string_view text) {
        if (text.empty())
            return 0;
        const auto at = [&text](std::size_t i) {
            return static_cast<std::size_t>(static_cast<unsigned char>(text[i]));
        };
        return text.size() * 97 + at(0) * 31 + at(text.size() / 2) * 7 + at(text.size() - 1);
    }

    std::size_t find(std::string_view name) const {
        for (std::size_t slot = hash(name) & kSlotMask;; slot = (slot + 1) & kSlotMask) {
            std::uint8_t index = slots_[slot];
            if (index == kEmpty)
                return kNotFound;
            if (keys_[index].name == name)
                return index;
        }
    }

    void fill(mox::MoxASObject* node, Row& row) const {
        const std::size_t count = node->getChildCount();
        std::uint64_t seen = 0;
        for (std::size_t i = 0; i < count; ++i) {
            mox::MoxASObject* member = node->getChildAt(i);
            std::size_t index = find(member->getMemberName());
            if (index == kNotFound)
                continue;
            std::uint64_t bit = std::uint64_t{1} << index;
            if ((seen & bit) != 0)
                continue;
            seen |= bit;
            const ConfigKey<Row>& key = keys_[index];
            switch (key.kind) {
                case ConfigKey<Row>::Kind::kInt:
                    // Most members are integers: read at once, the other kinds by the integer rule.
                    row.*key.intField = member->getType() == mox::kAmfInteger ? member->getIntValue()
                                                                              : GameConfig::intValue(member);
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

    std::array<ConfigKey<Row>, kMaxKeys> keys_{};
    std::size_t count_ = 0;
    std::array<std::uint8_t, kSlots> slots_{};
};
