/*
 * Decides what a purchase report earns: the signature is checked with the public key, the signed
 * JSON is matched with the reported product, and the pack table gives the amount. Key, packs,
 * scripted faults and credited orders share one mutex, which report() holds throughout, so two
 * reports of one order cannot both be credited. Packs must be set or loaded first, since a product
 * without one is refused.
 */
#include "devserver/StorePurchases.h"

#include <json/json.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/ZipUtils.h"
#include "javaside/LoopbackStoreKey.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

namespace devserver {

namespace {

constexpr std::size_t kMaxPackageBytes = 64u << 20;

// Empty fields are kept, so two separators in a row give an empty part between them. The separator
// must not be empty, or the search would never advance.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + separator.size();
    }
}

// The store's purchase data: its order id and product.
bool readPurchaseData(const std::string& data, std::string& orderId, std::string& productId) {
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value value;
    std::string errors;
    if (!reader->parse(data.data(), data.data() + data.size(), &value, &errors) || !value.isObject() ||
        !value["orderId"].isString() || !value["productId"].isString())
        return false;
    orderId = value["orderId"].asString();
    productId = value["productId"].asString();
    // Crediting is keyed on the order id, so an empty one would make unrelated purchases look like
    // repeats.
    return !orderId.empty();
}

StorePurchases::Decision refused(std::string why) {
    StorePurchases::Decision decision;
    decision.error = std::move(why);
    return decision;
}

}  // namespace

StorePurchases::StorePurchases() : publicKey_(javaside::kLoopbackStorePublicKey) {}

void StorePurchases::setPublicKey(const std::string& base64Key) {
    std::lock_guard lock(mutex_);
    publicKey_ = base64Key;
}

void StorePurchases::setPack(const std::string& productId, int count) {
    std::lock_guard lock(mutex_);
    packs_[productId] = count;
}

bool StorePurchases::loadPacks(const std::string& packagePath) {
    std::ifstream in(packagePath, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as empty and stops here; the upper bound also keeps the
    // cast to int below in range.
    if (file.empty() || file.size() > kMaxPackageBytes)
        return false;
    mox::xxtea(file.data(), static_cast<int>(file.size()), false, mox::CipherKeys::shared().getIncomingKey());
    std::vector<std::uint8_t> packet;
    if (!engine::ZipUtils::inflateMemory(file.data(), file.size(), packet, kMaxPackageBytes))
        return false;
    engine::AutoreleasePool::LocalScope pool;
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(packet.data(), packet.size());
    mox::MoxAMFMessage* message = codec->outputMessage();
    mox::MoxAMFMessageBody* body = message ? (*message)[0] : nullptr;
    mox::MoxASObject* tables = body ? body->getValue() : nullptr;
    mox::MoxASObject* rows = tables ? tables->valueForKey("IngotConfig") : nullptr;
    if (!rows)
        return false;
    // Built aside and moved in at the end, so a failure above leaves the old table and reports do
    // not wait for the file work. The new table also replaces entries made by setPack().
    std::map<std::string, int> packs;
    for (std::size_t i = 0; i < rows->getChildCount(); ++i) {
        mox::MoxASObject* row = rows->getChildAt(i);
        mox::MoxASObject* id = row->valueForKey("productID");
        mox::MoxASObject* count = row->valueForKey("count");
        if (id && count && id->getType() == mox::kAmfString)
            packs[id->getStringValue()] = count->getIntValue();
    }
    std::lock_guard lock(mutex_);
    packs_ = std::move(packs);
    return true;
}

void StorePurchases::scriptFaults(const std::vector<Fault>& faults) {
    std::lock_guard lock(mutex_);
    faults_.assign(faults.begin(), faults.end());
}

StorePurchases::Decision StorePurchases::report(const std::string& argument) {
    std::lock_guard lock(mutex_);
    ++reports_;
    std::optional<Fault> fault;
    // A scripted fault is used up by one report, even a malformed one. With none left the optional
    // stays empty and equals no Fault, so the report is handled normally.
    if (!faults_.empty()) {
        fault = faults_.front();
        faults_.pop_front();
    }
    if (fault == Fault::Refuse)
        return refused("refused by the test");
    if (fault == Fault::Withhold) {
        Decision withheld;
        withheld.reply = false;
        return withheld;
    }
    std::vector<std::string> fields = split(argument, kSeparator);
    if (fields.size() != 4)
        return refused("malformed report");
    const std::string& productId = fields[0];
    const std::string& data = fields[2];
    Decision decision;
    std::string namedProduct;
    // The signature covers the raw text, so it is checked before anything in the JSON is relied
    // on. verify() takes no lock, which matters because mutex_ is held here and is not recursive.
    if (!verify(publicKey_, data, fields[3]))
        return refused("bad signature");
    if (!readPurchaseData(data, decision.orderId, namedProduct) || namedProduct != productId)
        return refused("purchase data does not match");
    auto pack = packs_.find(productId);
    if (pack == packs_.end())
        return refused("unknown product");
    decision.succ = true;
    // The insert succeeds only for a new order id. With a pack of 50, the first report gives succ
    // with credit 50 and a repeat gives succ with credit 0. After LoseReply the order is already
    // recorded, so a retry counts as a repeat.
    if (credited_.insert(decision.orderId).second) {
        creditOrder_.push_back(decision.orderId);
        decision.credit = pack->second;
    }
    decision.reply = fault != Fault::LoseReply;
    return decision;
}

std::vector<std::string> StorePurchases::creditedOrders() const {
    std::lock_guard lock(mutex_);
    return creditOrder_;
}

std::size_t StorePurchases::reportCount() const {
    std::lock_guard lock(mutex_);
    return reports_;
}

bool StorePurchases::verify(const std::string& base64Key, const std::string& data,
                            const std::string& base64Signature) {
    std::vector<std::uint8_t> keyBytes;
    std::vector<std::uint8_t> signature;
    if (!engine::ZipUtils::base64Decode(base64Key, keyBytes) ||
        !engine::ZipUtils::base64Decode(base64Signature, signature) || signature.empty())
        return false;
    // d2i_PUBKEY moves the pointer it is given, so it gets a separate cursor; it returns null for
    // a malformed key, which the first test below catches.
    const unsigned char* cursor = keyBytes.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        d2i_PUBKEY(nullptr, &cursor, static_cast<long>(keyBytes.size())), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // The verify call gives 1 for a match, 0 for a mismatch and possibly a negative value for
    // other errors, hence the comparison with 1 instead of a truth test.
    return key && context &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, key.get()) == 1 &&
           EVP_DigestVerify(context.get(), signature.data(), signature.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

}  // namespace devserver
