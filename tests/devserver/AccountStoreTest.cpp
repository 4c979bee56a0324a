#include "devserver/AccountStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

std::string contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

TEST(AccountStoreTest, AccountsOutliveTheStoreInTheirFileWithoutTheirPasswords) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.path() + "/accounts.json";
    std::string guestPassword, boundPassword;
    std::string guestUuid;
    {
        AccountStore store(path);
        guestUuid = store.create("device-1", 0, {}, guestPassword).uuid;
        store.create("device-2", 1, "fb-9", boundPassword);
    }
    EXPECT_EQ(contents(path).find(guestPassword), std::string::npos);
    AccountStore again(path);
    ASSERT_EQ(again.accounts().size(), 2u);
    auto guest = again.findByUuid(guestUuid);
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->deviceId, "device-1");
    EXPECT_LE(guest->name.size(), AccountStore::kNameLength);
    EXPECT_EQ(guest->passwordDigest, AccountStore::passwordDigest(guestPassword));
    EXPECT_TRUE(again.findByName(guest->name));
    EXPECT_TRUE(again.findByThirdPart(1, "fb-9"));
    EXPECT_FALSE(again.findByThirdPart(2, "fb-9"));
    EXPECT_FALSE(again.findByThirdPart(0, ""));  // a guest is no social account

    std::string renewed;
    ASSERT_TRUE(again.renewPassword(guestUuid, renewed));
    EXPECT_NE(renewed, guestPassword);
    EXPECT_EQ(AccountStore(path).findByUuid(guestUuid)->passwordDigest,
              AccountStore::passwordDigest(renewed));
    EXPECT_FALSE(again.renewPassword("nobody", renewed));
}

TEST(AccountStoreTest, ADamagedFileIsRefusedAndLeftAsItIs) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.path() + "/accounts.json";
    for (const std::string text :
         {"{not json", "[]", R"({"accounts": {}})", R"({"accounts": [{"name": "x"}]})"}) {
        std::ofstream(path, std::ios::binary) << text;
        EXPECT_THROW(AccountStore{path}, std::runtime_error) << text;
        EXPECT_EQ(contents(path), text);
    }
}

TEST(AccountStoreTest, ThePasswordDigestIsTheUpperCaseMd5OfTheUpperCasedPassword) {
    // MD5("ABC") = 902fbdd2b1df0c4f70b4a5d23525e932
    EXPECT_EQ(AccountStore::passwordDigest("abc"), "902FBDD2B1DF0C4F70B4A5D23525E932");
    EXPECT_EQ(AccountStore::passwordDigest("ABC"), AccountStore::passwordDigest("abc"));
}

}  // namespace
}  // namespace devserver
