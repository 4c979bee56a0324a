#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/RefPtr.h"
#include "model/GameConfig.h"
#include "model/GameObject.h"
#include "net/codec/MoxASObject.h"

// The keys of a model record and how each fills its field. Filling walks the node's members once:
// a member whose name is a key fills that field (the first member of a name wins, as a lookup by name
// finds it); other members are ignored and absent keys keep what the object holds, so a partial record
// changes only what it carries. A list, map or record key replaces the whole previous value.
template <typename T>
class ModelKeyTable {
public:
    using Apply = void (*)(T&, mox::MoxASObject*);
    struct Key {
        std::string_view name;
        Apply apply;
    };

    ModelKeyTable(std::initializer_list<Key> keys) : keys_(keys) {
        index_.reserve(keys_.size());
        for (std::size_t i = 0; i < keys_.size(); ++i)
            index_.emplace(keys_[i].name, i);
    }

    // A new auto-released object filled from the node (base fields included); null for a null node.
    T* create(mox::MoxASObject* node) const {
        if (isNull(node))
            return nullptr;
        auto* object = new T();
        object->autorelease();
        if constexpr (std::is_base_of_v<GameObject, T>)
            GameObject::generateGameObjectByAmf(node, object);
        fill(node, *object);
        return object;
    }

    void fill(mox::MoxASObject* node, T& object) const {
        engine::Array* members = node ? node->getChildren() : nullptr;
        if (members == nullptr)
            return;
        std::vector<bool> seen(keys_.size(), false);
        for (engine::Ref* child : members->snapshot()) {
            auto* member = static_cast<mox::MoxASObject*>(child);
            auto found = index_.find(member->getMemberName());
            if (found == index_.end() || seen[found->second])
                continue;
            seen[found->second] = true;
            keys_[found->second].apply(object, member);
        }
    }

    static bool isNull(mox::MoxASObject* node) { return node == nullptr || node->getType() == mox::kAmfNull; }

    template <int T::*F>
    static Key integer(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); }};
    }
    // Read by the integer rule as 32-bit and widened with its sign.
    template <long long T::*F>
    static Key wide(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); }};
    }
    // Read by the integer rule, kept as a double.
    template <double T::*F>
    static Key wholeSeconds(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); }};
    }
    template <double T::*F>
    static Key real(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::doubleValue(n); }};
    }
    template <std::string T::*F>
    static Key text(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::textValue(n); }};
    }
    template <engine::RefPtr<engine::Array> T::*F>
    static Key intList(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createIntegerArray(n); }};
    }
    template <engine::RefPtr<engine::Array> T::*F>
    static Key textList(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createStringArray(n); }};
    }
    template <engine::RefPtr<engine::Dictionary> T::*F>
    static Key intMap(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createIntegerValueKey(n); }};
    }
    // A list of records built by R::generateByAmf from the children in order; null children skipped.
    template <typename R, engine::RefPtr<engine::Array> T::*F>
    static Key records(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = recordList<R>(n); }};
    }
    // One record; a null node leaves the field null.
    template <typename R, engine::RefPtr<R> T::*F>
    static Key record(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = R::generateByAmf(n); }};
    }

    template <typename R>
    static engine::Array* recordList(mox::MoxASObject* node) {
        engine::Array* children = node ? node->getChildren() : nullptr;
        if (children == nullptr)
            return nullptr;
        auto* list = engine::Array::createWithCapacity(children->count());
        for (engine::Ref* child : children->snapshot()) {
            if (R* item = R::generateByAmf(static_cast<mox::MoxASObject*>(child)))
                list->addObject(item);
        }
        return list;
    }

private:
    std::vector<Key> keys_;
    std::unordered_map<std::string_view, std::size_t> index_;
};
