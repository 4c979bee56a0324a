#include "net/codec/MoxAMFCodec.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "engine/base/Array.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/MoxNodePool.h"

namespace mox {

namespace {

// AMF0 envelope markers of a header or body value.
constexpr std::uint8_t kAmf0String = 0x02;
constexpr std::uint8_t kAmf0SwitchToAmf3 = 0x11;
// AMF3 markers without a node kind of their own.
constexpr std::uint8_t kAmf3Undefined = 0x00;
constexpr std::uint32_t kU29Mask = 0x1FFFFFFF;
constexpr int kMinAmfInteger = -0x10000000;
constexpr int kMaxAmfInteger = 0x0FFFFFFF;

std::uint64_t toBigEndian(std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little)
        return __builtin_bswap64(value);
    return value;
}

}  // namespace

// Reads one packet or value from the codec's unread bytes. Every read is checked against the end;
// the first failure records an error and unwinds, leaving the codec's read position untouched.
class MoxAMFReader {
public:
    // Reads the codec's unread bytes.
    explicit MoxAMFReader(MoxAMFCodec& codec)
        : MoxAMFReader(codec, codec.getData(), codec.getReadPosition(), codec.getLength()) {}
    // Reads bytes held elsewhere.
    MoxAMFReader(MoxAMFCodec& codec, const unsigned char* bytes, std::size_t from, std::size_t length)
        : codec_(codec),
          pool_(MoxNodePool::local()),
          start_(bytes ? bytes : reinterpret_cast<const unsigned char*>("")),
          p_(start_ + from),
          end_(start_ + length) {
        if (codec_.pending_.size() < kMinPending)
            codec_.pending_.resize(kMinPending);
        base_ = top_ = codec_.pending_.data();
        limit_ = base_ + codec_.pending_.size();
    }

    void commit() { codec_.setReadPosition(static_cast<std::size_t>(p_ - start_)); }

    bool fail(const char* what) {
        if (codec_.error_.empty()) {
            char text[160];
            std::snprintf(text, sizeof text, "%s at byte %zu", what, static_cast<std::size_t>(p_ - start_));
            codec_.error_ = text;
        }
        return false;
    }

    // After a failed read: every node made so far that no parent took yet is released, and with it
    // what it holds.
    void discardPartial() {
        for (MoxASObject** node = base_; node != top_; ++node)
            MoxASObject::dropNode(*node, pool_);
        top_ = base_;
        for (const MoxAMFCodec::Open& open : codec_.open_)
            MoxASObject::dropNode(open.node, pool_);
        codec_.open_.clear();
    }

    std::size_t remaining() const { return static_cast<std::size_t>(end_ - p_); }

    bool readByte(std::uint8_t& out) {
        if (p_ == end_)
            return fail("truncated packet");
        out = *p_++;
        return true;
    }

    bool readShort(std::uint16_t& out) {
        if (remaining() < 2)
            return fail("truncated packet");
        out = static_cast<std::uint16_t>(p_[0] << 8 | p_[1]);
        p_ += 2;
        return true;
    }

    bool skip(std::size_t n) {
        if (remaining() < n)
            return fail("truncated packet");
        p_ += n;
        return true;
    }

    // U29: up to three bytes of 7 bits with the top bit set, then a last byte (of 8 bits when it is
    // the fourth).
    bool getVarInt(std::uint32_t& out) {
        if (remaining() >= 4) {
            // No end to watch: every form fits.
            const std::uint32_t b0 = p_[0];
            if (b0 < 0x80) {
                out = b0;
                p_ += 1;
                return true;
            }
            const std::uint32_t b1 = p_[1];
            if (b1 < 0x80) {
                out = (b0 & 0x7F) << 7 | b1;
                p_ += 2;
                return true;
            }
            const std::uint32_t b2 = p_[2];
            if (b2 < 0x80) {
                out = (b0 & 0x7F) << 14 | (b1 & 0x7F) << 7 | b2;
                p_ += 3;
                return true;
            }
            out = (b0 & 0x7F) << 22 | (b1 & 0x7F) << 15 | (b2 & 0x7F) << 8 | p_[3];
            p_ += 4;
            return true;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 3; ++i) {
            if (p_ == end_)
                return fail("truncated integer");
            const std::uint8_t byte = *p_++;
            if (!(byte & 0x80)) {
                out = value << 7 | byte;
                return true;
            }
            value = value << 7 | (byte & 0x7F);
        }
        if (p_ == end_)
            return fail("truncated integer");
        out = value << 8 | *p_++;
        return true;
    }

    // A 2-byte length and the bytes (envelope texts).
    bool readEnvelopeText(std::string& out) {
        std::uint16_t length;
        if (!readShort(length))
            return false;
        if (remaining() < length)
            return fail("text longer than the data");
        out.assign(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        return true;
    }

    // An AMF3 text, inline or from the string table.
    bool outputUTFString(std::string_view& out) {
        std::uint32_t header;
        if (!getVarInt(header))
            return false;
        if (!(header & 1)) {
            const std::uint32_t index = header >> 1;
            if (index >= codec_.strings_.size())
                return fail("string reference out of range");
            const MoxAMFCodec::TextSpan text = codec_.strings_[index];
            out = std::string_view(reinterpret_cast<const char*>(start_) + text.offset, text.length);
            return true;
        }
        const std::uint32_t length = header >> 1;
        if (length == 0) {
            out = std::string_view();
            return true;
        }
        if (remaining() < length)
            return fail("string longer than the data");
        out = std::string_view(reinterpret_cast<const char*>(p_), length);
        p_ += length;
        codec_.strings_.push_back({static_cast<std::uint32_t>(p_ - start_) - length, length});
        return true;
    }

    // A new node of the tree being read, holding its creation reference (not auto-released).
    MoxASObject* node(DataType type) { return ::new (pool_.allocate(sizeof(MoxASObject))) MoxASObject(type); }

    // One AMF3 value. out is null for an undefined value; otherwise the caller owns its reference.
    // Numbers and texts, most of a tree, are read here; the other kinds below.
    bool readValue(MoxASObject*& out, int depth) {
        out = nullptr;
        std::uint8_t marker;
        if (!readByte(marker))
            return false;
        switch (marker) {
            case kAmfInteger: {
                std::uint32_t u29;
                if (!getVarInt(u29))
                    return false;
                const int value = static_cast<std::int32_t>(u29 << 3) >> 3;
                out = node(kAmfInteger);
                out->setFreshBits(&value, sizeof value);
                return true;
            }
            case kAmfString:
                return outputStringObject(out);
            case kAmfDouble:
                return readDouble(out, kAmfDouble);
            default:
                return readOtherValue(marker, out, depth);
        }
    }

    __attribute__((noinline)) bool readOtherValue(std::uint8_t marker, MoxASObject*& out, int depth) {
        switch (marker) {
            case kAmf3Undefined:
                return true;
            case kAmfNull:
                out = node(kAmfNull);
                return true;
            case kAmfFalse:
            case kAmfTrue: {
                // A boolean holds one byte, 0 or 1.
                const unsigned char value = marker == kAmfTrue ? 1 : 0;
                out = node(static_cast<DataType>(marker));
                out->setFreshBits(&value, 1);
                return true;
            }
            case kAmfDate:
                return outputDateObject(out);
            case kAmfArray:
                return outputArrayObject(out, depth);
            case kAmfObject:
                return outputObject(out, depth);
            case kAmfByteArray:
                return outputByteArrayObject(out);
            default: {
                char text[48];
                std::snprintf(text, sizeof text, "unreadable value marker 0x%02x", marker);
                --p_;
                return fail(text);
            }
        }
    }

    bool readDouble(MoxASObject*& out, DataType type) {
        if (remaining() < 8)
            return fail("truncated double");
        std::uint64_t bits;
        std::memcpy(&bits, p_, sizeof bits);
        p_ += 8;
        bits = toBigEndian(bits);
        out = node(type);
        out->setFreshBits(&bits, sizeof bits);
        return true;
    }

    bool outputStringObject(MoxASObject*& out) {
        std::string_view text;
        if (!outputUTFString(text))
            return false;
        out = node(kAmfString);
        // A short text inside the buffer is moved as one block of the inline size.
        if (text.size() < MoxASObject::kInlineBytes && blockReadable(text)) {
            std::memcpy(out->inline_, text.data(), MoxASObject::kInlineBytes);
            out->inline_[text.size()] = 0;
            out->inlineLength_ = static_cast<std::uint8_t>(text.size());
        } else {
            out->setBytes(text.data(), text.size(), true, pool_);
        }
        return true;
    }

    // Whether 16 bytes of the buffer follow the start of a text read from it (short copies then
    // move one whole block). An empty text has no bytes to copy.
    bool blockReadable(std::string_view text) const {
        return !text.empty() && end_ - reinterpret_cast<const unsigned char*>(text.data()) >= 16;
    }

    void setName(MoxASObject* node, std::string_view name) {
        if (blockReadable(name)) {
            node->memberName_.assignFromBuffer(name);
        } else {
            node->memberName_.assign(name);
        }
    }

    // The object at a reference index, as a new node sharing its value and children. A reference to
    // an object still being read would make the tree contain itself.
    bool reference(std::uint32_t header, MoxASObject*& out) {
        const std::uint32_t index = header >> 1;
        if (index >= codec_.objects_.size())
            return fail("object reference out of range");
        MoxASObject* target = codec_.objects_[index];
        if (target->isContainer()) {
            if (!target->list_)
                return fail("object refers to an object that contains it");
            // The values the reference repeats count for the container it is read into.
            if (!codec_.open_.empty())
                codec_.open_.back().repeated += target->list_->expanded - 1;
        }
        out = target->makeAlias(pool_);
        return true;
    }

    bool outputDateObject(MoxASObject*& out) {
        std::uint32_t header;
        if (!getVarInt(header))
            return false;
        if (!(header & 1))
            return reference(header, out);
        if (!readDouble(out, kAmfDate))
            return false;
        codec_.objects_.push_back(out);
        return true;
    }

    bool outputByteArrayObject(MoxASObject*& out) {
        std::uint32_t header;
        if (!getVarInt(header))
            return false;
        if (!(header & 1))
            return reference(header, out);
        const std::uint32_t length = header >> 1;
        if (remaining() < length)
            return fail("byte array longer than the data");
        out = node(kAmfByteArray);
        out->setBytes(p_, length, false, pool_);
        p_ += length;
        codec_.objects_.push_back(out);
        return true;
    }

    bool enterContainer(int depth) {
        if (depth >= MoxAMFCodec::kMaxDepth)
            return fail("values nested too deeply");
        return true;
    }

    // A container whose children follow: entered in the object table (a reference to it fails until
    // its children are in) and in the list of open containers.
    MoxASObject* openContainer(DataType type, std::string_view className) {
        MoxASObject* container = node(type);
        codec_.objects_.push_back(container);
        codec_.open_.push_back({container, static_cast<std::size_t>(top_ - base_), 0, className});
        return container;
    }

    // Moves the children read since the innermost container was opened into it, closes it and hands
    // it out. References share subtrees, so a small packet could stand for a huge tree that every
    // reader walking it would pay for: refused.
    bool closeContainer(MoxASObject*& out) {
        const MoxAMFCodec::Open open = codec_.open_.back();
        MoxASObject** first = base_ + open.firstChild;
        const std::size_t count = static_cast<std::size_t>(top_ - first);
        // The container, each child, and what the containers among them hold beyond themselves.
        const std::uint64_t expanded = 1 + count + open.repeated;
        if (expanded > MoxAMFCodec::kMaxExpandedValues)
            return fail("references repeat too many values");
        MoxASObject::ChildList* list = MoxASObject::newList(static_cast<std::uint32_t>(count), pool_);
        if (count)
            std::memcpy(list->items(), first, count * sizeof(MoxASObject*));
        list->count = static_cast<std::uint32_t>(count);
        list->expanded = static_cast<std::uint32_t>(expanded);
        if (!open.className.empty())
            list->className.assign(open.className);
        open.node->list_ = list;
        top_ = first;
        codec_.open_.pop_back();
        if (!codec_.open_.empty())
            codec_.open_.back().repeated += expanded - 1;
        out = open.node;
        return true;
    }

    // A value read as a child of the open container (nothing for an undefined value).
    bool readChild(int depth, std::string_view name = {}) {
        MoxASObject* value;
        if (!readValue(value, depth + 1))
            return false;
        if (value) {
            if (!name.empty())
                setName(value, name);
            push(value);
        }
        return true;
    }

    bool readElements(std::uint32_t count, int depth) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (!readChild(depth))
                return false;
        }
        return true;
    }

    // Key and value pairs up to the empty key; each value takes its key as member name.
    bool readDynamicMembers(int depth) {
        for (;;) {
            std::string_view key;
            if (!outputUTFString(key))
                return false;
            if (key.empty())
                return true;
            if (!readChild(depth, key))
                return false;
        }
    }

    bool outputArrayObject(MoxASObject*& out, int depth) {
        std::uint32_t header;
        if (!getVarInt(header))
            return false;
        if (!(header & 1))
            return reference(header, out);
        if (!enterContainer(depth))
            return false;
        const std::uint32_t count = header >> 1;
        std::string_view key;
        if (!outputUTFString(key))
            return false;
        // Every element takes at least one byte.
        if (count > remaining())
            return fail("array longer than the data");
        if (key.empty()) {
            openContainer(kAmfArray, {});
            return readElements(count, depth) && closeContainer(out);
        }
        // A mixed array: its named entries become members of an anonymous object, followed by its
        // indexed entries without names.
        MoxASObject* mixed = openContainer(kAmfObject, {});
        const MoxASObject* const* named = top_;
        if (!readChild(depth, key) || !readDynamicMembers(depth))
            return false;
        // Undefined entries are dropped: with none of its named entries left it is a plain array, as
        // it would be written back.
        if (top_ == named)
            mixed->type_ = kAmfArray;
        return readElements(count, depth) && closeContainer(out);
    }

    bool readTraits(std::uint32_t header, MoxAMFCodec::Traits& traits) {
        if ((header & 3) == 1) {
            const std::uint32_t index = header >> 2;
            if (index >= codec_.traits_.size())
                return fail("traits reference out of range");
            traits = codec_.traits_[index];
            return true;
        }
        if (!outputUTFString(traits.className))
            return false;
        traits.externalizable = (header & 4) != 0;
        traits.dynamic = (header & 8) != 0;
        if (traits.externalizable)
            return fail("externalizable objects cannot be read");
        traits.sealedCount = header >> 4;
        if (traits.sealedCount > remaining())
            return fail("sealed members longer than the data");
        traits.firstSealed = static_cast<std::uint32_t>(codec_.traitNames_.size());
        for (std::uint32_t i = 0; i < traits.sealedCount; ++i) {
            std::string_view name;
            if (!outputUTFString(name))
                return false;
            // Its value would be an unnamed child, which an object has no form for when written back.
            if (name.empty())
                return fail("a sealed member without a name");
            codec_.traitNames_.push_back(name);
        }
        codec_.traits_.push_back(traits);
        return true;
    }

    bool outputObject(MoxASObject*& out, int depth) {
        std::uint32_t header;
        if (!getVarInt(header))
            return false;
        if (!(header & 1))
            return reference(header, out);
        if (!enterContainer(depth))
            return false;
        MoxAMFCodec::Traits traits;
        if (!readTraits(header, traits))
            return false;
        MoxASObject* object = openContainer(kAmfObject, traits.className);
        object->setDynamic(traits.dynamic);
        for (std::uint32_t i = 0; i < traits.sealedCount; ++i) {
            if (!readChild(depth, codec_.traitNames_[traits.firstSealed + i]))
                return false;
        }
        if (traits.dynamic && !readDynamicMembers(depth))
            return false;
        return closeContainer(out);
    }

    // A header or body value: AMF3 after the switch marker, or an AMF0 string.
    bool readEnvelopeValue(MoxASObject*& out) {
        out = nullptr;
        std::uint8_t marker;
        if (!readByte(marker))
            return false;
        if (marker == kAmf0SwitchToAmf3)
            return readValue(out, 0);
        if (marker == kAmf0String) {
            std::string text;
            if (!readEnvelopeText(text))
                return false;
            out = node(kAmfString);
            out->setBytes(text.data(), text.size(), true, pool_);
            return true;
        }
        char text[48];
        std::snprintf(text, sizeof text, "unreadable envelope marker 0x%02x", marker);
        --p_;
        return fail(text);
    }

    MoxAMFMessage* readMessage() {
        MoxAMFMessage* message = MoxAMFMessage::create();
        std::uint16_t version, headerCount;
        if (!readShort(version) || !readShort(headerCount))
            return nullptr;
        message->setVersion(version);
        for (std::uint16_t i = 0; i < headerCount; ++i) {
            std::string name;
            std::uint8_t mustUnderstand;
            MoxASObject* value;
            if (!readEnvelopeText(name) || !readByte(mustUnderstand) || !skip(4) ||
                !readEnvelopeValue(value)) {
                return nullptr;
            }
            message->addHeader(MoxAMFMessageHeader::messageHeaderWithName(name, value, mustUnderstand != 0));
            if (value)
                value->release();  // the header holds it now
        }
        codec_.clearTables();
        std::uint16_t bodyCount;
        if (!readShort(bodyCount))
            return nullptr;
        // The server sends one body; any further bodies are not read.
        if (bodyCount == 0)
            return message;
        std::string target, response;
        MoxASObject* value;
        if (!readEnvelopeText(target) || !readEnvelopeText(response) || !skip(4) ||
            !readEnvelopeValue(value)) {
            return nullptr;
        }
        message->addBody(MoxAMFMessageBody::messageBodyWithTarget(target, response, value));
        if (value)
            value->release();
        return message;
    }

private:
    static constexpr std::size_t kMinPending = 256;

    void push(MoxASObject* value) {
        if (top_ == limit_)
            growPending();
        *top_++ = value;
    }
    __attribute__((noinline)) void growPending() {
        const std::size_t used = static_cast<std::size_t>(top_ - base_);
        codec_.pending_.resize(codec_.pending_.size() * 2);
        base_ = codec_.pending_.data();
        top_ = base_ + used;
        limit_ = base_ + codec_.pending_.size();
    }

    MoxAMFCodec& codec_;
    MoxNodePool::Local& pool_;
    const unsigned char* start_;
    const unsigned char* p_;
    const unsigned char* end_;
    // The values read and not yet in their container: the codec's storage, used as a stack.
    MoxASObject** base_;
    MoxASObject** top_;
    MoxASObject** limit_;
};

MoxAMFCodec* MoxAMFCodec::create() {
    return static_cast<MoxAMFCodec*>((new MoxAMFCodec())->autorelease());
}

MoxAMFCodec::~MoxAMFCodec() {
    clearTables();
}

void MoxAMFCodec::clearTables() {
    objects_.clear();
    strings_.clear();
    traits_.clear();
    traitNames_.clear();
    for (MoxASObject* node : held_)
        node->release();
    held_.clear();
    tablesGeneration_ = getStorageGeneration();
}

void MoxAMFCodec::reserveTables(std::size_t bytes) {
    // What a configuration-like packet holds per byte, with room to spare: a text every 4 bytes (every
    // name written inline) and an object every 16 at most. Untouched room costs address space only.
    strings_.reserve(bytes / 4 + 8);
    objects_.reserve(bytes / 16 + 8);
    open_.reserve(kMaxDepth + 1);
}

void MoxAMFCodec::clearWriteTables() {
    writtenStrings_.clear();
    writtenTexts_ = 0;
}

MoxAMFMessage* MoxAMFCodec::outputMessage() {
    return readMessage(getData(), getReadPosition(), getLength(), true);
}

MoxAMFMessage* MoxAMFCodec::outputMessage(const std::uint8_t* bytes, std::size_t length) {
    return readMessage(bytes, 0, length, false);
}

MoxAMFMessage* MoxAMFCodec::readMessage(const std::uint8_t* bytes, std::size_t from, std::size_t length,
                                        bool own) {
    error_.clear();
    clearTables();
    if (length > kMaxPacketBytes) {
        error_ = "packet too large";
        return nullptr;
    }
    reserveTables(length - from);
    MoxAMFReader reader(*this, bytes, from, length);
    MoxAMFMessage* message = reader.readMessage();
    if (!message) {
        reader.discardPartial();
    } else if (own) {
        reader.commit();
    }
    // The message holds its values; nothing after the packet may refer into them.
    clearTables();
    return message;
}

MoxASObject* MoxAMFCodec::getASObject() {
    error_.clear();
    if (getLength() > kMaxPacketBytes) {
        error_ = "packet too large";
        return nullptr;
    }
    // The texts in the tables point into the stored bytes; when those moved, the tables are stale.
    if (tablesGeneration_ != getStorageGeneration())
        clearTables();
    if (objects_.capacity() == 0)
        reserveTables(getAvailable());
    const std::size_t objectsBefore = objects_.size();
    MoxAMFReader reader(*this);
    MoxASObject* node;
    if (!reader.readValue(node, 0)) {
        reader.discardPartial();
        objects_.resize(objectsBefore);  // they were released with the partial tree
        return nullptr;
    }
    reader.commit();
    if (!node)
        return nullptr;
    // Later values may refer to this one's objects: it is held while the tables last.
    held_.push_back(node);
    node->retain();
    node->autorelease();
    return node;
}

void MoxAMFCodec::inputVarInt(std::uint32_t value) {
    value &= kU29Mask;
    if (value < 0x80) {
        writeByte(static_cast<std::uint8_t>(value));
    } else if (value < 0x4000) {
        writeByte(static_cast<std::uint8_t>(value >> 7 | 0x80));
        writeByte(static_cast<std::uint8_t>(value & 0x7F));
    } else if (value < 0x200000) {
        writeByte(static_cast<std::uint8_t>(value >> 14 | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 7 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>(value & 0x7F));
    } else {
        writeByte(static_cast<std::uint8_t>(value >> 22 | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 15 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>((value >> 8 & 0x7F) | 0x80));
        writeByte(static_cast<std::uint8_t>(value & 0xFF));
    }
}

void MoxAMFCodec::inputAMFInt(int value) {
    writeByte(kAmfInteger);
    inputVarInt(static_cast<std::uint32_t>(value));
}

void MoxAMFCodec::inputUTFString(std::string_view text, bool amf3) {
    if (amf3) {
        inputVarInt(static_cast<std::uint32_t>(text.size() << 1 | 1));
        // A reader enters every non-empty inline text in its string table, names included.
        if (!text.empty())
            ++writtenTexts_;
    } else {
        // The envelope length has 16 bits; a longer text is cut rather than desynchronising the packet.
        if (text.size() > 0xFFFF)
            text = text.substr(0, 0xFFFF);
        writeShort(static_cast<std::uint16_t>(text.size()), true);
    }
    writeBytes(text.data(), text.size());
}

void MoxAMFCodec::inputStringObject(const MoxASObject* node) {
    writeByte(kAmfString);
    const std::size_t length = node->getValueLength();
    if (length == 0) {
        writeByte(0x01);
        return;
    }
    // A reference names the node's place in the reader's string table, which counts member and
    // class names written inline as well as string values.
    const std::uint32_t seen = writtenStrings_.findOrAdd(node, writtenTexts_);
    if (seen != MoxNodeIndex::kAbsent) {
        inputVarInt(seen << 1);
        return;
    }
    inputUTFString(std::string_view(node->getStringValue(), length), true);
}

bool MoxAMFCodec::holdsUnnamedChildren(const MoxASObject* node) {
    const std::size_t count = node->getChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        if (node->getChildAt(i)->getMemberName().empty())
            return true;
    }
    return false;
}

// Name and value of each named child, then the empty name that ends them. An empty name would end the
// members early, so unnamed children are left to the caller.
void MoxAMFCodec::inputNamedMembers(const MoxASObject* node) {
    const std::size_t count = node->getChildCount();
    for (std::size_t i = 0; i < count; ++i) {
        const MoxASObject* child = node->getChildAt(i);
        if (child->getMemberName().empty())
            continue;
        inputUTFString(child->getMemberName(), true);
        inputASObject(child);
    }
    writeByte(0x01);
}

// An anonymous object with unnamed children is what the reader makes of a mixed array: written as
// one again (named entries, the empty key, then the unnamed ones in order), it reads back the same.
void MoxAMFCodec::inputMixedArray(const MoxASObject* node) {
    const std::size_t count = node->getChildCount();
    std::size_t unnamed = 0;
    for (std::size_t i = 0; i < count; ++i)
        unnamed += node->getChildAt(i)->getMemberName().empty() ? 1 : 0;
    writeByte(kAmfArray);
    inputVarInt(static_cast<std::uint32_t>(unnamed << 1 | 1));
    inputNamedMembers(node);
    for (std::size_t i = 0; i < count; ++i) {
        const MoxASObject* child = node->getChildAt(i);
        if (child->getMemberName().empty())
            inputASObject(child);
    }
}

void MoxAMFCodec::inputASObject(const MoxASObject* node) {
    if (!node) {
        writeByte(kAmfNull);
        return;
    }
    const DataType type = node->getType();
    switch (type) {
        case kAmfNull:
        case kAmfFalse:
        case kAmfTrue:
            writeByte(type);
            return;
        case kAmfInteger: {
            const int value = node->getIntValue();
            if (value >= kMinAmfInteger && value <= kMaxAmfInteger) {
                inputAMFInt(value);
                return;
            }
            // Beyond 29 bits an integer only survives as a double.
            std::uint64_t bits;
            const double asDouble = value;
            std::memcpy(&bits, &asDouble, sizeof bits);
            writeByte(kAmfDouble);
            bits = toBigEndian(bits);
            writeBytes(&bits, sizeof bits);
            return;
        }
        case kAmfDouble:
        case kAmfDate: {
            writeByte(type);
            if (type == kAmfDate)
                writeByte(0x01);
            std::uint64_t bits;
            std::memcpy(&bits, node->getValue(), sizeof bits);
            bits = toBigEndian(bits);
            writeBytes(&bits, sizeof bits);
            return;
        }
        case kAmfString:
            inputStringObject(node);
            return;
        case kAmfArray: {
            writeByte(kAmfArray);
            const std::size_t count = node->getChildCount();
            inputVarInt(static_cast<std::uint32_t>(count << 1 | 1));
            writeByte(0x01);
            for (std::size_t i = 0; i < count; ++i)
                inputASObject(node->getChildAt(i));
            return;
        }
        case kAmfObject: {
            if (node->getClassName().empty() && holdsUnnamedChildren(node)) {
                inputMixedArray(node);
                return;
            }
            writeByte(kAmfObject);
            writeByte(0x0B);
            const std::string_view className = node->getClassName();
            if (className.empty()) {
                writeByte(0x01);
            } else {
                inputUTFString(className, true);
            }
            inputNamedMembers(node);
            return;
        }
        case kAmfByteArray: {
            writeByte(kAmfByteArray);
            const std::size_t length = node->getValueLength();
            inputVarInt(static_cast<std::uint32_t>(length << 1 | 1));
            writeBytes(node->getValue(), length);
            return;
        }
    }
    writeByte(kAmfNull);
}

void MoxAMFCodec::inputMessage(const MoxAMFMessage* message) {
    clearWriteTables();
    clear();
    writeShort(message->getVersion(), true);
    const std::size_t headerCount = message->getHeaderCount();
    writeShort(static_cast<std::uint16_t>(headerCount), true);
    for (std::size_t i = 0; i < headerCount; ++i) {
        const MoxAMFMessageHeader* header = (*message)(i);
        inputUTFString(header->getName(), false);
        writeByte(header->getMustUnderstand() ? 1 : 0);
        writeBytes("\0\0\0\0", 4);
        writeByte(kAmf0SwitchToAmf3);
        inputASObject(header->getValue());
    }
    clearWriteTables();
    const MoxAMFMessageBody* body = (*message)[0];
    writeShort(body ? 1 : 0, true);
    if (!body)
        return;
    inputUTFString(body->getTarget(), false);
    inputUTFString(body->getResponse(), false);
    writeBytes("\0\0\0\0", 4);
    writeByte(kAmf0SwitchToAmf3);
    inputASObject(body->getValue());
}

}  // namespace mox
