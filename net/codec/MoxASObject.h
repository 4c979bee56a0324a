#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/base/Ref.h"
#include "net/codec/MoxDataType.h"
#include "net/codec/MoxNodePool.h"
#include "net/codec/MoxNodeText.h"

namespace engine {
class Array;
}

namespace mox {

// One node of a decoded AMF3 value tree: its marker, value bytes, class name, the member name under
// which it sits in its parent object, and its children (array elements or object members). Replies
// and configuration rows are read from these. The factories return auto-released nodes; a parent
// holds a reference to each child.
//
// A decoded tree keeps each node's children in a compact list cut from the node pool, and builds the
// engine array of getChildren() only when that is first asked for (from then on the array holds the
// children, so changes made through it are seen by every accessor). Nodes made by the factories have
// their engine array from the start.
class MoxASObject final : public engine::Ref {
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
    int getIntValue() const {
        if (type_ != kAmfInteger)
            return otherIntValue();
        int value;
        std::memcpy(&value, inline_, sizeof value);
        return value;
    }
    // null 0; false 0, true 1; double and date as stored; string read as a 32-bit float and integer
    // converted to a 32-bit float, both widened; other kinds 0.
    double getDoubleValue() const;
    // The text of a string node; "" for every other kind.
    const char* getStringValue() const {
        return type_ == kAmfString ? reinterpret_cast<const char*>(bytes()) : "";
    }
    // Children of an array or object node, null for other kinds.
    engine::Array* getChildren() const;
    std::size_t getChildCount() const {
        if (!isContainer() || !list_)
            return 0;
        return list_->array ? arrayCount() : list_->count;
    }
    // Null when out of range.
    MoxASObject* getChildAt(std::size_t index) const {
        if (!isContainer() || !list_)
            return nullptr;
        if (list_->array)
            return arrayChildAt(index);
        return index < list_->count ? list_->items()[index] : nullptr;
    }
    // Calls visit(child) for each child in order (none for other kinds), without the checks that
    // getChildAt makes per call: for readers of large trees. visit must not change this node's children.
    template <typename Visit>
    void forEachChild(Visit&& visit) const {
        if (!isContainer() || !list_)
            return;
        if (list_->array) {
            for (std::size_t i = 0, count = arrayCount(); i < count; ++i)
                visit(arrayChildAt(i));
            return;
        }
        for (MoxASObject *const *child = list_->items(), *const *end = child + list_->count; child != end;
             ++child)
            visit(*child);
    }
    // The children of an array or object node, else the value bytes (null when there are none).
    const void* getValue() const;
    std::size_t getValueLength() const {
        if (isContainer())
            return 0;
        return inlineLength_ == kOnHeap ? heap_.length : inlineLength_;
    }
    // The first child whose member name equals the key; children without a name are skipped.
    MoxASObject* valueForKey(std::string_view key) const;

    std::string_view getClassName() const;
    std::string_view getMemberName() const { return memberName_.view(); }
    void setMemberName(std::string_view name) { memberName_.assign(name); }
    bool isDynamic() const { return (flags_ & kDynamic) != 0; }
    bool isExternalizable() const { return (flags_ & kExternalizable) != 0; }
    void setDynamic(bool dynamic) { setFlag(kDynamic, dynamic); }
    void setExternalizable(bool externalizable) { setFlag(kExternalizable, externalizable); }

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

    // The children of an array or object, shared by the node and the nodes that refer to it (a
    // reference in a packet yields a new node with the same children).
    struct ChildList {
        std::uint32_t holders;   // nodes sharing it
        std::uint32_t count;     // entries in items(); 0 once the engine array holds the children
        std::uint32_t capacity;  // entries allocated after the header
        // Values in the subtree, counting what references repeat; the reader refuses a packet whose
        // count would pass its bound.
        std::uint32_t expanded;
        engine::Array* array;  // retained; built by getChildren(), then it holds the children
        MoxNodeText className;
        MoxASObject** items() { return reinterpret_cast<MoxASObject**>(this + 1); }
        MoxASObject* const* items() const { return reinterpret_cast<MoxASObject* const*>(this + 1); }
    };
    static_assert(sizeof(ChildList) % alignof(MoxASObject*) == 0);

    static constexpr std::uint8_t kDynamic = 1;
    static constexpr std::uint8_t kExternalizable = 2;
    static constexpr std::size_t kInlineBytes = 16;
    static constexpr std::uint8_t kOnHeap = 0xFF;

    explicit MoxASObject(DataType type) : type_(type), list_(nullptr) {}
    // A new auto-released node of the kind; containers get an empty engine array (the factories).
    static MoxASObject* make(DataType type);
    static bool isContainerType(DataType type) { return type == kAmfArray || type == kAmfObject; }
    bool isContainer() const { return isContainerType(type_); }
    void setFlag(std::uint8_t flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }
    int otherIntValue() const;
    std::size_t arrayCount() const;
    MoxASObject* arrayChildAt(std::size_t index) const;

    // Drops the value or the children and becomes a node of the given kind.
    void reset(DataType type);
    // The value bytes (length + 1 stored with a terminating zero when terminate).
    void setBytes(const void* bytes, std::size_t length, bool terminate, MoxNodePool::Local& pool);
    void setBytes(const void* bytes, std::size_t length, bool terminate) {
        setBytes(bytes, length, terminate, MoxNodePool::local());
    }
    // For a new number or boolean of the reader: up to 16 bytes, stored inline.
    void setFreshBits(const void* bits, std::uint8_t length) {
        std::memcpy(inline_, bits, length);
        inlineLength_ = length;
    }
    const unsigned char* bytes() const { return inlineLength_ == kOnHeap ? heap_.bytes : inline_; }

    // The reader's child lists: cut with room for count children, empty, held by one node.
    static ChildList* newList(std::uint32_t count, MoxNodePool::Local& pool);
    // A reference to the list dropped; the last one releases the children and frees it.
    static void dropList(ChildList* list, MoxNodePool::Local& pool);
    // A reference to the node dropped; a node nobody else holds is torn down without a virtual call.
    static void dropNode(MoxASObject* node, MoxNodePool::Local& pool);
    static void drop(MoxASObject* node, MoxNodePool::Local& pool);  // dropNode, inlined in the teardown
    // Frees what the node owns and then the node itself (its count must be 1).
    void tearDown(MoxNodePool::Local& pool);
    void freeValue(MoxNodePool::Local& pool);
    // A new node with the same kind, value, class name, flags and (shared) children; not auto-released.
    MoxASObject* makeAlias(MoxNodePool::Local& pool) const;

    DataType type_;
    std::uint8_t flags_ = 0;
    // Length of a value stored inline (a string's terminator follows it), or kOnHeap.
    std::uint8_t inlineLength_ = 0;
    // The value bytes of a scalar (inline when short), or the children of an array or object.
    union {
        unsigned char inline_[kInlineBytes];
        struct {
            unsigned char* bytes;
            std::uint32_t length;  // without the terminator
        } heap_;
        ChildList* list_;  // null while the reader fills it
    };
    MoxNodeText memberName_;
};

template <>
void MoxASObject::setValue<bool>(bool value, int type);
template <>
void MoxASObject::setValue<double>(double value, int type);

}  // namespace mox
