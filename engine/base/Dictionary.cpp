#include "engine/base/Dictionary.h"

namespace engine {

namespace {
constexpr std::size_t kMissing = static_cast<std::size_t>(-1);
}

Dictionary* Dictionary::create() {
    return createWithCapacity(0);
}

Dictionary* Dictionary::createWithCapacity(std::size_t capacity) {
    auto* dictionary = new Dictionary();
    dictionary->entries_.reserve(capacity);
    dictionary->index_.reserve(capacity);
    dictionary->autorelease();
    return dictionary;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

std::size_t Dictionary::find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? kMissing : it->second;
}

Ref* Dictionary::objectForKey(std::string_view key) const {
    std::size_t at = find(key);
    return at == kMissing ? nullptr : entries_[at].second;
}

void Dictionary::setObject(Ref* object, const std::string& key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain();
    std::size_t at = find(key);
    if (at == kMissing) {
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, object);
        return;
    }
    Ref* old = entries_[at].second;
    entries_[at].second = object;
    old->release();
}

void Dictionary::removeObjectForKey(std::string_view key) {
    std::size_t at = find(key);
    if (at == kMissing)
        return;
    Ref* old = entries_[at].second;
    index_.erase(entries_[at].first);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    for (std::size_t i = at; i < entries_.size(); ++i)
        index_[entries_[i].first] = i;
    old->release();
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    old.swap(entries_);
    index_.clear();
    for (auto& entry : old)
        entry.second->release();
}

std::vector<std::string> Dictionary::allKeys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace engine
