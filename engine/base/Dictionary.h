#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/SmallObjectPool.h"

namespace engine {

// Text keys to engine objects, iterated in insertion order. Replacing the object of a key keeps the
// key's place (table order and material order depend on it). Holds one reference to each object.
class Dictionary : public Ref, public PooledObject {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    // Room for that many keys without growing (a configuration table knows its row count).
    static Dictionary* createWithCapacity(std::size_t capacity);
    ~Dictionary() override;

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Ref* objectForKey(std::string_view key) const;  // null when absent
    bool hasKey(std::string_view key) const { return objectForKey(key) != nullptr; }

    void setObject(Ref* object, std::string_view key);  // null removes the key
    // Asks for the memory that a lookup or insert of the key will read, so that a caller with other
    // work to do first (building the row it will insert) does not wait for it then.
    void prefetch(std::string_view key) const;
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    // Iteration in insertion order; copy with snapshot() to survive changes while iterating.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& snapshot() const { return entries_; }

private:
    // Up to this many keys a lookup reads the entries in order; larger dictionaries keep an index.
    static constexpr std::size_t kLinearLimit = 8;

    // One place of the index: a key's hash and its entry's position plus one (0: free). The index is
    // open-addressed and at most three quarters full, so that a table of thousands of rows needs no
    // allocation per key and a lookup reads one or two lines.
    struct Slot {
        std::uint32_t hash;
        std::uint32_t entry;
    };

    Dictionary() = default;
    static std::uint32_t hashOf(std::string_view key);
    // The key's entry, or kMissing.
    std::size_t find(std::string_view key, std::uint32_t hash) const;
    // The key's slot in the index (which must exist), or kMissing.
    std::size_t slotOf(std::string_view key, std::uint32_t hash) const;
    void removeSlot(std::size_t at);
    // Makes the index hold at least `keys` keys; empty below the linear limit.
    void reserveIndex(std::size_t keys);
    void insertSlot(std::uint32_t hash, std::uint32_t entry);

    std::vector<Entry> entries_;
    std::vector<Slot> slots_;  // a power of two in size, or empty
};

}  // namespace engine
