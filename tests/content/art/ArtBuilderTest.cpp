/*
 * Feeds small JSON recipes and hand-written table rows to the art builder, then checks the files
 * it writes by loading them with the engine's own readers. The fixture lays out a tables folder, a
 * strings folder beside it and a served folder that is on the engine's search path. Most tests go
 * through build(), which makes a fresh builder, adds the recipes, writes the result and returns an
 * error text that is empty on success. The last two tests drive a builder directly, one to read a
 * folder of recipes and one to write the same builder's files twice.
 */
#include "content/art/ArtBuilder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelBMFont.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TMXLayer.h"
#include "engine/scene/TMXTiledMap.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipStage.h"
#include "tests/engine/scene/SceneFixtures.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/JsonFile.h"

namespace {

// A few rows of the sample's shape, in a tables folder of the test's own.
class ArtBuilderTest : public engine::test::HeadlessRuntime {
protected:
    // The base fixture is set up before writablePath() is used, since the folders here hang below
    // it. served_ ends in a slash because file names are appended to it; tables_ has none, so its
    // files are added with "/".
    void SetUp() override {
        HeadlessRuntime::SetUp();
        tables_ = writablePath() + "tables";
        served_ = writablePath() + "served/";
        std::filesystem::create_directories(tables_);
        // The rows differ on purpose: gid 8 has no "_name", gid 9 has a type that the first test's
        // filter leaves out, and its "output" names items 71 and 72 but not 70.
        engine::test::writeText(tables_ + "/BuildingConfig.json", R"({"table": "BuildingConfig", "rows": [
            {"gid": 7, "_name": "shed", "tw": 2, "th": 3, "type": 1},
            {"gid": 8, "tw": 1, "th": 1, "type": 6},
            {"gid": 9, "_name": "field", "tw": 2, "th": 2, "type": 0, "output": [71, 72]}]})");
        engine::test::writeText(tables_ + "/ItemConfig.json", R"({"table": "ItemConfig", "rows": [
            {"gid": 70, "_name": "tool"}, {"gid": 71, "_name": "wheat"}, {"gid": 72, "_name": "corn"}]})");
        // The middle entry "bad" is not four numbers, so the map test can check that a malformed
        // rectangle is passed over.
        engine::test::writeText(tables_ + "/SystemConfig.json", R"({"table": "SystemConfig", "rows": [
            {"gid": 1, "initRoadInfo": "1:1:3:1;bad;0:4:2:2"}]})");
        // Lets the tests hand the engine names relative to the served folder, such as
        // "ui/parts.plist".
        engine::FileUtils::getInstance()->addSearchPath(served_, true);
    }

    // Builds one recipe file's content into the served folder; the error on failure.
    std::string build(const std::string& recipes) {
        // A new builder for each call keeps one call's recipes from clashing with the same file
        // names in the next.
        art::ArtBuilder builder(tables_);
        std::string error;
        // Writing is tried only once the recipes are accepted, and either step leaves its reason
        // in the same string. "test.json" is the source name that the error texts quote.
        if (!builder.addRecipes(testsupport::parseJson(recipes, recipes), "test.json", error) ||
            !builder.write(served_, error))
            return error;
        // Reached only on success, so after a failed build made_ still holds the names of the
        // build before.
        made_.clear();
        for (const auto& [name, bytes] : builder.files())
            made_.push_back(name);
        return "";
    }

    // A strings file at "strings/<folder>/Localizable.strings" of the content folder (the tables' parent).
    void writeStrings(const std::string& folder, const std::string& text) {
        std::filesystem::create_directories(writablePath() + "strings/" + folder);
        engine::test::writeText(writablePath() + "strings/" + folder + "/Localizable.strings", text);
    }

    std::string servedText(const std::string& name) {
        std::ifstream in(served_ + name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // A picture that does not load is recorded as a failure but does not stop the test; the image
    // is returned as it is.
    engine::Image picture(const std::string& name) {
        engine::Image image;
        EXPECT_TRUE(image.initWithFile(served_ + name)) << name;
        return image;
    }

    std::string tables_;
    std::string served_;
    std::vector<std::string> made_;
};

TEST_F(ArtBuilderTest, RowRecipesDrawOnePictureAtTheMapSizeForEveryRow) {
    // Three ways to choose rows. The "where" filter accepts type 1 or 6 and so takes gids 7 and 8;
    // "gidIn" takes the items listed in the "output" of building 9, which are 71 and 72; "ids"
    // needs no table. The question mark in {_name?} makes the value optional, so the nameless row
    // 8 still builds.
    ASSERT_EQ(build(R"({"recipes": [
        {"kind": "picture", "file": "b/{id}.png", "rows": {"table": "BuildingConfig", "where": {"type": [1, 6]}},
         "footprint": 20, "shape": "block", "colour": "#ff0000", "colour2": "#0000ff", "label": "{id} {_name?}"},
        {"kind": "picture", "file": "i/{id}.png", "rows": {"table": "ItemConfig",
         "gidIn": {"table": "BuildingConfig", "row": 9, "key": "output"}}, "size": [30, 20], "colour": "auto"},
        {"kind": "picture", "file": "x/{id}.png", "ids": [1, 2], "size": [8, 8], "colour": "#00ff00"}]})"),
              "");
    // The names come in recipe order, and in row or id order within a recipe.
    EXPECT_EQ(made_,
              (std::vector<std::string>{"b/7.png", "b/8.png", "i/71.png", "i/72.png", "x/1.png", "x/2.png"}));

    // 2 x 3 tiles: (2 + 3) x 64 wide, (2 + 3) x 32 + 20 high, the footprint's corners left clear.
    engine::Image shed = picture("b/7.png");
    EXPECT_EQ(shed.getWidth(), 320);
    EXPECT_EQ(shed.getHeight(), 180);
    // Pixels are packed as red, green, blue, alpha from the high byte down, so the mask keeps the
    // alpha and zero means fully clear.
    EXPECT_EQ(shed.pixelAt(2, 2) & 0xff, 0u);
    EXPECT_EQ(shed.pixelAt(2, 177) & 0xff, 0u);
    EXPECT_EQ(shed.pixelAt(126, 176), 0x0000ffffu);  // the left face, just above the front corner
    EXPECT_EQ(shed.pixelAt(160, 60), 0xff0000ffu);   // the raised top, clear of the label
    // One tile by one gives (1 + 1) x 64 = 128.
    EXPECT_EQ(picture("b/8.png").getWidth(), 128);
    // Each row keeps a colour of its own, the same on every build.
    EXPECT_NE(picture("i/71.png").pixelAt(15, 3), picture("i/72.png").pixelAt(15, 3));
    EXPECT_EQ(picture("x/2.png").pixelAt(4, 4), 0x00ff00ffu);
}

TEST_F(ArtBuilderTest, EveryKindLoadsThroughTheEngineReaders) {
    // One recipe of each kind that an engine class reads back below. The second clip leaves out
    // "frames", and the map's "t.png" is named without a folder but is expected beside the map, as
    // "map/t.png".
    ASSERT_EQ(build(R"({"recipes": [
        {"kind": "atlas", "file": "ui/parts", "frames": [
            {"name": "one.png", "size": [40, 30]},
            {"name": "n{id}.png", "ids": [2, 3], "size": [10, 12], "shape": "ellipse"}]},
        {"kind": "clip", "file": "anim/{id}", "rows": {"table": "BuildingConfig", "where": {"gid": 7}},
         "footprint": 10, "label": "{clip}",
         "clips": [{"name": "wait", "frames": 5}, {"name": "eef1", "size": [20, 20], "offset": [5, 40]}]},
        {"kind": "font", "file": "fnt/small", "size": 14},
        {"kind": "charmap", "file": "ui/digits.png", "glyph": [16, 20], "first": ".", "last": ":"},
        {"kind": "tilemap", "file": "map/m.tmx", "size": [6, 5], "layer": "ground", "tileset": "t.png",
         "tiles": [{"name": "grass", "colour": "#00ff00"}, {"name": "road", "colour": "#888888"}],
         "fill": "grass", "regions": [{"tile": "road", "rectsFrom": {"table": "SystemConfig", "key": "initRoadInfo"}}]}
        ]})"),
              "");

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    // The frames are found by name in the shared cache only after the sheet's list has been loaded
    // into it.
    ASSERT_TRUE(frames.addSpriteFramesWithFile("ui/parts.plist"));
    ASSERT_NE(frames.spriteFrameByName("one.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("one.png")->getRect().size, engine::Size(40, 30));
    // The frame template "n{id}.png" with ids 2 and 3 makes the frames n2.png and n3.png.
    ASSERT_NE(frames.spriteFrameByName("n3.png"), nullptr);
    EXPECT_EQ(frames.spriteFrameByName("n3.png")->getOriginalSize(), engine::Size(10, 12));

    // The row filter picks gid 7, so "anim/{id}" becomes the pair anim/7.ani and anim/7.png,
    // opened here by full path.
    engine::RefPtr<KPXMovieClipStage> stage(KPXMovieClipStage::createWithANIFileAndTextureFile(
        served_ + "anim/7.ani", (served_ + "anim/7.png").c_str()));
    ASSERT_TRUE(stage);
    ASSERT_NE(stage->getMovieClipByName("wait"), nullptr);
    EXPECT_EQ(stage->getMovieClipByName("wait")->getFrameCount(), 5);
    ASSERT_NE(stage->getMovieClipByName("eef1"), nullptr);
    // This clip's recipe gives no frame count, so 12 is the builder's default.
    EXPECT_EQ(stage->getMovieClipByName("eef1")->getFrameCount(), 12);

    engine::BMFontConfiguration font;
    ASSERT_TRUE(font.parseFile(served_ + "fnt/small.fnt"));
    EXPECT_EQ(font.glyphCount(), 95u);  // the printable ASCII characters
    ASSERT_NE(font.glyph('A'), nullptr);
    EXPECT_GT(font.glyph('A')->xAdvance, 0);
    // Besides parsing, the font has to work in a label, which finds its files through the search
    // path.
    engine::RefPtr<engine::LabelBMFont> label(engine::LabelBMFont::create("Farm 12", "fnt/small.fnt"));
    ASSERT_TRUE(label);
    EXPECT_GT(label->getContentSize().width, 30);

    engine::RefPtr<engine::LabelAtlas> digits(
        engine::LabelAtlas::create("10:5", "ui/digits.png", 16, 20, '.'));
    ASSERT_TRUE(digits);
    // Four characters of 16 pixels each make 64, one row of 20 high.
    EXPECT_EQ(digits->getContentSize(), engine::Size(64, 20));
    // The run from "." to ":" covers codes 46 to 58, which is 13 glyphs in one row.
    EXPECT_EQ(picture("ui/digits.png").getWidth(), 13 * 16);  // "./0123456789:"

    engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::create("map/m.tmx"));
    ASSERT_TRUE(map) << served_;
    EXPECT_EQ(map->getMapOrientation(), engine::TMXOrientation::Isometric);
    EXPECT_EQ(map->getTileSize(), engine::Size(128, 64));
    engine::TMXLayer* ground = map->layerNamed("ground");
    ASSERT_NE(ground, nullptr);
    // The road list "1:1:3:1;bad;0:4:2:2" as the game reads it: the short entry is skipped.
    EXPECT_EQ(ground->tileGIDAt({1, 1}), 2u);
    // Tile numbers follow the order of "tiles", counted from 1: grass is 1, road is 2. An entry
    // reads as x, y, width, height, so "1:1:3:1" covers x 1 to 3 in row 1, and x 4 is grass again.
    EXPECT_EQ(ground->tileGIDAt({3, 1}), 2u);
    EXPECT_EQ(ground->tileGIDAt({4, 1}), 1u);
    // "0:4:2:2" covers x 0 and 1 in rows 4 and 5. The map has rows 0 to 4 only, so the part in row
    // 5 falls outside and must not make the build fail.
    EXPECT_EQ(ground->tileGIDAt({1, 4}), 2u);
    EXPECT_EQ(ground->tileGIDAt({2, 4}), 1u);
    // The tileset holds its two tiles side by side, each 128 wide.
    EXPECT_EQ(picture("map/t.png").getWidth(), 2 * 128);
}

// Characters of strings files: those of the texts only (not of keys or comments), each once, after the
// printable ASCII run and in the same order whichever file is named first.
TEST_F(ArtBuilderTest, AFontTakesTheCharactersOfStringsFiles) {
    // The comment and the second key each hold a character that occurs in no text, so it would
    // appear in the font only if comments or keys were read too. 田 occurs in several texts and A
    // is already in the ASCII run, so neither may be counted again.
    writeStrings("a", "/* 注 */\n\"BuildingConfig:name:10000\"=\"农田\";\n\"钥\"=\"A田\";\n");
    writeStrings("b", "\"k\"=\"農田 é\";\n");
    // Builds the font from the given JSON array of files and returns the text of the .fnt. Each
    // call replaces the same file, so the results are compared as strings and not as files.
    const auto fontFrom = [&](const char* files) {
        EXPECT_EQ(
            build(std::string(
                      R"({"recipes": [{"kind": "font", "file": "fnt/cjk", "size": 14, "charactersOf": )") +
                  files + "}]}"),
            "");
        return servedText("fnt/cjk.fnt");
    };
    const std::string reversed =
        fontFrom(R"(["strings/b/Localizable.strings", "strings/a/Localizable.strings"])");
    EXPECT_EQ(fontFrom(R"(["strings/a/Localizable.strings", "strings/b/Localizable.strings"])"), reversed);

    engine::BMFontConfiguration font;
    ASSERT_TRUE(font.parseFile(served_ + "fnt/cjk.fnt"));
    // The 95 ASCII characters come first, then each further character once: 农 and 田 from the first
    // file, 農 and é from the second.
    EXPECT_EQ(font.glyphCount(), 95u + 4u);  // 农, 田, 農 and é
    for (char32_t drawn : {U'农', U'田', U'農', U'é', U'A'}) {
        ASSERT_NE(font.glyph(drawn), nullptr) << static_cast<std::uint32_t>(drawn);
        EXPECT_GT(font.glyph(drawn)->xAdvance, 0);
    }
    // Found only in a key, so it has no glyph; the next one stands only in a comment.
    EXPECT_EQ(font.glyph(U'钥'), nullptr);
    EXPECT_EQ(font.glyph(U'注'), nullptr);
    engine::RefPtr<engine::LabelBMFont> label(engine::LabelBMFont::create("农田", "fnt/cjk.fnt"));
    ASSERT_TRUE(label);
    // Two glyphs at size 14 have to be wider than 20 together, which a single one would hardly
    // reach.
    EXPECT_GT(label->getContentSize().width, 20);
}

TEST_F(ArtBuilderTest, RecipesThatCannotBeMadeSayWhy) {
    // The byte 0xFF cannot occur in UTF-8. The text before it is valid, so the error has to name
    // the key "k" and not just the file.
    writeStrings("bad", "\"ok\"=\"农\";\n\"k\"=\"a\xff\";\n");
    // The reason is a part of the expected error, searched for inside the whole text.
    struct Case {
        const char* recipe;
        const char* reason;
    };
    for (
        Case c : {
            // Each recipe breaks one rule, so that its own reason is the one reported. For
            // instance, "footprint": 0 without a row has no tile counts to take a size from,
            // "color" is refused as an unknown key instead of being ignored, and the two names
            // with "../" would lead out of their folders.
            Case{R"({"kind": "drawing", "file": "a.png"})", "unknown kind drawing"},
            Case{R"({"kind": "picture", "size": [4, 4]})", "missing \"file\""},
            Case{R"({"kind": "picture", "file": "a.png", "size": [4, 4], "label": "{nope}"})",
                 "no value for {nope}"},
            Case{R"({"kind": "picture", "file": "a.png", "size": [4, 4], "colour": "red"})", "not a colour"},
            Case{R"({"kind": "picture", "file": "a.png", "footprint": 0})", "needs \"tw\""},
            Case{R"({"kind": "picture", "file": "{id}.png", "rows": "NoTable", "size": [4, 4]})", "no table"},
            Case{R"({"kind": "picture", "file": "../a.png", "size": [4, 4]})", "bad file name"},
            Case{R"({"kind": "picture", "file": "{_name}.png", "rows": "BuildingConfig", "size": [4, 4]})",
                 "no value for {_name}"},  // row 8 has no name
            Case{R"({"kind": "sound", "files": ["a.ogg"]})", "only .wav and .mp3"},
            Case{R"({"kind": "picture", "file": "a.png", "size": [4, 4], "color": "#ffffff"})",
                 "unknown key \"color\""},
            Case{
                R"({"kind": "clip", "file": "c", "size": [4, 4], "clips": [{"name": "w", "motion": "spin"}]})",
                "unknown motion spin"},
            Case{R"({"kind": "font", "file": "f", "charactersOf": ["strings/none/Localizable.strings"]})",
                 "cannot read the strings file strings/none/Localizable.strings"},
            Case{R"({"kind": "font", "file": "f", "charactersOf": ["strings/bad/Localizable.strings"]})",
                 "the text of \"k\" in strings/bad/Localizable.strings is not UTF-8"},
            Case{R"({"kind": "font", "file": "f", "charactersOf": ["../strings/bad/Localizable.strings"]})",
                 "is not a path in the content folder"},
            Case{R"({"kind": "font", "file": "f", "charactersOf": "strings/bad/Localizable.strings"})",
                 "\"charactersOf\" is not a list of strings files"},
        }) {
        // Each case is built as the only recipe of its file, which is why the error must place it
        // at recipe 0.
        const std::string error = build(std::string(R"({"recipes": [)") + c.recipe + "]}");
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.recipe << " -> " << error;
        EXPECT_NE(error.find("test.json, recipe 0"), std::string::npos) << error;
    }
    // Either recipe is fine alone; the clash is reported at the second one, index 1, together with
    // the name both would make.
    EXPECT_NE(build(R"({"recipes": [{"kind": "picture", "file": "a.png", "size": [4, 4]},
                                     {"kind": "picture", "file": "a.png", "size": [4, 4]}]})")
                  .find("recipe 1 (a.png): file made twice"),
              std::string::npos);
}

TEST_F(ArtBuilderTest, JsonNestedBeyondTheReadersLimitIsAnErrorNotAnAbort) {
    const std::string recipes = writablePath() + "recipes";
    std::filesystem::create_directories(recipes);
    // The brackets balance, so the text is well-formed JSON, only 5000 levels deep. The builder
    // has to turn the reader's refusal into a false result with the file's name in the error.
    engine::test::writeText(recipes + "/deep.json", std::string(5000, '[') + std::string(5000, ']'));
    art::ArtBuilder builder(tables_);
    std::string error;
    EXPECT_FALSE(builder.addFolder(recipes, error));
    EXPECT_NE(error.find("deep.json"), std::string::npos) << error;
}

TEST_F(ArtBuilderTest, AFileWithTheSameBytesIsNotWrittenAgain) {
    const Json::Value recipes =
        testsupport::parseJson(R"({"recipes": [{"kind": "picture", "file": "a.png", "size": [4, 4]},
                                                       {"kind": "sound", "folder": "s", "files": ["t.wav"]}]})");
    // The same builder is kept for both writes, which build() would not allow because it makes a
    // new one on each call.
    art::ArtBuilder builder(tables_);
    std::string error;
    ASSERT_TRUE(builder.addRecipes(recipes, "test.json", error)) << error;
    // Starts at a value no count can have, so the check below shows that write() sets it.
    int written = -1;
    ASSERT_TRUE(builder.write(served_, error, &written)) << error;
    // One file from each recipe, the picture and the sound, as the served folder starts without
    // them.
    EXPECT_EQ(written, 2);
    const auto stamp = std::filesystem::last_write_time(served_ + "a.png");
    ASSERT_TRUE(builder.write(served_, error, &written)) << error;
    // The count is set anew on each call, not added up: the second write finds both files with the
    // same bytes and leaves them.
    EXPECT_EQ(written, 0);
    // Checks the file itself as well as the count: an unchanged time means that it was not
    // rewritten.
    EXPECT_EQ(std::filesystem::last_write_time(served_ + "a.png"), stamp);
}

}  // namespace
