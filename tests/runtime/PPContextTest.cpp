/*
 * Checks the in-memory reader that particle files are parsed through, and the context that caches
 * the loaded files. The context tests take a file by path or from bytes, then follow its reference
 * count and the number of cached entries. The cache holds the first reference itself, so takes and
 * releases have to balance for an entry to stay or go as expected. The fixture gives each test its
 * own context, while the last test uses the process-wide one.
 */
#include "runtime/PPContextImpl.h"

#include <gtest/gtest.h>

#include "content/particles/ParticleWriter.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "runtime/PPFileImpl.h"
#include "runtime/PPMemPyroFileIO.h"
#include "tests/runtime/ParticleFixtures.h"
#include "tests/support/HeadlessRuntime.h"

namespace {

using PPLib::PPMemPyroFileIO;

TEST(PPMemPyroFileIOTest, ReadsSeeksAndTellsWithinItsBytes) {
    const unsigned char bytes[] = {1, 2, 3, 4, 5};
    PPMemPyroFileIO reader(bytes, 5);
    unsigned char out[8] = {};
    EXPECT_EQ(reader.Read(out, 3), 3);
    EXPECT_EQ(reader.Tell(), 3);
    EXPECT_EQ(reader.Read(out, 8), 2) << "only what is left";
    // The second read fills the buffer from its front with the remaining 4 and 5, so index 1 now
    // holds the last byte.
    EXPECT_EQ(out[1], 5);
    // Seek answers 0 for success and -1 for a refusal, not the new position. Origin 2 is the end,
    // and standing exactly there is allowed.
    EXPECT_EQ(reader.Seek(0, 2), 0);
    EXPECT_EQ(reader.Read(out, 1), 0) << "at the end";
    EXPECT_EQ(reader.Seek(-1, 0), -1) << "one byte before the start";
    EXPECT_EQ(reader.Tell(), 5) << "a refused seek leaves the cursor";
    EXPECT_EQ(reader.Seek(1, 2), -1);
    // Origin 1 is the cursor: 5 - 2 = 3.
    EXPECT_EQ(reader.Seek(-2, 1), 0);
    EXPECT_EQ(reader.Tell(), 3);
    EXPECT_EQ(reader.Seek(0, 3), -1) << "unknown origin";
    // The reader is read-only, so a write reports zero bytes written.
    EXPECT_EQ(reader.Write(bytes, 1), 0);
}

TEST(PPMemPyroFileIOTest, AnOwnedBufferGoesWithTheReader) {
    auto* buffer = new unsigned char[4]{9, 8, 7, 6};
    // The third argument hands the array over to the reader, which deletes it when it goes out of
    // scope. The test must not delete it too.
    PPMemPyroFileIO reader(buffer, 4, buffer);
    unsigned char out = 0;
    EXPECT_EQ(reader.Read(&out, 1), 1);
    EXPECT_EQ(out, 9);
}  // ASan reports a leak or a double free here if ownership is wrong

class PPContextTest : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        // Files written to the writable path are then found by their bare names, as
        // takePPFile("a.ppf") needs.
        engine::FileUtils::getInstance()->addSearchPath(writablePath(), true);
    }
    std::vector<std::uint8_t> fileBytes() { return ppf::writePyroFile({particletest::steady("a")}); }
    PPLib::PPContextImpl context{nullptr};
};

TEST_F(PPContextTest, TakingAPathTwiceGivesTheSameFileRetainedOnceMore) {
    std::vector<std::uint8_t> bytes = fileBytes();
    engine::FileUtils::getInstance()->writeFile(writablePath() + "a.ppf", bytes.data(), bytes.size());
    auto* first = dynamic_cast<PPLib::PPFileImpl*>(context.takePPFile("a.ppf"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->getReferenceCount(), 1u) << "held by the cache only";
    EXPECT_EQ(first->getKey(), writablePath() + "a.ppf") << "the full path is the key";
    EXPECT_EQ(context.takePPFile("a.ppf"), first);
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // The count goes from 2 to 1 here, up to 2 with the extra retain, then down to 1 and 0. Only
    // the step to 0 removes the cache entry, and the pointer must not be used after it.
    context.releasePPFile(first);
    EXPECT_EQ(context.getCachedFileCount(), 1u) << "the cache still holds it";
    first->retain();
    context.releasePPFile(first);  // not the last reference
    context.releasePPFile(first);  // the last: the entry goes first
    EXPECT_EQ(context.getCachedFileCount(), 0u);
}

TEST_F(PPContextTest, FilesInMemoryAreKeyedByName) {
    std::vector<std::uint8_t> bytes = fileBytes();
    auto* file = dynamic_cast<PPLib::PPFileImpl*>(
        context.takePPFile(bytes.data(), static_cast<int>(bytes.size()), "clip.ani@a.ppf"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getKey(), "Key:clip.ani@a.ppf");
    // The name alone finds the entry, so null bytes and a size of 0 are accepted on a hit. The
    // call still adds a reference, which the release below gives back.
    EXPECT_EQ(context.takePPFile(nullptr, 0, "clip.ani@a.ppf"), file) << "cached: the bytes are not read";
    context.releasePPFile(file);
}

TEST_F(PPContextTest, AFileThatFailsToLoadIsNotCachedAndALaterTakeRetries) {
    engine::LogCapture log;
    EXPECT_EQ(context.takePPFile("late.ppf"), nullptr);
    const std::vector<std::uint8_t> broken = {'P', 'P', 'F', 'X', 9, 0};
    // The name "broken" is used again further down with good bytes. If a failed load left an entry
    // behind, that later take would find it instead of parsing the new data.
    EXPECT_EQ(context.takePPFile(broken.data(), 6, "broken"), nullptr);
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(context.getCachedFileCount(), 0u);
    std::vector<std::uint8_t> bytes = fileBytes();
    // The file is written only after its first take has failed, so the second take has to look at
    // the disk again.
    engine::FileUtils::getInstance()->writeFile(writablePath() + "late.ppf", bytes.data(), bytes.size());
    EXPECT_NE(context.takePPFile("late.ppf"), nullptr);
    EXPECT_NE(context.takePPFile(bytes.data(), static_cast<int>(bytes.size()), "broken"), nullptr);
    EXPECT_EQ(context.getCachedFileCount(), 2u);
}

TEST_F(PPContextTest, DefaultsAndRefreshedTextures) {
    EXPECT_EQ(context.getDefaultConfig().stopTime, 0.4f);
    EXPECT_EQ(context.getDefaultConfig().step, 0.02f);
    EXPECT_EQ(context.getDefaultConfig().renderWord, 0);
    PPLib::_PPConfig config;
    config.stopTime = 1;
    context.setDefaultConfig(config);
    EXPECT_EQ(context.getDefaultConfig().stopTime, 1.0f);
    std::vector<std::uint8_t> bytes = fileBytes();
    // A loaded file has to be in the cache first, or the refresh would have no textures to
    // rebuild.
    ASSERT_TRUE(context.takePPFile(bytes.data(), static_cast<int>(bytes.size()), "refresh"));
    context.refreshTextures();  // ASan: the old textures go, new ones come
    EXPECT_EQ(context.getCachedFileCount(), 1u);
}

TEST(PPContextSharedTest, CreatingWithoutADeviceGivesTheSharedContext) {
    EXPECT_EQ(PPLib::PPContext::createPPContent(nullptr), PPLib::PPContext::sharedPPContext());
    EXPECT_NE(static_cast<PPLib::PPContextImpl*>(PPLib::PPContext::sharedPPContext())->getLibrary(), nullptr);
}

}  // namespace
