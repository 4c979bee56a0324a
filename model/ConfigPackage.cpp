/*
 * Turns a packed configuration file into configuration tables, and a tree of tables into packed
 * bytes. Loading passes through decipher, inflate, decode and validate before GameConfig builds
 * the rows; a step that fails leaves its reason in the error text and no tables are built. pack
 * runs encode, compress and encipher, so the layers are added in the opposite order. build skips
 * the byte steps and starts from a tree that the caller already holds.
 */
#include "model/ConfigPackage.h"

#include <zlib.h>

#include <climits>
#include <utility>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/scene/ZipUtils.h"
#include "model/GameConfig.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/MoxNodePool.h"
#include "net/codec/Xxtea.h"

namespace {

// An AMF packet starts with its version, 3, as two bytes.
constexpr std::uint8_t kPacketVersionHigh = 0x00;
constexpr std::uint8_t kPacketVersionLow = 0x03;
// The cipher works on whole 32-bit words and needs at least two.
constexpr std::size_t kMinCipherBytes = 8;

// A table may be an array as well as an object. Null is accepted and answered with false, so
// validate can pass a lookup's result straight in.
bool isObjectLike(mox::MoxASObject* node) {
    return node != nullptr && (node->getType() == mox::kAmfObject || node->getType() == mox::kAmfArray);
}

}  // namespace

// The file is taken by value because decipher rewrites it in place. Once the packet is inflated,
// the cleanup at the end runs even when decode or validate has failed.
ConfigLoadResult ConfigPackage::load(std::vector<std::uint8_t> file) {
    ConfigLoadResult result;
    std::vector<std::uint8_t> packet;
    if (!decipher(file, result.error) || !inflate(file, packet, result.error))
        return result;
    // The compressed bytes have served their purpose; dropping them here keeps them from taking up
    // memory beside the tree that decode builds.
    file.clear();
    file.shrink_to_fit();
    engine::RefPtr<mox::MoxASObject> root = decode(packet, result.error);
    // The tree is this load's alone: each table's part of it is freed as soon as its rows are built.
    if (root && validate(root.get(), result.error))
        result.tables = GameConfig::createGameConfigFreeingTables(root.get());
    // The tree must go before the pool is flushed and trimmed, since a chunk that still holds live
    // nodes is not empty.
    root = nullptr;
    packet = {};
    // No tree of the configuration's size comes again: its emptied chunks go back to the system
    // instead of staying resident for reuse.
    mox::MoxNodePool::flush();
    mox::MoxNodePool::trim();
    return result;
}

// The upper bound exists because the length is passed to the cipher as an int. Only the length is
// judged here; bytes that decipher to nonsense are left for inflate to refuse.
bool ConfigPackage::decipher(std::vector<std::uint8_t>& bytes, std::string& error) {
    if (bytes.size() < kMinCipherBytes || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "configuration package has a bad length (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    btea(bytes.data(), static_cast<int>(bytes.size()), false, false);
    return true;
}

// kMaxInflatedBytes bounds the output, so a small file cannot expand without limit.
bool ConfigPackage::inflate(const std::vector<std::uint8_t>& compressed, std::vector<std::uint8_t>& packet,
                            std::string& error) {
    std::string why;
    if (engine::ZipUtils::inflateMemory(compressed.data(), compressed.size(), packet, kMaxInflatedBytes,
                                        &why))
        return true;
    error = "configuration package cannot be inflated: " + why;
    return false;
}

// The size is tested first, so a packet of no bytes or one byte is refused before its version
// bytes are read.
engine::RefPtr<mox::MoxASObject> ConfigPackage::decode(const std::vector<std::uint8_t>& packet,
                                                       std::string& error) {
    if (packet.size() < 2 || packet[0] != kPacketVersionHigh || packet[1] != kPacketVersionLow) {
        error = "configuration package is not an AMF packet of version 3";
        return nullptr;
    }
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    mox::MoxAMFMessage* message = codec->outputMessage(packet.data(), packet.size());
    if (message == nullptr) {
        error = "configuration package cannot be decoded: " + codec->getError();
        return nullptr;
    }
    mox::MoxAMFMessageBody* body = (*message)[0];
    if (body == nullptr || body->getValue() == nullptr) {
        error = "configuration package has no body";
        return nullptr;
    }
    // The message waits in the autorelease pool until the frame ends; the tree goes with its last
    // holder instead, so that a load frees it before it returns.
    engine::RefPtr<mox::MoxASObject> root(body->getValue());
    // root already holds the tree here. Clearing the body before that could release the tree while
    // nobody else held it.
    body->setValue(nullptr);
    return root;
}

// Uses createGameConfig rather than the form that frees tables as it goes, because this tree is
// the caller's.
ConfigLoadResult ConfigPackage::build(mox::MoxASObject* root) {
    ConfigLoadResult result;
    if (!validate(root, result.error))
        return result;
    result.tables = GameConfig::createGameConfig(root);
    return result;
}

// Checks the named tables before a single row is built, so one bad row refuses the whole package.
// A table that is absent or neither object nor array is skipped, and null rows pass:
// ConfigKeyTable::create answers them with null.
bool ConfigPackage::validate(mox::MoxASObject* root, std::string& error) {
    if (root == nullptr || root->getType() != mox::kAmfObject) {
        error = "configuration package does not hold an object of tables";
        return false;
    }
    for (const char* name : GameConfig::tableNames()) {
        mox::MoxASObject* table = root->valueForKey(name);
        if (!isObjectLike(table))
            continue;
        const mox::MoxASObject* refused = nullptr;
        table->forEachChild([&refused](const mox::MoxASObject* row) {
            // The walk does not stop at a bad row, so the null test keeps the first one for the
            // error text.
            if (refused == nullptr && row->getType() != mox::kAmfNull && row->getType() != mox::kAmfObject)
                refused = row;
        });
        if (refused != nullptr) {
            error = std::string("configuration table ") + name + " has a row that is not an object (\"" +
                    std::string(refused->getMemberName()) + "\")";
            return false;
        }
    }
    return true;
}

// When compress fails it returns no bytes, encipher leaves them alone, and the result is empty.
std::vector<std::uint8_t> ConfigPackage::pack(mox::MoxASObject* root) {
    std::vector<std::uint8_t> bytes = compress(encode(root));
    encipher(bytes);
    return bytes;
}

std::vector<std::uint8_t> ConfigPackage::encode(mox::MoxASObject* root) {
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget("", 1, root));
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->inputMessage(message);
    return std::vector<std::uint8_t>(codec->getData(), codec->getData() + codec->getLength());
}

std::vector<std::uint8_t> ConfigPackage::compress(const std::vector<std::uint8_t>& packet) {
    // compressBound gives the worst-case size, so the buffer is large enough for whatever the
    // packet holds. compress2 then replaces size with the length it really wrote, which the resize
    // below relies on.
    uLongf size = compressBound(static_cast<uLong>(packet.size()));
    std::vector<std::uint8_t> out(size);
    if (compress2(out.data(), &size, packet.data(), static_cast<uLong>(packet.size()), Z_BEST_COMPRESSION) !=
        Z_OK) {
        return {};
    }
    out.resize(size);
    return out;
}

// Fewer than 8 bytes stay as they are, below the cipher's minimum of two words.
void ConfigPackage::encipher(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kMinCipherBytes)
        return;
    mox::xxtea(bytes.data(), static_cast<int>(bytes.size()), true,
               mox::CipherKeys::shared().getIncomingKey());
}
