#include "engine/base/Dictionary.h"

namespace engine {

namespace {
constexpr std::size_t kMissing = static_cast<std::size_t>(-1);

// Slots for a number of keys: a power of two that keeps the index at most three quarters full.
std::size_t slotsFor(std::size_t keys) {
    std::size_t slots = 16;
    while (slots * 3 < keys * 4)
        slots *= 2;
    return slots;
}
}  // namespace

Dictionary* Dictionary::create() {
    return createWithCapacity(0);
}

Dictionary* Dictionary::createWithCapacity(std::size_t capacity) {
    auto* dictionary = new Dictionary();
    dictionary->entries_.reserve(capacity);
    dictionary->reserveIndex(capacity);
    dictionary->autorelease();
    return dictionary;
}

Dictionary::~Dictionary() {
    removeAllObjects();
}

std::uint32_t Dictionary::hashOf(std::string_view key) {
    // FNV-1a over the bytes (keys are short: row ids, item ids, names), then mixed so that the low
    // bits, which pick the slot, depend on every byte.
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : key) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    hash ^= hash >> 29;
    hash *= 0x9e3779b97f4a7c15ull;
    return static_cast<std::uint32_t>(hash >> 32);
}

std::size_t Dictionary::find(std::string_view key, std::uint32_t hash) const {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].first == key)
                return i;
        }
        return kMissing;
    }
    const std::size_t at = slotOf(key, hash);
    return at == kMissing ? kMissing : slots_[at].entry - 1;
}

std::size_t Dictionary::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.entry == 0)
            return kMissing;
        if (slot.hash == hash && entries_[slot.entry - 1].first == key)
            return at;
    }
}

void Dictionary::removeSlot(std::size_t at) {
    // Later slots of the same run move back into the gap unless their own place lies between the gap
    // and them, so that every key stays reachable from its place without markers of removed keys.
    const std::size_t mask = slots_.size() - 1;
    std::size_t gap = at;
    for (std::size_t next = (at + 1) & mask; slots_[next].entry != 0; next = (next + 1) & mask) {
        const std::size_t home = slots_[next].hash & mask;
        const bool stays = gap <= next ? (gap < home && home <= next) : (gap < home || home <= next);
        if (stays)
            continue;
        slots_[gap] = slots_[next];
        gap = next;
    }
    slots_[gap] = Slot{0, 0};
}

void Dictionary::reserveIndex(std::size_t keys) {
    if (keys <= kLinearLimit || (!slots_.empty() && slots_.size() * 3 >= keys * 4))
        return;
    std::vector<Slot> old(slotsFor(keys), Slot{0, 0});
    old.swap(slots_);
    if (old.empty()) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            insertSlot(hashOf(entries_[i].first), static_cast<std::uint32_t>(i + 1));
        return;
    }
    // The hashes are kept in the slots: growing moves them without reading a key.
    for (const Slot& slot : old) {
        if (slot.entry != 0)
            insertSlot(slot.hash, slot.entry);
    }
}

void Dictionary::insertSlot(std::uint32_t hash, std::uint32_t entry) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].entry != 0)
        at = (at + 1) & mask;
    slots_[at] = Slot{hash, entry};
}

Ref* Dictionary::objectForKey(std::string_view key) const {
    std::size_t at = find(key, slots_.empty() ? 0 : hashOf(key));
    return at == kMissing ? nullptr : entries_[at].second;
}

void Dictionary::prefetch(std::string_view key) const {
    if (!slots_.empty())
        __builtin_prefetch(&slots_[hashOf(key) & (slots_.size() - 1)]);
}

void Dictionary::setObject(Ref* object, std::string_view key) {
    if (!object) {
        removeObjectForKey(key);
        return;
    }
    object->retain();
    // The hash is needed for the index even when the dictionary is still read in order, as this key
    // may be the one that makes it grow past the linear limit.
    const std::uint32_t hash = hashOf(key);
    std::size_t at = find(key, hash);
    if (at == kMissing) {
        entries_.emplace_back(std::string(key), object);
        if (slots_.empty()) {
            reserveIndex(entries_.size());  // past the linear limit: indexes every entry, this one too
            return;
        }
        reserveIndex(entries_.size());  // grows when full, moving the slots it has
        insertSlot(hash, static_cast<std::uint32_t>(entries_.size()));
        return;
    }
    Ref* old = entries_[at].second;
    entries_[at].second = object;
    old->release();
}

void Dictionary::removeObjectForKey(std::string_view key) {
    std::size_t at = kMissing;
    if (slots_.empty()) {
        at = find(key, 0);
    } else if (const std::size_t slot = slotOf(key, hashOf(key)); slot != kMissing) {
        at = slots_[slot].entry - 1;
        removeSlot(slot);
        // The later entries move up by one place.
        for (Slot& other : slots_) {
            if (other.entry > at + 1)
                --other.entry;
        }
    }
    if (at == kMissing)
        return;
    Ref* old = entries_[at].second;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    old->release();
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> old;
    old.swap(entries_);
    slots_.clear();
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
