#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/base/Ref.h"
#include "net/codec/MoxDataType.h"
#include "net/codec/MoxNodeText.h"

namespace engine {
class Array;
}

namespace mox {

// One node of a decoded AMF3 value tree: its marker, value bytes, class name, the member name under
// which it sits in its parent object, and its children (array elements or object members). Replies
// and configuration rows are read from these. Nodes come auto-released; parents retain children.
class MoxASObject : public engine::Ref {
public:
    // Factories; every node comes auto-released.
    static MoxASObject* create();  // a null node
    static MoxASObject* objectArrayWithCapacity(std::size_t capacity);
    static MoxASObject* objectWithClassname(std::string_view className, std::size_t capacity);
    static MoxASObject* objectWithoutClassName(std::size_t capacity);
    // length -1: a string node of the text up to its terminator; otherwise a byte-array node of exactly
    // that many bytes.
    static MoxASObject* objectWithString(const char* bytes, long length = -1);
    // An integer node when v fits the 29-bit AMF3 integer, otherwise a double node holding v.
    static MoxASObject* objectWithInt(long long v);

    ~MoxASObject() override;

    DataType getType() const { return type_; }
    // null, false 0; true 1; double and date truncated toward zero and clamped to the int range;
    // string read as a leading decimal integer (0 when there is none); other kinds 0.
    int getIntValue() const;
    // null 0; false 0, true 1; double and date as stored; string read as a 32-bit float and integer
    // converted to a 32-bit float, both widened; other kinds 0.
    double getDoubleValue() const;
    // The text of a string node; "" for every other kind.
    const char* getStringValue() const;
    // Children of an array or object node, null for other kinds.
    engine::Array* getChildren() const { return isContainer() ? container_.children : nullptr; }
    std::size_t getChildCount() const;
    MoxASObject* getChildAt(std::size_t index) const;  // null when out of range
    // The children of an array or object node, else the value bytes (null when there are none).
    const void* getValue() const;
    std::size_t getValueLength() const { return valueLength_; }
    // The first child whose member name equals the key; children without a name are skipped.
    MoxASObject* valueForKey(std::string_view key) const;

    std::string_view getClassName() const {
        return isContainer() ? container_.className.view() : std::string_view();
    }
    std::string_view getMemberName() const { return memberName_.view(); }
    void setMemberName(std::string_view name) { memberName_.assign(name); }
    bool isDynamic() const { return dynamic_; }
    bool isExternalizable() const { return externalizable_; }
    void setDynamic(bool dynamic) { dynamic_ = dynamic; }
    void setExternalizable(bool externalizable) { externalizable_ = externalizable; }

    // bool: one byte, type as given or true/false by the value when 0; double: eight bytes, type as
    // given or double when 0.
    template <typename T>
    void setValue(T value, int type = 0);

    // Nodes live in pooled chunks: a tree is allocated and freed in bulk.
    static void* operator new(std::size_t size);
    static void operator delete(void* pointer, std::size_t size);

private:
    friend class MoxAMFCodec;
    friend class MoxAMFReader;

    // What an array or object holds in place of value bytes.
    struct Container {
        MoxNodeText className;
        engine::Array* children = nullptr;  // retained
    };

    explicit MoxASObject(DataType type);
    static MoxASObject* make(DataType type);
    static bool isContainerType(DataType type) { return type == kAmfArray || type == kAmfObject; }
    bool isContainer() const { return isContainerType(type_); }
    // A new node with the same kind, value, class name, flags and (shared) children.
    MoxASObject* makeAlias() const;
    // Drops the value or the container part and becomes a node of the given kind.
    void reset(DataType type);
    void setBytes(const void* bytes, std::size_t length, bool terminate);
    void setChildren(engine::Array* children);  // retains; containers only
    // Fast setters for a new scalar node of the reader.
    void setFreshBits(const void* bits, std::uint32_t length) {
        std::memcpy(inline_, bits, length);
        valueLength_ = length;
    }
    // For a new string node whose text has at least kInlineBytes readable bytes at its start.
    void setFreshTextFromBuffer(std::string_view text) {
        if (text.size() >= kInlineBytes) {
            setBytes(text.data(), text.size(), true);
            return;
        }
        std::memcpy(inline_, text.data(), kInlineBytes);
        inline_[text.size()] = 0;
        valueLength_ = static_cast<std::uint32_t>(text.size());
    }
    unsigned char* bytes() { return storedSize() > kInlineBytes ? heap_ : inline_; }
    const unsigned char* bytes() const { return storedSize() > kInlineBytes ? heap_ : inline_; }
    std::size_t storedSize() const { return valueLength_ + (type_ == kAmfString ? 1 : 0); }

    static constexpr std::size_t kInlineBytes = 24;

    DataType type_;
    bool dynamic_ = false;
    bool externalizable_ = false;
    bool open_ = false;  // being read: a reference to it would make a cycle
    std::uint32_t valueLength_ = 0;
    // Values in this subtree, counting what references repeat (saturating); set by the reader.
    std::uint32_t expandedCount_ = 1;
    // The value bytes of a scalar (inline when short), or the container part of an array or object.
    union {
        unsigned char inline_[kInlineBytes];
        unsigned char* heap_;
        Container container_;
    };
    MoxNodeText memberName_;
};

template <>
void MoxASObject::setValue<bool>(bool value, int type);
template <>
void MoxASObject::setValue<double>(double value, int type);

}  // namespace mox
