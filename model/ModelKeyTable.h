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

// The keys of a model record, how each fills its field and how the field is written back. Filling
// walks the node's members once: a member whose name is a key fills that field (the first member of a
// name wins, as a lookup by name finds it); other members are ignored and absent keys keep what the
// object holds, so a partial record changes only what it carries. A list, map or record key replaces
// the whole previous value. Writing puts every key's field into a record node, in place of the member
// of that name, so that filling from the written node gives the same fields back (the loopback server
// keeps a farm it changed this way); members without a key stay as they are.
template <typename T>
class ModelKeyTable {
public:
    using Apply = void (*)(T&, mox::MoxASObject*);
    // The field as a record value (auto-released); an empty list or map, or a null node, for a field
    // that reads back as empty.
    using Encode = mox::MoxASObject* (*)(const T&);
    struct Key {
        std::string_view name;
        Apply apply;
        Encode encode;
        // A record: written into the record node it replaces, so members the game does not read stay.
        bool intoRecord = false;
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

    // Writes every key's field into the record node (an AMF object), base fields included.
    void write(const T& object, mox::MoxASObject* node) const {
        if constexpr (std::is_base_of_v<GameObject, T>) {
            GameConfig::setMember(node, "gid", mox::MoxASObject::objectWithInt(object.gid));
            GameConfig::setMember(node, "name", mox::MoxASObject::objectWithString(object.name.c_str()));
            GameConfig::setMember(node, "desc", mox::MoxASObject::objectWithString(object.desc.c_str()));
        }
        for (const Key& key : keys_) {
            mox::MoxASObject* value = key.encode(object);
            mox::MoxASObject* held = key.intoRecord ? node->valueForKey(key.name) : nullptr;
            if (held && held->getType() == mox::kAmfObject && value->getType() == mox::kAmfObject) {
                for (std::size_t i = 0; i < value->getChildCount(); ++i) {
                    mox::MoxASObject* member = value->getChildAt(i);
                    const std::string memberName(member->getMemberName());
                    GameConfig::setMember(held, memberName, member);
                }
            } else {
                GameConfig::setMember(node, key.name, value);
            }
        }
    }
    // A new record node of the object (auto-released).
    mox::MoxASObject* encode(const T& object) const {
        mox::MoxASObject* node = mox::MoxASObject::objectWithoutClassName(keys_.size() + 3);
        write(object, node);
        return node;
    }

    static bool isNull(mox::MoxASObject* node) { return node == nullptr || node->getType() == mox::kAmfNull; }

    template <int T::*F>
    static Key integer(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); },
                [](const T& o) { return mox::MoxASObject::objectWithInt(o.*F); }};
    }
    // Read by the integer rule as 32-bit and widened with its sign.
    template <long long T::*F>
    static Key wide(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); },
                [](const T& o) { return mox::MoxASObject::objectWithInt(o.*F); }};
    }
    // Read by the integer rule, kept as a double.
    template <double T::*F>
    static Key wholeSeconds(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::intValue(n); },
                [](const T& o) { return mox::MoxASObject::objectWithInt(static_cast<long long>(o.*F)); }};
    }
    template <double T::*F>
    static Key real(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::doubleValue(n); },
                [](const T& o) { return GameConfig::doubleNode(o.*F); }};
    }
    template <std::string T::*F>
    static Key text(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::textValue(n); },
                [](const T& o) { return mox::MoxASObject::objectWithString((o.*F).c_str()); }};
    }
    template <engine::RefPtr<engine::Array> T::*F>
    static Key intList(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createIntegerArray(n); },
                [](const T& o) { return GameConfig::integerArrayNode((o.*F).get()); }};
    }
    template <engine::RefPtr<engine::Array> T::*F>
    static Key textList(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createStringArray(n); },
                [](const T& o) { return GameConfig::stringArrayNode((o.*F).get()); }};
    }
    template <engine::RefPtr<engine::Dictionary> T::*F>
    static Key intMap(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = GameConfig::createIntegerValueKey(n); },
                [](const T& o) { return GameConfig::integerValueKeyNode((o.*F).get()); }};
    }
    // A list of records built by R::generateByAmf from the children in order; null children skipped.
    // Written by R::toAmf.
    template <typename R, engine::RefPtr<engine::Array> T::*F>
    static Key records(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = recordList<R>(n); },
                [](const T& o) { return recordListNode<R>((o.*F).get()); }};
    }
    // One record; a null node leaves the field null.
    template <typename R, engine::RefPtr<R> T::*F>
    static Key record(std::string_view name) {
        return {name, [](T& o, mox::MoxASObject* n) { o.*F = R::generateByAmf(n); },
                [](const T& o) { return o.*F ? (o.*F)->toAmf() : mox::MoxASObject::create(); }, true};
    }

    template <typename R>
    static mox::MoxASObject* recordListNode(const engine::Array* list) {
        const std::size_t count = list ? list->count() : 0;
        mox::MoxASObject* node = mox::MoxASObject::objectArrayWithCapacity(count);
        for (std::size_t i = 0; i < count; ++i)
            node->getChildren()->addObject(static_cast<const R*>(list->objectAtIndex(i))->toAmf());
        return node;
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
