#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

// Text keys to engine objects, iterated in insertion order. Replacing the object of a key keeps the
// key's place (table order and material order depend on it). Holds one reference to each object.
class Dictionary : public Ref {
public:
    using Entry = std::pair<std::string, Ref*>;

    static Dictionary* create();
    static Dictionary* createWithCapacity(std::size_t capacity);
    ~Dictionary() override;

    std::size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    Ref* objectForKey(std::string_view key) const;  // null when absent
    bool hasKey(std::string_view key) const { return objectForKey(key) != nullptr; }

    void setObject(Ref* object, const std::string& key);  // null removes the key
    void removeObjectForKey(std::string_view key);
    void removeAllObjects();

    std::vector<std::string> allKeys() const;
    // Iteration in insertion order; copy with snapshot() to survive changes while iterating.
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }
    const std::vector<Entry>& snapshot() const { return entries_; }

private:
    Dictionary() = default;
    std::size_t find(std::string_view key) const;

    // Looks keys up by view, without building a string for each lookup.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t, KeyHash, std::equal_to<>> index_;
};

}  // namespace engine
