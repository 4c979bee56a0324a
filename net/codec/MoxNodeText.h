#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace mox {

// An owned text of a value-tree node (member name, class name): up to 15 bytes stay inside the node,
// longer texts go to the heap. Nodes are many and their names short, so this keeps a decoded tree
// small and its names free of allocations.
class MoxNodeText {
public:
    MoxNodeText() { inline_[kInlineCapacity] = 0; }
    explicit MoxNodeText(std::string_view text) : MoxNodeText() { assign(text); }
    MoxNodeText(const MoxNodeText& other) : MoxNodeText() { assign(other.view()); }
    MoxNodeText& operator=(const MoxNodeText& other) {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    ~MoxNodeText() { freeHeap(); }

    void assign(std::string_view text) {
        freeHeap();
        if (text.size() <= kInlineCapacity) {
            if (!text.empty())
                std::memcpy(inline_, text.data(), text.size());
            inline_[kInlineCapacity] = static_cast<char>(text.size());
            return;
        }
        auto* bytes = new char[text.size()];
        std::memcpy(bytes, text.data(), text.size());
        heap_.bytes = bytes;
        heap_.size = static_cast<std::uint32_t>(text.size());
        inline_[kInlineCapacity] = kOnHeap;
    }

    // assign() for a text with at least 16 readable bytes at its start (it sits inside a larger
    // buffer): a short text is copied with one fixed-size move.
    void assignFromBuffer(std::string_view text) {
        if (text.size() > kInlineCapacity || onHeap()) {
            assign(text);
            return;
        }
        std::memcpy(inline_, text.data(), kInlineCapacity + 1);
        inline_[kInlineCapacity] = static_cast<char>(text.size());
    }

    std::string_view view() const {
        if (onHeap())
            return {heap_.bytes, heap_.size};
        return {inline_, static_cast<std::size_t>(static_cast<unsigned char>(inline_[kInlineCapacity]))};
    }
    bool empty() const { return inline_[kInlineCapacity] == 0; }
    bool onHeap() const { return inline_[kInlineCapacity] == kOnHeap; }
    bool operator==(std::string_view text) const { return view() == text; }

private:
    static constexpr std::size_t kInlineCapacity = 15;
    static constexpr char kOnHeap = static_cast<char>(0xFF);

    void freeHeap() {
        if (onHeap())
            delete[] heap_.bytes;
        inline_[kInlineCapacity] = 0;
    }

    struct Heap {
        char* bytes;
        std::uint32_t size;
    };
    union {
        char inline_[kInlineCapacity + 1];  // the last byte is the inline length, or kOnHeap
        Heap heap_;
    };
};

static_assert(sizeof(MoxNodeText) == 16);

}  // namespace mox
