#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

    // Equal texts, by two overlapping loads at each end for the short names of keys (a call to the
    // library's comparison costs more than the comparison itself).
    static bool sameName(std::string_view a, std::string_view b) {
        const std::size_t n = a.size();
        if (n != b.size())
            return false;
        if (n >= 8 && n <= 16)
            return load<std::uint64_t>(a, 0) == load<std::uint64_t>(b, 0) &&
                   load<std::uint64_t>(a, n - 8) == load<std::uint64_t>(b, n - 8);
        if (n >= 4 && n < 8)
            return load<std::uint32_t>(a, 0) == load<std::uint32_t>(b, 0) &&
                   load<std::uint32_t>(a, n - 4) == load<std::uint32_t>(b, n - 4);
        if (n < 4)  // the first, middle and last bytes are all of them
            return n == 0 || (a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1]);
        return a == b;
    }
    template <typename Word>
    static Word load(std::string_view text, std::size_t at) {
        Word word;
        std::memcpy(&word, text.data() + at, sizeof word);
        return word;
    }

    std::size_t find(std::string_view name) const {
        for (std::size_t slot = hash(name) & kSlotMask;; slot = (slot + 1) & kSlotMask) {
            std::uint8_t index = slots_[slot];
            if (index == kEmpty)
                return kNotFound;
            if (sameName(keys_[index].name, name))
                return index;
        }
    }

    // The key found at each member's place in the last row that this thread filled: the rows of a
    // table list their keys in the same order, so most members cost one comparison instead of a lookup.
    // A hint is checked before use, so a row of another order is read alike.
    using PlaceHints = std::array<std::uint8_t, kMaxKeys>;
    static PlaceHints& placeHints() {
        static thread_local PlaceHints hints{};
        return hints;
    }

    std::size_t findAt(PlaceHints& hints, std::size_t place, std::string_view name) const {
        if (place < kMaxKeys) {
            const std::size_t hint = hints[place];
            if (hint < count_ && sameName(keys_[hint].name, name))
                return hint;
        }
        const std::size_t index = find(name);
        if (index != kNotFound && place < kMaxKeys)
            hints[place] = static_cast<std::uint8_t>(index);
        return index;
    }

    void fill(mox::MoxASObject* node, Row& row) const {
        std::uint64_t seen = 0;
        std::size_t place = 0;
        PlaceHints& hints = placeHints();
        // Inlined: a call per member would cost what the walk saves.
        node->forEachChild([&](mox::MoxASObject * member) __attribute__((always_inline)) {
            std::size_t index = findAt(hints, place++, member->getMemberName());
            if (index == kNotFound)
                return;
            std::uint64_t bit = std::uint64_t{1} << index;
            if ((seen & bit) != 0)
                return;
            seen |= bit;
            const ConfigKey<Row>& key = keys_[index];
            if (key.kind == ConfigKey<Row>::Kind::kInt) [[likely]] {
                // Most members are integers: read at once, the other kinds by the integer rule.
                row.*key.intField = member->getType() == mox::kAmfInteger ? member->getIntValue()
                                                                          : GameConfig::intValue(member);
                return;
            }
            switch (key.kind) {
                case ConfigKey<Row>::Kind::kInt:
                    break;
                case ConfigKey<Row>::Kind::kText:
                    // The text rule, assigned in place (no temporary text per member); "" for other kinds.
                    (row.*key.textField).assign(member->getStringValue());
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
        });
    }

    std::array<ConfigKey<Row>, kMaxKeys> keys_{};
    std::size_t count_ = 0;
    std::array<std::uint8_t, kSlots> slots_{};
};
