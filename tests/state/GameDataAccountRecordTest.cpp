#include <gtest/gtest.h>

#include <string>

#include "net/codec/Xxtea.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"

namespace {

std::string enciphered(std::string text) {
    beta1(text.data(), static_cast<int>(text.size()), true);
    return text;
}

// Records of the save folder read back as written; a text that is not UTF-8 (which the game never
// writes, and which would not write back as it was read) is refused like any damaged record.
TEST(SaveFolderRecordTest, RecordsReadAsWrittenAndTextsThatAreNotUtf8AreRefused) {
    std::string uuid, serverKey, password;
    ASSERT_TRUE(GameData::readAccountRecord(GameData::accountRecord("guest-\xe5\x86\x9c", "s1", "pw"), uuid,
                                            serverKey, password));
    EXPECT_EQ(uuid, "guest-\xe5\x86\x9c");
    EXPECT_EQ(serverKey, "s1");
    EXPECT_EQ(password, "pw");
    EXPECT_FALSE(GameData::readAccountRecord(enciphered("{\"PLAYER_UUID\" : \"gu\x8a\x8a"
                                                        "est\"}"),
                                             uuid, serverKey, password));

    const std::string purchase =
        enciphered("{\"productId\" : \"p\", \"purchaseData\" : \"{\\\"orderI\xf7\\\"}\"}");
    EXPECT_FALSE(MoxGoldManager::decodeRecord(reinterpret_cast<const unsigned char*>(purchase.data()),
                                              purchase.size()));
    const std::string written =
        MoxGoldManager::encodeRecord({"p", "t", "{\"orderId\":\"\xe5\x86\x9c\"}", "s"});
    auto read =
        MoxGoldManager::decodeRecord(reinterpret_cast<const unsigned char*>(written.data()), written.size());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->purchaseData, "{\"orderId\":\"\xe5\x86\x9c\"}");
}

}  // namespace
