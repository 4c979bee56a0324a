/*
 * Builds a small real archive with libzip for each test and reads it back through ZipReader, from
 * disk and from memory. SetUp() writes three entries, a short one, a long compressible one and an
 * empty one, and archiveBytes() loads the finished file so that tests can cut or alter a copy. The
 * failure tests expect false together with an emptied output vector, so a caller cannot mistake
 * old bytes for data.
 */
#include "engine/core/ZipReader.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/ScratchFolder.h"

namespace engine {
namespace {

std::vector<unsigned char> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

class ZipReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratch.path();
        archive = (folder / "clip.zip").string();
        // A movie clip as the game packs it: a texture and an animation file.
        int error = 0;
        zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
        ASSERT_NE(zip, nullptr);
        // The explicit length 9 counts the \x89 byte and the eight characters after it, without
        // the terminator.
        add(zip, "texture.png", std::string("\x89PNG fake", 9));
        add(zip, "animation.ani", std::string(5000, 'a'));
        add(zip, "empty", "");
        ASSERT_EQ(zip_close(zip), 0);
    }

    void add(zip_t* zip, const char* name, const std::string& content) {
        // libzip keeps the pointer and reads the bytes in zip_close(). A deque does not move its
        // elements on push_back, so earlier pointers stay valid; a growing vector could move short
        // strings along with their inline bytes. The final 0 below tells libzip not to free the
        // buffer.
        stored.push_back(content);
        zip_source_t* source = zip_source_buffer(zip, stored.back().data(), stored.back().size(), 0);
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_OVERWRITE), 0);
    }

    std::vector<unsigned char> archiveBytes() const {
        std::ifstream in(archive, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    testsupport::ScratchFolder scratch;
    std::filesystem::path folder;
    std::string archive;
    std::deque<std::string> stored;  // the sources' bytes, alive until the archive is written
};

TEST_F(ZipReaderTest, ReadsNamedEntriesFromFileAndMemory) {
    ZipReader fromFile;
    ASSERT_TRUE(fromFile.openFile(archive));
    ZipReader fromMemory;
    // The temporary vector ends with this statement and the reads come later, so the reader has to
    // hold the bytes itself.
    ASSERT_TRUE(fromMemory.openMemory(archiveBytes()));
    for (ZipReader* reader : {&fromFile, &fromMemory}) {
        std::vector<unsigned char> out;
        EXPECT_TRUE(reader->readEntry("texture.png", out));
        EXPECT_EQ(out, bytesOf(std::string("\x89PNG fake", 9)));
        EXPECT_TRUE(reader->readEntry("animation.ani", out));
        EXPECT_EQ(out, bytesOf(std::string(5000, 'a')));
        EXPECT_TRUE(reader->readEntry("empty", out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(reader->hasEntry("animation.ani"));
        EXPECT_EQ(reader->entryNames(), (std::vector<std::string>{"texture.png", "animation.ani", "empty"}));
    }
    std::vector<unsigned char> out;
    EXPECT_TRUE(ZipReader::readEntryFromFile(archive, "animation.ani", out));
    EXPECT_EQ(out.size(), 5000u);
}

TEST_F(ZipReaderTest, AbsentEntryReadsAsFalseAndEmpty) {
    ZipReader reader;
    ASSERT_TRUE(reader.openFile(archive));
    // Filled beforehand to show that a failed read clears the vector.
    std::vector<unsigned char> out{1, 2, 3};
    EXPECT_FALSE(reader.readEntry("missing.ani", out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(reader.hasEntry("missing.ani"));
    EXPECT_FALSE(ZipReader::readEntryFromFile(archive, "missing.ani", out));
}

TEST_F(ZipReaderTest, BadArchivesDoNotOpen) {
    std::vector<unsigned char> whole = archiveBytes();
    // The last case is the first half of a good archive. ZIP keeps its end-of-directory record at
    // the end, so the cut removes what a reader needs to find the entries.
    std::vector<std::vector<unsigned char>> bad = {
        {},
        bytesOf("not a zip at all"),
        std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2)),
    };
    for (auto& bytes : bad) {
        ZipReader reader;
        EXPECT_FALSE(reader.openMemory(bytes));
        EXPECT_FALSE(reader.isOpen());
        std::vector<unsigned char> out{1};
        EXPECT_FALSE(reader.readEntry("texture.png", out));
        EXPECT_TRUE(out.empty());
        EXPECT_TRUE(reader.entryNames().empty());
    }
    ZipReader reader;
    EXPECT_FALSE(reader.openFile((folder / "absent.zip").string()));
    std::ofstream(folder / "empty.zip").close();
    EXPECT_FALSE(reader.openFile((folder / "empty.zip").string()));
    EXPECT_FALSE(reader.openFile(folder.string()));
}

TEST_F(ZipReaderTest, DamagedEntryDataIsRefused) {
    std::vector<unsigned char> bytes = archiveBytes();
    // Damage the last byte of the animation's data, just before the next entry's local header.
    std::string text(bytes.begin(), bytes.end());
    // Local headers come before the central directory, so the first match is the name in the
    // entry's own header, and the next "PK\x03\x04" starts the following entry.
    auto at = text.find("animation.ani");
    ASSERT_NE(at, std::string::npos);
    auto next = text.find(std::string("PK\x03\x04", 4), at);
    ASSERT_NE(next, std::string::npos);
    // XOR with 0xff flips all eight bits, so the byte is sure to change whatever it was.
    bytes[next - 1] ^= 0xff;
    ZipReader reader;
    // Opening succeeds because the directory is intact; the damage shows when the entry is
    // unpacked, and the other entries stay readable.
    ASSERT_TRUE(reader.openMemory(bytes));
    std::vector<unsigned char> out;
    EXPECT_FALSE(reader.readEntry("animation.ani", out));
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(reader.readEntry("texture.png", out));
}

}  // namespace
}  // namespace engine
