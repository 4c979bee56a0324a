// The AMF packet reader on arbitrary bytes: it must refuse or read them without crashing, and what it
// reads must write back into a packet that reads as the same values again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"

namespace {

constexpr std::size_t kWalkBudget = 20000;  // values visited before a tree counts as too big to recheck

// Reads every value the way the game does; false when the tree is larger than the budget.
bool walk(const mox::MoxASObject* node, std::size_t& budget) {
    if (!node)
        return true;
    if (budget == 0)
        return false;
    --budget;
    volatile int asInt = node->getIntValue();
    volatile double asDouble = node->getDoubleValue();
    volatile std::size_t textLength = std::strlen(node->getStringValue());
    (void)asInt;
    (void)asDouble;
    (void)textLength;
    (void)node->valueForKey("a");
    for (std::size_t i = 0; i < node->getChildCount(); ++i) {
        if (!walk(node->getChildAt(i), budget))
            return false;
    }
    return true;
}

bool walkMessage(const mox::MoxAMFMessage* message) {
    std::size_t budget = kWalkBudget;
    for (std::size_t i = 0; i < message->getHeaderCount(); ++i) {
        if (!walk((*message)(i)->getValue(), budget))
            return false;
    }
    for (std::size_t i = 0; i < message->getBodyCount(); ++i) {
        if (!walk((*message)[i]->getValue(), budget))
            return false;
    }
    return true;
}

// The values of a tree as text, for comparing two trees. The writer keeps only the named members of
// an object (an unnamed one, from the indexed part of a mixed array or a sealed member without a name,
// has no place in what it writes), so those are left out; and a header or body without a value (an
// undefined one) is written as null.
void describe(const mox::MoxASObject* node, std::string& out) {
    out += std::to_string(node ? node->getType() : mox::kAmfNull);
    if (!node) {
        out += "||();";
        return;
    }
    out += node->getMemberName();
    out += '|';
    out += node->getClassName();
    out += '|';
    if (!node->getChildren()) {
        const auto* bytes = static_cast<const char*>(node->getValue());
        if (bytes)
            out.append(bytes, node->getValueLength());
    }
    out += '(';
    for (std::size_t i = 0; i < node->getChildCount(); ++i) {
        const mox::MoxASObject* child = node->getChildAt(i);
        if (node->getType() == mox::kAmfObject && child->getMemberName().empty())
            continue;
        describe(child, out);
    }
    out += ");";
}

std::string describe(const mox::MoxAMFMessage* message) {
    std::string out = std::to_string(message->getVersion());
    for (std::size_t i = 0; i < message->getHeaderCount(); ++i) {
        out += (*message)(i)->getName();
        describe((*message)(i)->getValue(), out);
    }
    for (std::size_t i = 0; i < message->getBodyCount(); ++i) {
        out += (*message)[i]->getTarget() + "|" + (*message)[i]->getResponse();
        describe((*message)[i]->getValue(), out);
    }
    return out;
}

std::vector<std::uint8_t> encode(const mox::MoxAMFMessage* message) {
    mox::MoxAMFCodec* writer = mox::MoxAMFCodec::create();
    writer->inputMessage(message);
    return std::vector<std::uint8_t>(writer->getData(), writer->getData() + writer->getLength());
}

mox::MoxAMFMessage* decode(const std::vector<std::uint8_t>& bytes) {
    mox::MoxAMFCodec* reader = mox::MoxAMFCodec::create();
    reader->writeBytes(bytes.data(), bytes.size());
    return reader->outputMessage();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(data, size);
    if (mox::MoxAMFMessage* message = codec->outputMessage(); message && walkMessage(message)) {
        // What the writer makes of the packet reads back as the same values. (The bytes may differ:
        // objects shared through references are written out again, and strings refer back by index.)
        mox::MoxAMFMessage* again = decode(encode(message));
        if (!again || describe(again) != describe(message))
            __builtin_trap();
    }

    // The same bytes as one bare value.
    mox::MoxAMFCodec* values = mox::MoxAMFCodec::create();
    values->writeBytes(data, size);
    std::size_t budget = kWalkBudget;
    walk(values->getASObject(), budget);

    engine::AutoreleasePool::current().drain();
    return 0;
}
