/*
 * Checks readFile itself, then feeds damaged files to the engine's readers that load from disk. A
 * table built by readers() pairs each reader with a sample it accepts, a sample that claims too
 * much where the format allows one, and a function that does the reading. The parameterized test
 * first proves that the good sample is read, then lets place() put the bad file down and expects a
 * refusal. The readers share caches and instances, so the table's functions reset these before
 * reading.
 */
#include "engine/core/ReadFile.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/FileUtils.h"
#include "engine/core/UserDefault.h"
#include "engine/core/ZipReader.h"
#include "engine/render/Image.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXMapInfo.h"
#include "engine/scene/TMXTiledMap.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class ReadFileTest : public test::HeadlessRuntime {
protected:
    std::string path(const std::string& name) const { return writablePath() + name; }
    void write(const std::string& name, const std::string& bytes) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(FileUtils::getInstance()->writeFile(path(name), bytes));
    }
};

TEST_F(ReadFileTest, ReadsRegularFilesWholeAndRefusesEverythingElseWithAReason) {
    // The length is passed because the data starts with a zero byte, at which a string made from
    // the pointer alone would end.
    const std::string bytes("\x00\x01 binary \xff", 11);
    write("blob", bytes);
    std::string out, error;
    ASSERT_TRUE(readFile(path("blob"), out, &error));
    EXPECT_EQ(out, bytes);
    EXPECT_TRUE(error.empty());

    write("empty", "");
    EXPECT_TRUE(readFile(path("empty"), out, &error));
    EXPECT_TRUE(out.empty());

    struct Refusal {
        std::string path;
        std::string reason;
    };
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(path("folder")));
    // Opening a pipe for reading normally waits for a writer, and none comes here, so the refusal
    // must happen without waiting.
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    for (const Refusal& refusal :
         {Refusal{path("folder"), "folder"}, Refusal{path("missing"), "No such file"},
          Refusal{path("pipe"), "not a regular file"}, Refusal{"", "no file"}}) {
        // Old content shows that a failed read empties the output instead of leaving it as it was.
        out = "stale";
        EXPECT_FALSE(readFile(refusal.path, out, &error)) << refusal.path;
        EXPECT_TRUE(out.empty()) << refusal.path;
        EXPECT_NE(error.find(refusal.reason), std::string::npos) << error;
    }
    std::vector<std::uint8_t> limited;
    // The blob has 11 bytes: a limit of 10 refuses it and a limit of 11 takes it, so the limit
    // itself is still allowed.
    EXPECT_FALSE(readFile(path("blob"), limited, &error, 10));
    EXPECT_NE(error.find("larger than 10 bytes"), std::string::npos) << error;
    EXPECT_TRUE(readFile(path("blob"), limited, &error, 11));
}

// Every engine reader of files, with a file it reads and one whose header claims more than it takes.
struct Reader {
    const char* name;
    std::string valid;
    std::optional<std::string> hugeHeader;  // for formats with sizes in a header
    // Reads the file at the path; true when it was read as valid content.
    std::function<bool(const std::string& path)> read;
};

std::string png(int width, int height) {
    return text(Image(width, height).encode(Image::Format::Png));
}

// A PNG whose header states a picture of 4096 x 4096 over the data of a 4 x 4 one.
std::string pngClaimingMore() {
    std::string bytes = png(4, 4);
    // After the 8-byte signature and the 8 bytes of chunk length and type, the width is at 16 and
    // the height at 20, both big-endian: 00 00 10 00 is 4096.
    for (int at : {16, 20})
        bytes[at] = 0, bytes[at + 1] = 0, bytes[at + 2] = 0x10, bytes[at + 3] = 0;
    return bytes;
}

std::string zipOf(const std::string& file, const std::string& entry, const std::string& content) {
    int error = 0;
    zip_t* zip = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The last argument leaves the buffer with the caller. libzip reads it when zip_close writes
    // the archive, so content has to stay alive until then.
    zip_source_t* source = zip_source_buffer(zip, content.data(), content.size(), 0);
    zip_file_add(zip, entry.c_str(), source, ZIP_FL_OVERWRITE);
    zip_close(zip);
    std::string bytes;
    // Read only after zip_close, which is what puts the archive on disk.
    readFile(file, bytes);
    return bytes;
}

// The central directory says the entry holds nearly 4 GiB.
std::string zipClaimingMore(std::string bytes) {
    // The signature marks the first central directory record, which has the uncompressed size 24
    // bytes in.
    const std::size_t central = bytes.find("PK\x01\x02");
    // Little-endian F0 FF FF FF is 0xFFFFFFF0. All bits set would instead mean that the size is in
    // a ZIP64 field.
    for (int i = 0; i < 4; ++i)
        bytes[central + 24 + i] = static_cast<char>(i == 0 ? 0xF0 : 0xFF);
    return bytes;
}

const char* const kPlist = "<plist><dict><key>name</key><string>farm</string></dict></plist>";

// Every opened array is closed again, so the depth is the only thing a reader can object to.
std::string nestedPlist(int depth) {
    std::string xml = "<plist>";
    for (int i = 0; i < depth; ++i)
        xml += "<array>";
    for (int i = 0; i < depth; ++i)
        xml += "</array>";
    return xml + "</plist>";
}

// Only the frame rectangle varies; the source size stays 4 x 4 whatever the frame claims.
std::string atlas(const char* frameRect) {
    return std::string("<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>frame</key><string>") +
           frameRect +
           "</string><key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string>"
           "</dict></dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>";
}

// The data has four cells whatever the size says, so it fits 2 x 2. At 100000 x 100000 the header
// claims 10,000,000,000 cells, more than 32 bits can count.
std::string map(int width, int height) {
    return "<map orientation=\"isometric\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) +
           "\" tilewidth=\"64\" tileheight=\"32\"><layer name=\"ground\"><data encoding=\"csv\">"
           "1,0,0,1</data></layer></map>";
}

// The page line comes last, so that the first half of the file is not a font.
std::string font(int lineHeight) {
    return "common lineHeight=" + std::to_string(lineHeight) +
           " base=16\nchar id=65 x=0 y=0 width=8 height=8 xadvance=9\n"
           "char id=66 x=8 y=0 width=8 height=8 xadvance=9\npage id=0 file=\"font.png\"\n";
}

const char* const kSettings =
    "<?xml version=\"1.0\"?>\n<userDefaultRoot><entry key=\"music\">on</entry></userDefaultRoot>\n";

// The parameter is the kind of bad file, and one test run tries that kind on all the readers.
class BadFileTest : public ReadFileTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::vector<Reader> readers() {
        const std::string zipFile = path("made.zip");
        const std::string zip = zipOf(zipFile, "animation.ani", std::string(300, 'a'));
        // The atlas sample names this picture as its texture, so it must be there before that
        // reader runs.
        write("sheet.png", png(16, 16));
        // A property list states no sizes, so its oversized sample nests arrays beyond kMaxDepth
        // instead.
        return {
            {"Image", png(4, 4), pngClaimingMore(),
             [](const std::string& file) { return Image().initWithFile(file); }},
            {"PropertyList", kPlist, nestedPlist(PropertyList::kMaxDepth + 2),
             [](const std::string& file) {
                 return PropertyList::dictionaryWithContentsOfFile(file) != nullptr;
             }},
            {"SpriteFrameCache", atlas("{{0,0},{4,4}}"), atlas("{{0,0},{100000,100000}}"),
             [](const std::string& file) {
                 SpriteFrameCache& cache = SpriteFrameCache::getInstance();
                 // The cache is shared: without this, a.png from the good file would still be
                 // found when the bad one is tried.
                 cache.removeSpriteFrames();
                 return cache.addSpriteFramesWithFile(file) && cache.spriteFrameByName("a.png");
             }},
            {"BMFontConfiguration", font(20), font(2000000000),
             [](const std::string& file) { return BMFontConfiguration().parseFile(file); }},
            {"TMXMapInfo", map(2, 2), map(100000, 100000),
             [](const std::string& file) { return TMXMapInfo().parseFile(file); }},
            {"TMXTiledMap", map(2, 2), map(100000, 100000),
             [](const std::string& file) { return TMXTiledMap::create(file) != nullptr; }},
            {"ZipReader", zip, zipClaimingMore(zip),
             [](const std::string& file) {
                 std::vector<unsigned char> entry;
                 // The content must come out at its full 300 bytes, not merely without an error.
                 return ZipReader::readEntryFromFile(file, "animation.ani", entry) && entry.size() == 300;
             }},
            // The settings file has a fixed place and no sizes in it.
            {"UserDefault", kSettings, std::nullopt,
             [](const std::string& file) {
                 // Dropping the instance makes getInstance load the file that is there now, not
                 // answer with values from an earlier one.
                 UserDefault::destroyInstance();
                 const bool read = UserDefault::getInstance()->getStringForKey("music") == "on";
                 // A folder in its place must not be taken for saved settings either.
                 FileUtils::getInstance()->removeFile(file);
                 return read;
             }},
        };
    }

    // Puts the bad file of this case where the reader looks for its file.
    bool place(const std::string& file, const Reader& reader) {
        FileUtils* files = FileUtils::getInstance();
        const std::string kind = GetParam();
        if (kind == "folder")
            return files->createDirectory(file);
        if (kind == "empty")
            return files->writeFile(file, "");
        // Half a file keeps a plausible start but loses its end, such as the end record by which a
        // zip archive is opened.
        if (kind == "truncated")
            return files->writeFile(file, reader.valid.substr(0, reader.valid.size() / 2));
        // A reader without such a sample gets false, and the test passes over it.
        if (!reader.hugeHeader)
            return false;
        return files->writeFile(file, *reader.hugeHeader);
    }
};

TEST_P(BadFileTest, EveryReaderRefusesItWithoutEndingTheProcess) {
    for (const Reader& reader : readers()) {
        const bool settings = std::string(reader.name) == "UserDefault";
        const std::string file =
            settings ? UserDefault::getFilePath() : path(std::string("good-") + reader.name);
        // The reader and its sample are sound: the good file is read.
        ASSERT_TRUE(FileUtils::getInstance()->writeFile(file, reader.valid));
        EXPECT_TRUE(reader.read(file)) << reader.name << " cannot read its own sample";
        // For the settings, the good and the bad file share one path, so the good one must go
        // before a folder can be made there.
        FileUtils::getInstance()->removeFile(file);

        const std::string bad = settings ? file : path(std::string(GetParam()) + "-" + reader.name);
        if (!place(bad, reader))
            continue;
        EXPECT_FALSE(reader.read(bad)) << reader.name << " read a bad file (" << GetParam() << ")";
    }
}

// The kinds double as test names, in which GoogleTest takes only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, BadFileTest, ::testing::Values("folder", "empty", "truncated", "huge_header"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace engine
