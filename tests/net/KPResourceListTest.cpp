/*
 * Feeds literal text to the resource list parser and checks the three results it fills: the digest
 * map and the two ordered name lists. Entry lines pair a name with a digest and are numbered from
 * 0 in file order; later index lines pick entries by that number. The numbers therefore follow the
 * lines of the text, not the map, which holds a repeated name once. The remaining tests cover the
 * name check and files that cannot be read.
 */
#include "net/KPResourceList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

TEST(KPResourceListTest, EntriesAndIndexLines) {
    KPResourceList list = KPResourceList::parse(
        "# comment line\n"
        "needFile 0\n"  // before any entry: names nothing
        "a.png aaaa\n"
        "\n"
        "b.png bbbb\n"
        "a.png cccc\n"  // duplicate: first digest counts, still takes index 2
        "lonely\n"      // one token: no entry
        "c\\t.png dddd\n"
        "needFile 1 2 3 9 x -1\n"
        "downasyoucan 0 3\n");
    EXPECT_EQ(list.digests.at("a.png"), "aaaa");
    EXPECT_EQ(list.digests.at("b.png"), "bbbb");
    EXPECT_EQ(list.digests.count("lonely"), 0u);
    // The entries are 0 a.png, 1 b.png, 2 a.png again and 3 the name with a backslash. So 1 and 2
    // give b.png and a.png, 3 is a refused name, 9 is past the end, and x and -1 are no indexes.
    EXPECT_EQ(list.need, (Names{"b.png", "a.png"}));
    EXPECT_EQ(list.asYouCan, (Names{"a.png"}));
}

TEST(KPResourceListTest, TokensSplitOnSpacesOnlyAndDigestLosesOneNewline) {
    KPResourceList list = KPResourceList::parse("x.png\tdigest\ny.png  dd extra\nz.png ee\n\n");
    EXPECT_EQ(list.digests.count("x.png\tdigest"), 0u);  // a tab is no separator: one token
    // Two spaces in a row make no empty token between them, and a third token is ignored.
    EXPECT_EQ(list.digests.at("y.png"), "dd");
    EXPECT_EQ(list.digests.at("z.png"), "ee");
}

TEST(KPResourceListTest, UnsafeNamesTakeAnIndexButAreNeverListed) {
    KPResourceList list =
        KPResourceList::parse("../evil.png 1111\n/etc/passwd 2222\nok.png 3333\nneedFile 0 1 2\n");
    // The index line asks for all three positions, yet the two refused names reach neither the map
    // nor the list.
    EXPECT_EQ(list.digests.size(), 1u);
    EXPECT_EQ(list.need, (Names{"ok.png"}));
}

TEST(KPResourceListTest, LongLineIsReadInPiecesOfTheLineBuffer) {
    // 1023 characters arrive as one piece; the rest of the line is read as a line of its own.
    std::string name(1030, 'n');
    // The first piece is 1023 letters without a space, a lone token and so no entry. The second
    // holds the other 1030 - 1023 = 7 letters and the digest.
    std::string text = name + " dig\nneedFile 0\n";
    KPResourceList list = KPResourceList::parse(text);
    ASSERT_EQ(list.digests.size(), 1u);
    EXPECT_EQ(list.digests.begin()->first, std::string(7, 'n'));
    EXPECT_EQ(list.digests.begin()->second, "dig");
}

TEST(KPResourceListTest, ZeroByteEndsTheLine) {
    // The length is given because a plain literal would end at the zero byte: 8 characters, the
    // zero, "ignored" and a newline make 17, and the second line adds 9.
    std::string text("a.png aa\0ignored\nb.png bb\n", 26);
    KPResourceList list = KPResourceList::parse(text);
    EXPECT_EQ(list.digests.at("a.png"), "aa");
    EXPECT_EQ(list.digests.at("b.png"), "bb");
}

TEST(KPResourceListTest, SafeNames) {
    struct Case {
        const char* name;
        bool safe;
    };
    // Two dots are refused only as a whole path component, so "a..b.png" passes. Line breaks are
    // refused because the name goes into the request line, where they would start a new header
    // field.
    for (const Case& c : {Case{"ui/a.png", true}, Case{"a..b.png", true}, Case{"..", false},
                          Case{"a/../b", false}, Case{"a/..", false}, Case{"/abs", false}, Case{"", false},
                          Case{"a\r\nHOST: x", false}, Case{"a\\b", false}}) {
        EXPECT_EQ(isSafeResourceName(c.name), c.safe) << c.name;
    }
}

TEST(KPResourceListTest, UnreadableFileIsNoList) {
    EXPECT_FALSE(KPResourceList::parseFile("/nonexistent/md5_en.txt").has_value());
    // On Linux a folder can be opened for reading and only the read fails, so a successful open is
    // not enough to call it a list.
    EXPECT_FALSE(KPResourceList::parseFile(FARM_TEST_DIR).has_value());  // a folder, not a list
}

}  // namespace
