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
#include "net/codec/MoxNodePool.h"

namespace mox {

namespace {

constexpr long long kMaxAmfInteger = 0x0FFFFFFF;
constexpr long long kMinAmfInteger = -0x10000000;

// A leading decimal integer after blanks, clamped to the int range; 0 when there is none.
int parseLeadingInt(const char* text) {
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text)
        return 0;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

// A decoded tree holds many nodes: keep each within one cache line.
static_assert(sizeof(MoxASObject) <= 64);

void* MoxASObject::operator new(std::size_t size) {
    return MoxNodePool::allocate(size);
}

void MoxASObject::operator delete(void* pointer, std::size_t size) {
    MoxNodePool::free(pointer, size);
}

MoxASObject* MoxASObject::make(DataType type) {
    auto* node = new MoxASObject(type);
    node->autorelease();
    return node;
}

MoxASObject* MoxASObject::create() {
    return make(kAmfNull);
}

MoxASObject* MoxASObject::objectArrayWithCapacity(std::size_t capacity) {
    MoxASObject* node = make(kAmfArray);
    node->setChildren(engine::Array::createWithCapacity(capacity));
    return node;
}

MoxASObject* MoxASObject::objectWithClassname(std::string_view className, std::size_t capacity) {
    MoxASObject* node = objectWithoutClassName(capacity);
    node->container_.className.assign(className);
    return node;
}

MoxASObject* MoxASObject::objectWithoutClassName(std::size_t capacity) {
    MoxASObject* node = make(kAmfObject);
    node->setChildren(engine::Array::createWithCapacity(capacity));
    return node;
}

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
        MoxASObject* node = create();
        node->setValue<double>(static_cast<double>(v));
        return node;
    }
    MoxASObject* node = make(kAmfInteger);
    const auto value = static_cast<int>(v);
    node->setBytes(&value, sizeof value, false);
    return node;
}

MoxASObject::MoxASObject(DataType type) : type_(type) {
    if (isContainer())
        new (&container_) Container();
}

MoxASObject::~MoxASObject() {
    reset(kAmfNull);
}

void MoxASObject::reset(DataType type) {
    if (isContainer()) {
        engine::releaseAndClear(container_.children);
        container_.~Container();
    } else if (storedSize() > kInlineBytes) {
        delete[] heap_;
    }
    valueLength_ = 0;
    type_ = type;
    if (isContainer())
        new (&container_) Container();
}

MoxASObject* MoxASObject::makeAlias() const {
    MoxASObject* node = make(type_);
    if (isContainer()) {
        node->container_.className = container_.className;
        node->setChildren(container_.children);
    } else {
        node->setBytes(bytes(), valueLength_, type_ == kAmfString);
    }
    node->dynamic_ = dynamic_;
    node->externalizable_ = externalizable_;
    node->expandedCount_ = expandedCount_;
    return node;
}

void MoxASObject::setBytes(const void* source, std::size_t length, bool terminate) {
    if (!isContainer() && storedSize() > kInlineBytes)
        delete[] heap_;
    const std::size_t stored = length + (terminate ? 1 : 0);
    unsigned char* target = inline_;
    if (stored > kInlineBytes) {
        heap_ = new unsigned char[stored];
        target = heap_;
    }
    if (length)
        std::memcpy(target, source, length);
    if (terminate)
        target[length] = 0;
    valueLength_ = static_cast<std::uint32_t>(length);
}

void MoxASObject::setChildren(engine::Array* children) {
    engine::assignRetained(container_.children, children);
}

template <>
void MoxASObject::setValue<bool>(bool value, int type) {
    reset(static_cast<DataType>(type != 0 ? type : (value ? kAmfTrue : kAmfFalse)));
    const unsigned char byte = value ? 1 : 0;
    setBytes(&byte, 1, false);
}

template <>
void MoxASObject::setValue<double>(double value, int type) {
    reset(static_cast<DataType>(type != 0 ? type : kAmfDouble));
    setBytes(&value, sizeof value, false);
}

int MoxASObject::getIntValue() const {
    switch (type_) {
        case kAmfTrue:
            return 1;
        case kAmfInteger: {
            int value;
            std::memcpy(&value, bytes(), sizeof value);
            return value;
        }
        case kAmfDouble:
        case kAmfDate: {
            double value;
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

const char* MoxASObject::getStringValue() const {
    if (type_ != kAmfString)
        return "";
    return reinterpret_cast<const char*>(bytes());
}

std::size_t MoxASObject::getChildCount() const {
    engine::Array* children = getChildren();
    return children ? children->count() : 0;
}

MoxASObject* MoxASObject::getChildAt(std::size_t index) const {
    engine::Array* children = getChildren();
    return children ? static_cast<MoxASObject*>(children->objectAtIndex(index)) : nullptr;
}

const void* MoxASObject::getValue() const {
    if (isContainer())
        return container_.children;
    return valueLength_ || type_ == kAmfString ? bytes() : nullptr;
}

MoxASObject* MoxASObject::valueForKey(std::string_view key) const {
    engine::Array* children = getChildren();
    if (!children)
        return nullptr;
    for (engine::Ref* child : *children) {
        auto* node = static_cast<MoxASObject*>(child);
        if (!node->memberName_.empty() && node->memberName_ == key)
            return node;
    }
    return nullptr;
}

}  // namespace mox
