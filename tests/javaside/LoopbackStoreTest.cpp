#include "javaside/LoopbackStore.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "engine/scene/ZipUtils.h"
#include "javaside/LoopbackStoreKey.h"
#include "tests/support/ScratchFolder.h"

namespace {

using javaside::LoopbackStore;

bool verifies(const std::string& data, const std::string& signature) {
    std::vector<std::uint8_t> key, bytes;
    if (!engine::ZipUtils::base64Decode(javaside::kLoopbackStorePublicKey, key) ||
        !engine::ZipUtils::base64Decode(signature, bytes))
        return false;
    const unsigned char* cursor = key.data();
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        d2i_PUBKEY(nullptr, &cursor, static_cast<long>(key.size())), &EVP_PKEY_free);
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return publicKey &&
           EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha256(), nullptr, publicKey.get()) == 1 &&
           EVP_DigestVerify(context.get(), bytes.data(), bytes.size(),
                            reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
}

// The store signs with the private half of the key the game's store key setting holds by default.
TEST(LoopbackStoreTest, PurchasesCarryAFreshOrderIdAndTheStoresSignature) {
    EXPECT_EQ(std::string(javaside::kLoopbackStorePublicKey).size(), 392u);
    LoopbackStore::Purchase first = LoopbackStore::makePurchase("farm.gems.100");
    LoopbackStore::Purchase second = LoopbackStore::makePurchase("farm.gems.100");
    EXPECT_EQ(first.productId, "farm.gems.100");
    EXPECT_NE(LoopbackStore::orderIdOf(first.purchaseData), "");
    EXPECT_NE(LoopbackStore::orderIdOf(first.purchaseData), LoopbackStore::orderIdOf(second.purchaseData));
    EXPECT_TRUE(verifies(first.purchaseData, first.signature));
    EXPECT_FALSE(verifies(second.purchaseData, first.signature));
    // Nothing in the data can split the game's report apart.
    EXPECT_EQ(first.purchaseData.find('|'), std::string::npos);
    EXPECT_EQ(first.purchaseData.find('\n'), std::string::npos);
    EXPECT_EQ(LoopbackStore::orderIdOf("not json"), "");
}

// A paid purchase stays owed in the store's file until the game takes it: without a game to call
// back (this program has none), it is still owed, and a new store on the same file owes it too.
TEST(LoopbackStoreTest, PaidPurchasesStayOwedUntilTheGameHasThem) {
    testsupport::ScratchFolder folder;
    LoopbackStore store;
    store.setFile(folder.file("store.json"));
    store.scriptOutcomes({LoopbackStore::Outcome::Success, LoopbackStore::Outcome::Fail,
                          LoopbackStore::Outcome::Cancel, LoopbackStore::Outcome::Crash});
    int crashes = 0;
    store.setCrashHandler([&] { ++crashes; });
    for (int i = 0; i < 4; ++i)
        store.buyProduct("farm.gems.550");
    store.buyProduct("farm.gems.unknown");  // not sold: refused without taking a scripted outcome
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(crashes, 1);
    ASSERT_EQ(store.owed().size(), 2u);

    LoopbackStore again;
    again.setFile(store.file());
    again.initialize("key");
    engine::MainThreadQueue::instance().drain();
    EXPECT_EQ(again.owed().size(), 2u);
    EXPECT_EQ(again.owed()[0].productId, "farm.gems.550");

    // A damaged file, or damaged entries, owe nothing.
    for (const char* damaged : {"{\"owed\": [", "{\"owed\": [1, \"x\", {\"productId\": 7}]}", "[]"}) {
        std::FILE* file = std::fopen(store.file().c_str(), "w");
        std::fputs(damaged, file);
        std::fclose(file);
        EXPECT_TRUE(again.owed().empty()) << damaged;
    }
}

TEST(LoopbackStoreTest, PricesOfTheSamplePacks) {
    EXPECT_EQ(LoopbackStore::priceOf("farm.gems.100"), "US$0.99");
    EXPECT_EQ(LoopbackStore::priceOf("farm.gems.6500"), "US$49.99");
    EXPECT_EQ(LoopbackStore::priceOf("farm.gems.9"), "");
}

}  // namespace
