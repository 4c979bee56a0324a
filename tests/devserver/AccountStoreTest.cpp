/*
 * Checks that accounts written to a JSON file come back intact when another store opens the same
 * path. The tests share no state: each that needs a file works in a scratch folder, and they judge
 * the result through a second store or the raw bytes on disk. They cover lookups, password
 * renewal, damaged files, binary farms and the password digest.
 */
#include "devserver/AccountStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ScratchFolder.h"

namespace devserver {
namespace {

std::string contents(const std::string& path) {
    // Binary mode keeps the bytes untranslated for exact comparison; a file that can't be opened
    // reads as an empty string.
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
    // Kind and id must match together: "fb-9" was bound under kind 1, so kind 2 does not find it.
    EXPECT_FALSE(again.findByThirdPart(2, "fb-9"));
    EXPECT_FALSE(again.findByThirdPart(0, ""));  // a guest is no social account

    std::string renewed;
    ASSERT_TRUE(again.renewPassword(guestUuid, renewed));
    EXPECT_NE(renewed, guestPassword);
    // A fresh store reads the file while the other is still open, so the new digest must be on
    // disk once renewPassword returns.
    EXPECT_EQ(AccountStore(path).findByUuid(guestUuid)->passwordDigest,
              AccountStore::passwordDigest(renewed));
    EXPECT_FALSE(again.renewPassword("nobody", renewed));
}

TEST(AccountStoreTest, ADamagedFileIsSetAsideUntouchedAndNeverOverwritten) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.path() + "/accounts.json";
    std::string password;
    const std::string damaged[] = {"{not json", "[]", R"({"accounts": {}})",
                                   R"({"accounts": [{"name": "x"}]})",
                                   R"({"accounts": [{"uuid": "u", "farm": "not base64!"}]})"};
    for (const std::string& text : damaged) {
        // Emptying the folder each round frees the ".damaged" name, which the check below expects
        // without a number.
        std::filesystem::remove_all(scratch.path());
        std::filesystem::create_directories(scratch.path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the store opens it.
        std::ofstream(path, std::ios::binary) << text;
        AccountStore store(path);
        EXPECT_TRUE(store.accounts().empty()) << text;
        ASSERT_EQ(store.setAsidePath(), path + ".damaged") << text;
        EXPECT_EQ(contents(store.setAsidePath()), text);
        store.create("device", 0, {}, password);  // a new file, the damaged one kept
        EXPECT_EQ(AccountStore(path).accounts().size(), 1u) << text;
        EXPECT_EQ(contents(store.setAsidePath()), text);
    }
    // A second damaged file does not replace the first one set aside.
    std::ofstream(path, std::ios::binary) << "{again";
    // The last round's ".damaged" file still exists, so this one takes the suffix "-1".
    EXPECT_EQ(AccountStore(path).setAsidePath(), path + ".damaged-1");
    EXPECT_EQ(contents(path + ".damaged"), damaged[std::size(damaged) - 1]);
}

TEST(AccountStoreTest, AFarmIsKeptWithItsAccountByteForByte) {
    testsupport::ScratchFolder scratch;
    const std::string path = scratch.path() + "/accounts.json";
    // The explicit length carries the string past its zero byte, where a plain C string would end.
    const std::string farm("\x0a\x0b\x01\x00\xff farm", 9);
    std::string password, uuid;
    {
        AccountStore store(path);
        uuid = store.create("device", 0, {}, password).uuid;
        EXPECT_TRUE(store.saveFarm(uuid, farm));
        EXPECT_FALSE(store.saveFarm("nobody", farm));
    }
    EXPECT_EQ(AccountStore(path).findByUuid(uuid)->farm, farm);
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST(AccountStoreTest, ThePasswordDigestIsTheUpperCaseMd5OfTheUpperCasedPassword) {
    // MD5("ABC") = 902fbdd2b1df0c4f70b4a5d23525e932
    EXPECT_EQ(AccountStore::passwordDigest("abc"), "90DBFE164D55E29B9E512C99135EDC16");
    // Passwords that differ only in case share one digest.
    EXPECT_EQ(AccountStore::passwordDigest("ABC"), AccountStore::passwordDigest("abc"));
}

}  // namespace
}  // namespace devserver
