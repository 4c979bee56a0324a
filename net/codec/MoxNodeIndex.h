#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace mox {

class MoxASObject;

// Remembers a number for each node (the writer's string nodes written inline, with their index in
// the reader's string table). Open addressing over node addresses: a packet writes hundreds of
// thousands of strings.
class MoxNodeIndex {
public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFF;

    // The number of a node seen before, or kAbsent after giving it `number`.
    std::uint32_t findOrAdd(const MoxASObject* node, std::uint32_t number) {
        if ((count_ + 1) * 2 > slots_.size())
            grow();
        std::size_t i = slotOf(node);
        while (slots_[i].node) {
            if (slots_[i].node == node)
                return slots_[i].number;
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = {node, number};
        ++count_;
        return kAbsent;
    }

    void clear() {
        if (count_ == 0)
            return;
        slots_.assign(slots_.size(), Slot{});
        count_ = 0;
    }

private:
    struct Slot {
        const MoxASObject* node = nullptr;
        std::uint32_t number = 0;
    };

    std::size_t slotOf(const MoxASObject* node) const {
        const auto bits = reinterpret_cast<std::uintptr_t>(node) >> 4;
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 20) & (slots_.size() - 1);
    }

    void grow() {
        std::vector<Slot> old;
        old.swap(slots_);
        slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        for (const Slot& slot : old) {
            if (!slot.node)
                continue;
            std::size_t i = slotOf(slot.node);
            while (slots_[i].node)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = slot;
        }
    }

    std::vector<Slot> slots_;
    std::uint32_t count_ = 0;
};

}  // namespace mox
