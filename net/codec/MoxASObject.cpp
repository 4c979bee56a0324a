/*
 * Builds, converts, shares and frees the nodes of a value tree, taking nodes and smaller blocks
 * from the node pool. The factories go through make() and then fill in the value or the child
 * array. A scalar keeps its bytes inside the node or in a separate block, while a container points
 * to a counted child list that its aliases share. That list holds the children in its own slots
 * until getChildren() moves them into an engine array. Teardown runs from drop() through
 * tearDown(), freeValue() and dropList(), and back to drop() for nested children.
 */
#include "net/codec/MoxASObject.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/IntegerConversions.h"

namespace mox {

namespace {

// Both ends are inclusive: 268435455 and -268435456 still make an integer node, while 268435456
// becomes a double.
constexpr long long kMaxAmfInteger = 0x0FFFFFFF;
constexpr long long kMinAmfInteger = -0x10000000;

// A leading decimal integer after blanks, clamped to the int range; 0 when there is none.
int parseLeadingInt(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    // Where long is wider than int, the parsed value can lie outside the int range: "3000000000"
    // gives 2147483647.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

// Blocks larger than the pool cuts (long texts, the lists of big tables) come from the C library.
void* allocateBlock(MoxNodePool::Local& pool, std::size_t size) {
    return size <= MoxNodePool::kMaxBlock ? pool.allocate(size) : ::operator new(size);
}

// The size must be the one passed to allocateBlock, because it alone decides whether the block
// goes back to the pool or to operator delete.
void freeBlock(MoxNodePool::Local& pool, void* block, std::size_t size) {
    if (size <= MoxNodePool::kMaxBlock) {
        pool.free(block, size);
    } else {
        ::operator delete(block);
    }
}

}  // namespace

// A decoded tree holds many nodes: three of them share two cache lines.
static_assert(sizeof(MoxASObject) == 48);

void* MoxASObject::operator new(std::size_t size) {
    return MoxNodePool::allocate(size);
}

void MoxASObject::operator delete(void* pointer, std::size_t size) {
    MoxNodePool::free(pointer, size);
}

MoxASObject::ChildList* MoxASObject::newList(std::uint32_t count, MoxNodePool::Local& pool) {
    static_assert(sizeof(ChildList) == 40);
    void* memory = allocateBlock(pool, sizeof(ChildList) + sizeof(MoxASObject*) * count);
    // The slots after the header stay uninitialised. The count starts at 0, so nothing reads a
    // slot before a child is stored and counted.
    return ::new (memory) ChildList{1, 0, count, 1, nullptr, MoxNodeText()};
}

inline void MoxASObject::tearDown(MoxNodePool::Local& pool) {
    // The destructor would only free what is freed here (the engine base holds nothing), so it is
    // not called: a tree goes without a call per node.
    if (isContainer() ? list_ != nullptr : inlineLength_ == kOnHeap)
        freeValue(pool);
    if (memberName_.onHeap())
        memberName_.assign({});
    pool.free(this, sizeof(MoxASObject));
}

inline void MoxASObject::drop(MoxASObject* node, MoxNodePool::Local& pool) {
    if (node->getReferenceCount() != 1) {
        node->release();  // someone else holds it too
    } else {
        node->tearDown(pool);
    }
}

void MoxASObject::dropNode(MoxASObject* node, MoxNodePool::Local& pool) {
    drop(node, pool);
}

void MoxASObject::dropList(ChildList* list, MoxNodePool::Local& pool) {
    if (--list->holders != 0)
        return;
    MoxASObject** items = list->items();
    const std::uint32_t count = list->count;
    // Once getChildren() has run, count is 0 and this loop does nothing; the children then go with
    // the array released below, so none is dropped twice.
    for (std::uint32_t i = 0; i < count; ++i)
        drop(items[i], pool);
    engine::releaseAndClear(list->array);
    // Taken from capacity, since count falls to 0 when the array takes over but the block keeps
    // its size: three slots of 8 bytes give 40 + 24 = 64. It must be worked out before the header
    // is destroyed.
    const std::size_t bytes = sizeof(ChildList) + sizeof(MoxASObject*) * list->capacity;
    list->~ChildList();
    freeBlock(pool, list, bytes);
}

MoxASObject* MoxASObject::make(DataType type) {
    auto* node = new MoxASObject(type);
    if (node->isContainer()) {
        node->list_ = newList(0, MoxNodePool::local());
        node->list_->array = engine::retained(engine::Array::create());
    }
    node->autorelease();
    return node;
}

MoxASObject* MoxASObject::create() {
    return make(kAmfNull);
}

MoxASObject* MoxASObject::objectArrayWithCapacity(std::size_t capacity) {
    MoxASObject* node = make(kAmfArray);
    // make() has already given the list an empty array, which is released here and replaced by one
    // with the requested room.
    engine::releaseAndClear(node->list_->array);
    node->list_->array = engine::retained(engine::Array::createWithCapacity(capacity));
    return node;
}

MoxASObject* MoxASObject::objectWithClassname(std::string_view className, std::size_t capacity) {
    MoxASObject* node = objectWithoutClassName(capacity);
    node->list_->className.assign(className);
    return node;
}

MoxASObject* MoxASObject::objectWithoutClassName(std::size_t capacity) {
    MoxASObject* node = make(kAmfObject);
    engine::releaseAndClear(node->list_->array);
    node->list_->array = engine::retained(engine::Array::createWithCapacity(capacity));
    return node;
}

// Null text makes an empty string node. A length of 0 makes an empty byte-array node, for which
// getValue() returns null.
MoxASObject* MoxASObject::objectWithString(const char* bytes, long length) {
    if (length < 0) {
        MoxASObject* node = make(kAmfString);
        node->setBytes(bytes, bytes ? std::strlen(bytes) : 0, true);
        return node;
    }
    MoxASObject* node = make(kAmfByteArray);
    node->setBytes(bytes, static_cast<std::size_t>(length), false);
    return node;
}

MoxASObject* MoxASObject::objectWithInt(long long v) {
    if (v < kMinAmfInteger || v > kMaxAmfInteger) {
        // The null node from create() is turned into a double by setValue(). Beyond 2^53 in
        // magnitude the conversion may round v.
        MoxASObject* node = create();
        node->setValue<double>(static_cast<double>(v));
        return node;
    }
    MoxASObject* node = make(kAmfInteger);
    const auto value = static_cast<int>(v);
    node->setFreshBits(&value, sizeof value);
    return node;
}

MoxASObject::~MoxASObject() {
    // A node torn down with its tree has freed its value already.
    if (isContainer() ? list_ != nullptr : inlineLength_ == kOnHeap)
        freeValue(MoxNodePool::local());
}

// The type is left as it was, so a container ends up with a null list, a state the accessors test
// for.
void MoxASObject::freeValue(MoxNodePool::Local& pool) {
    if (isContainer()) {
        if (list_)
            dropList(list_, pool);
        list_ = nullptr;
    } else if (inlineLength_ == kOnHeap) {
        // Must match the size setBytes() allocated: a string has one terminator byte beyond
        // heap_.length, so 20 characters are freed as 21 bytes.
        freeBlock(pool, heap_.bytes, heap_.length + (type_ == kAmfString ? 1 : 0));
        list_ = nullptr;
    }
    inlineLength_ = 0;
}

void MoxASObject::reset(DataType type) {
    MoxNodePool::Local& pool = MoxNodePool::local();
    // Has to come before the type changes, because freeValue() picks the union member to free by
    // the current type.
    freeValue(pool);
    type_ = type;
    list_ = nullptr;
    if (isContainer()) {
        list_ = newList(0, pool);
        list_->array = engine::retained(engine::Array::create());
    }
}

// A container alias shares the list, so a child added through one node shows up in the other,
// while a scalar alias gets its own copy of the bytes. The member name is not carried over. The
// holder count is a plain integer, so nodes sharing a list must not be aliased or dropped on two
// threads at once.
MoxASObject* MoxASObject::makeAlias(MoxNodePool::Local& pool) const {
    auto* node = ::new (pool.allocate(sizeof(MoxASObject))) MoxASObject(type_);
    node->flags_ = flags_;
    if (isContainer()) {
        node->list_ = list_;
        ++list_->holders;
    } else {
        node->setBytes(bytes(), getValueLength(), type_ == kAmfString, pool);
    }
    return node;
}

void MoxASObject::setBytes(const void* source, std::size_t length, bool terminate, MoxNodePool::Local& pool) {
    // The old block is freed before the copy, so source must not point into it.
    if (inlineLength_ == kOnHeap)
        freeValue(pool);
    // The terminator counts toward the inline room: a string of 15 characters fits the 16 bytes
    // and one of 16 does not, while 16 raw bytes still fit. For a value in a block, terminate must
    // agree with the string type, from which freeValue() derives the size.
    const std::size_t stored = length + (terminate ? 1 : 0);
    unsigned char* target = inline_;
    if (stored > kInlineBytes) {
        target = static_cast<unsigned char*>(allocateBlock(pool, stored));
        heap_.bytes = target;
        heap_.length = static_cast<std::uint32_t>(length);
        inlineLength_ = kOnHeap;
    } else {
        inlineLength_ = static_cast<std::uint8_t>(length);
    }
    if (length)
        std::memcpy(target, source, length);
    if (terminate)
        target[length] = 0;
}

template <>
void MoxASObject::setValue<bool>(bool value, int type) {
    reset(static_cast<DataType>(type != 0 ? type : (value ? kAmfTrue : kAmfFalse)));
    // The list pointer shares its memory with the inline bytes, so storing a value in a container
    // would overwrite it.
    if (isContainer())
        return;
    const unsigned char byte = value ? 1 : 0;
    setBytes(&byte, 1, false);
}

template <>
void MoxASObject::setValue<double>(double value, int type) {
    reset(static_cast<DataType>(type != 0 ? type : kAmfDouble));
    if (isContainer())
        return;
    setBytes(&value, sizeof value, false);
}

int MoxASObject::otherIntValue() const {
    switch (type_) {
        case kAmfTrue:
            return 1;
        case kAmfDouble:
        case kAmfDate: {
            double value;
            // Copied out because the value is kept as raw bytes; reading it through a cast pointer
            // would break the aliasing rules.
            std::memcpy(&value, bytes(), sizeof value);
            return engine::clampToInt(value);
        }
        case kAmfString:
            return parseLeadingInt(getStringValue());
        default:
            return 0;
    }
}

double MoxASObject::getDoubleValue() const {
    switch (type_) {
        case kAmfTrue:
            return 1.0;
        case kAmfInteger:
            // The step through float drops low digits of large integers: 16777217 comes back as
            // 16777216.0.
            return static_cast<double>(static_cast<float>(getIntValue()));
        case kAmfDouble:
        case kAmfDate: {
            double value;
            std::memcpy(&value, bytes(), sizeof value);
            return value;
        }
        case kAmfString:
            return static_cast<double>(std::strtof(getStringValue(), nullptr));
        default:
            return 0.0;
    }
}

// Although const, this changes the list, and aliases sharing it see the same array from then on. A
// child is added to the array before the list's reference is released, so it stays held
// throughout. Later calls return the same array, which the list owns.
engine::Array* MoxASObject::getChildren() const {
    if (!isContainer() || !list_)
        return nullptr;
    if (!list_->array) {
        // The list's reference to each child passes to the array.
        engine::Array* array = engine::retained(engine::Array::createWithCapacity(list_->count));
        MoxASObject** items = list_->items();
        for (std::uint32_t i = 0; i < list_->count; ++i) {
            array->addObject(items[i]);
            items[i]->release();
        }
        list_->count = 0;
        list_->array = array;
    }
    return list_->array;
}

// Needs a list that already has its array; the class's accessors check for both before they call
// this or arrayChildAt().
std::size_t MoxASObject::arrayCount() const {
    return list_->array->count();
}

MoxASObject* MoxASObject::arrayChildAt(std::size_t index) const {
    return static_cast<MoxASObject*>(list_->array->objectAtIndex(index));
}

const void* MoxASObject::getValue() const {
    if (isContainer())
        return getChildren();
    // An empty string still yields a pointer, to its terminator.
    return inlineLength_ != 0 || type_ == kAmfString ? bytes() : nullptr;
}

// The name lives in the child list, so aliases share it, and the view is valid only while that
// list exists and the name is unchanged.
std::string_view MoxASObject::getClassName() const {
    return isContainer() && list_ ? list_->className.view() : std::string_view();
}

MoxASObject* MoxASObject::valueForKey(std::string_view key) const {
    // An unnamed child has an empty member name, which an empty key would match.
    if (key.empty())
        return nullptr;
    const std::size_t count = getChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        MoxASObject* node = getChildAt(i);
        if (node->memberName_ == key)
            return node;
    }
    return nullptr;
}

}  // namespace mox
