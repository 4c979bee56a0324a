/*
 * Exercises the stage that holds movie clip instances: how it loads data and texture, orders and
 * ends instances, swaps a clip's image, draws, and runs inside a scene. One group works on the
 * stage alone with times given by hand, a second draws offscreen and compares pixels, and a third
 * lets director frames do the stepping. updateInstances comes before checks of order or drawing,
 * since it sorts the list and drops dead instances. The caches used here are shared by the whole
 * process, so tests compare sizes before and after or take out what they put in.
 */
#include "runtime/KPXMovieClipStage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/base/RefPtr.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TexturePageCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "runtime/KPXMemFileCache.h"
#include "runtime/KPXMemFileImpl.h"
#include "runtime/KPXMemTextureCache.h"
#include "runtime/KPXMovieClipGL.h"
#include "runtime/KPXMovieClipInstanceLifeOb.h"
#include "tests/engine/render/GLTestContext.h"
#include "tests/runtime/MovieClipFixtures.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/support/ScratchFolder.h"

namespace {

using movietest::clipOf;
namespace fs = std::filesystem;

// White and opaque, so the drawn pixels show a clip's own vertex colours unchanged.
engine::Texture2D* whiteTexture() {
    engine::Image image(4, 4);
    image.fillRect(0, 0, 4, 4, 255, 255, 255, 255);
    return engine::Texture2D::createWithImage(image);
}

std::vector<std::uint8_t> pngOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::vector<std::uint8_t> rgba;
    // Pushed one by one: GCC 12 at -O3 reports a false overflow for inserting the list.
    for (int i = 0; i < 4; ++i) {
        for (std::uint8_t channel : {r, g, b, std::uint8_t{255}})
            rgba.push_back(channel);
    }
    return ani::encodePng(2, 2, rgba);
}

// A clip "box" of one frame: a w x h rectangle at the origin in the given colour.
ani::Movie boxMovie(int version, ani::Colour colour = ani::kWhite, float w = 20, float h = 20,
                    ani::Colour added = ani::kNoColour) {
    ani::Movie movie;
    movie.version = version;
    ani::Clip clip;
    clip.name = "box";
    clip.frames = {{ani::Quad::rect(0, 0, w, h, 0, 0, 1, 1, colour, added)}};
    // The second clip has three frames, for tests that need playback or a clip whose image cannot
    // be replaced.
    movie.clips = {clip, clipOf("walk", 3)};
    return movie;
}

class KPXMovieClipStageTest : public testing::Test {
protected:
    void SetUp() override { dir = scratch.path(); }
    // Stages and textures are created into the pool; emptying it here keeps them from living on
    // into the next test.
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = (dir / name).string();
        EXPECT_TRUE(ani::writeFile(path, bytes));
        return path;
    }

    movietest::ClockScope scope;
    testsupport::ScratchFolder scratch;
    fs::path dir;
};

TEST_F(KPXMovieClipStageTest, InstancesAreOrderedByDrawOrderThenCreation) {
    auto stage = movietest::stageOf(boxMovie(1));
    // Created in the order 5, 1, 1, so a list left in creation order would fail the check below.
    KPXMovieClipInstance* five = stage->createMovieClipInstanceByName("box");
    five->setZorder(5);
    KPXMovieClipInstance* one = stage->createMovieClipInstanceByName("box");
    one->setZorder(1);
    KPXMovieClipInstance* alsoOne = stage->createMovieClipInstanceByName("walk");
    alsoOne->setZorder(1);
    EXPECT_EQ(stage->createMovieClipInstanceByName("missing"), nullptr);
    // No time passes at 0; the call is made because the list is sorted during an update.
    stage->updateInstances(0);
    EXPECT_EQ(stage->getMovieClipInstances(), (std::vector<KPXMovieClipInstance*>{one, alsoOne, five}));
    // A changed draw order shows in the list from the next update on.
    five->setZorder(0);
    stage->updateInstances(0);
    EXPECT_EQ(stage->getMovieClipInstances(), (std::vector<KPXMovieClipInstance*>{five, one, alsoOne}));
}

TEST_F(KPXMovieClipStageTest, LookupAndRemovalByTagAndName) {
    auto stage = movietest::stageOf(boxMovie(1));
    KPXMovieClipInstance* a = stage->createMovieClipInstanceByName("box");
    a->setTag("cow");
    KPXMovieClipInstance* b = stage->createMovieClipInstanceByName("walk");
    b->setRepeat(-1);
    EXPECT_EQ(stage->getMovieClipInstanceByTag("cow"), a);
    stage->removeMovieClipInstanceByName("walk");
    // Marked dead at once but dropped from the list only by the update below, which is why the
    // instance can still be asked here.
    EXPECT_TRUE(b->isDead());
    stage->removeMovieClipInstanceByTag("cow");
    EXPECT_TRUE(a->isDead());
    stage->updateInstances(0);
    EXPECT_TRUE(stage->getMovieClipInstances().empty());
}

// Records the instances it is told about.
class LifeLog : public engine::Ref, public KPXMovieClipInstanceLifeOb {
public:
    // The object on which the stage holds its reference while the observer is registered.
    engine::Ref* getLifeObObject() override { return this; }
    void afterCreateMovieClipInstance(KPXMovieClipInstance* instance) override {
        created.push_back(instance);
    }
    void beforeDestroyMovieClipInstance(KPXMovieClipInstance* instance) override {
        destroyed.push_back(instance);
    }
    // Addresses for comparison only; the instances behind them may be gone when the test looks.
    std::vector<KPXMovieClipInstance*> created, destroyed;
};

TEST_F(KPXMovieClipStageTest, LifeObserversHearOfEveryInstanceAndAreHeldWhileRegistered) {
    // Lives on the stack with a count of 1 of its own, so the stage has to give back its reference
    // before the test ends.
    LifeLog observer;
    {
        auto stage = movietest::stageOf(boxMovie(1));
        stage->addMovieClipInstanceLifeOb(&observer);
        stage->addMovieClipInstanceLifeOb(&observer);
        EXPECT_EQ(observer.getReferenceCount(), 2u) << "registered once";
        KPXMovieClipInstance* walk = stage->createMovieClipInstanceByName("walk");
        KPXMovieClipInstance* box = stage->createMovieClipInstanceByName("box");
        EXPECT_EQ(observer.created, (std::vector<KPXMovieClipInstance*>{walk, box}));
        // The observer is told at once, without waiting for the next update.
        stage->removeMovieClipInstance(walk);
        EXPECT_EQ(observer.destroyed, (std::vector<KPXMovieClipInstance*>{walk}));
        stage->removeMovieClipInstanceLifeOb(&observer);
        EXPECT_EQ(observer.getReferenceCount(), 1u);
        stage->addMovieClipInstanceLifeOb(&observer);
        // Empties the pool so that the local pointer is the last reference and the closing brace
        // really destroys the stage.
        engine::AutoreleasePool::current().drain();
    }
    // walk was reported when it was removed, so the end of the stage adds just box; a repeated
    // report would make it three.
    EXPECT_EQ(observer.destroyed.size(), 2u) << "the stage ends its instances when it goes";
    EXPECT_EQ(observer.getReferenceCount(), 1u);
}

// Starts a follow-up clip when an instance is removed.
class FollowUp : public engine::Ref {
public:
    bool start(KPXMovieClipInstance* instance, const char*, const char*, int, const kpxEventExData*,
               _kpxContinueEventState, void*) {
        // Asks for an instance from inside a removal, when the stage itself may be going. The
        // result is stored even if it is null, so the test can tell a refusal from a call that did
        // not happen.
        started.push_back(instance->getStage()->createMovieClipInstanceByName("walk"));
        return true;
    }
    std::vector<KPXMovieClipInstance*> started;
};

TEST_F(KPXMovieClipStageTest, FollowUpClipStartedWhileTheStageDiesIsRefused) {
    FollowUp followUp;
    {
        auto stage = movietest::stageOf(boxMovie(1));
        KPXMovieClipInstance* box = stage->createMovieClipInstanceByName("box");
        box->addEventListener("INSTANCE_REMOVE", kpx_event_selector(FollowUp::start), &followUp);
        // The listener runs inside this call, so the follow-up is already recorded on the next
        // line.
        box->removeSelf();
        ASSERT_EQ(followUp.started.size(), 1u);
        EXPECT_NE(followUp.started[0], nullptr) << "a live stage starts the follow-up";
        // Left alive with its listener, so that its removal event is fired by the stage's
        // destruction.
        KPXMovieClipInstance* again = stage->createMovieClipInstanceByName("box");
        again->addEventListener("INSTANCE_REMOVE", kpx_event_selector(FollowUp::start), &followUp);
        engine::AutoreleasePool::current().drain();
    }
    ASSERT_EQ(followUp.started.size(), 2u);
    EXPECT_EQ(followUp.started[1], nullptr) << "no instance is made on a stage being destroyed";
    // Both registrations have been released along with their instances.
    EXPECT_EQ(followUp.getReferenceCount(), 1u);
}

TEST_F(KPXMovieClipStageTest, DisabledInstancesCostNoQuadsAndTheMarkStays) {
    auto stage = movietest::stageOf(boxMovie(1));
    KPXMovieClipInstance* box = stage->createMovieClipInstanceByName("box");
    box->setRepeat(-1);
    box->setEnable(false);
    stage->updateInstances(0);
    EXPECT_EQ(stage->gatherQuads(), 0);
    // Disabling did not take the instance off the stage, so enabling it is enough to get its one
    // quad back.
    box->setEnable(true);
    stage->updateInstances(0);
    EXPECT_EQ(stage->gatherQuads(), 1);
}

TEST_F(KPXMovieClipStageTest, StagesOfOneFileShareEmbeddedFilesAndTextureUntilTheLastGoes) {
    ani::Movie movie = boxMovie(2);
    // Two entries of one name but of 3 bytes and 1 byte, so the length tells which of them was
    // kept.
    movie.files = {{"fire.ppf", {1, 2, 3}}, {"fire.ppf", {9}}};
    movie.texture = ani::EmbeddedFile{"atlas.png", pngOf(255, 0, 0)};
    std::string path = write("shared.ani", ani::writeAni(movie));
    // The caches may hold entries of other tests, so the sizes below are compared with these and
    // not with fixed numbers.
    std::size_t filesBefore = KPXMemFileCache::getInstance().size();
    std::size_t texturesBefore = KPXMemTextureCache::getInstance().size();

    engine::RefPtr<KPXMovieClipStage> first = KPXMovieClipStage::createWithANIFile(path);
    engine::RefPtr<KPXMovieClipStage> second = KPXMovieClipStage::createWithANIFile(path);
    ASSERT_TRUE(first && second);
    // Drops the pool's references; otherwise setting the two pointers to null further down would
    // not destroy the stages.
    engine::AutoreleasePool::current().drain();
    ASSERT_NE(first->getMemFile("fire.ppf"), nullptr);
    EXPECT_EQ(first->getMemFile("fire.ppf"), second->getMemFile("fire.ppf"));
    EXPECT_EQ(first->getMemFile("fire.ppf")->getLen(), 3) << "the first of a name stays";
    // The key joins the path of the animation file with the entry's name, so two stages of one
    // file meet at the same cache entry, and equal names in different files stay apart.
    EXPECT_EQ(first->getMemFile("fire.ppf")->getKey(), path + "@fire.ppf");
    ASSERT_NE(first->getTexture(), nullptr);
    EXPECT_EQ(first->getTexture(), second->getTexture());
    EXPECT_EQ(first->getTexture()->getPixelsWide(), 2);
    // Two stages with two entries of the name each still make one cached file.
    EXPECT_EQ(KPXMemFileCache::getInstance().size(), filesBefore + 1);
    EXPECT_EQ(KPXMemTextureCache::getInstance().size(), texturesBefore + 1);

    // One stage is left and still uses the file and the texture, so both entries must stay.
    first = nullptr;
    EXPECT_EQ(KPXMemFileCache::getInstance().size(), filesBefore + 1);
    EXPECT_EQ(KPXMemTextureCache::getInstance().size(), texturesBefore + 1);
    second = nullptr;
    EXPECT_EQ(KPXMemFileCache::getInstance().size(), filesBefore);
    EXPECT_EQ(KPXMemTextureCache::getInstance().size(), texturesBefore);
}

TEST_F(KPXMovieClipStageTest, SuppliedTextureWinsOverTheEmbeddedOne) {
    ani::Movie movie = boxMovie(2);
    movie.texture = ani::EmbeddedFile{"atlas.png", pngOf(0, 255, 0)};
    std::vector<std::uint8_t> bytes = ani::writeAni(movie);
    KPXStreamData stream(bytes.data(), bytes.size());
    engine::Texture2D* white = whiteTexture();
    std::size_t texturesBefore = KPXMemTextureCache::getInstance().size();
    engine::RefPtr<KPXMovieClipStage> stage =
        KPXMovieClipStage::createWithANIAndTexture(stream, white, true, "k");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->getTexture(), white);
    // The embedded image did not enter the cache, because the given texture took its place.
    EXPECT_EQ(KPXMemTextureCache::getInstance().size(), texturesBefore);

    // The game's form: the ".ani" and ".png" files side by side; the image comes from the texture cache.
    std::string ani = write("clip.ani", bytes), png = write("clip.png", pngOf(1, 2, 3));
    engine::RefPtr<KPXMovieClipStage> fromFiles =
        KPXMovieClipStage::createWithANIFileAndTextureFile(ani, png.c_str());
    ASSERT_TRUE(fromFiles);
    EXPECT_EQ(fromFiles->getTexture(), engine::TextureCache::getInstance().textureForKey(png));
    EXPECT_EQ(KPXMemTextureCache::getInstance().size(), texturesBefore);
    fromFiles = nullptr;
    // The texture cache outlives the test, so the image is taken out by its key.
    engine::TextureCache::getInstance().removeTextureForKey(png);
}

TEST_F(KPXMovieClipStageTest, UndecodableOrOversizedEmbeddedImageLeavesTheStageWithoutTexture) {
    std::vector<std::uint8_t> huge = pngOf(1, 2, 3);
    // The width starts at byte 16 and the height at byte 20, high byte first. With 01 in front, 00
    // 00 00 02 becomes 01 00 00 02, which is 16,777,218.
    huge[16] = huge[20] = 0x01;  // IHDR width and height of more than 16 million pixels
    std::vector<std::uint8_t> longChunk = pngOf(1, 2, 3);
    // The signature and IHDR with its checksum take 33 bytes, so the next chunk's length begins
    // here. A high byte of 0x53 makes it at least 1,392,508,928.
    longChunk[33] = 0x53;  // the chunk after IHDR claims more than a gigabyte
    for (const auto& image : {huge, longChunk, std::vector<std::uint8_t>{1, 2, 3}}) {
        ani::Movie movie = boxMovie(2);
        movie.texture = ani::EmbeddedFile{"atlas.png", image};
        auto stage = movietest::stageOf(movie);
        // The stage itself must exist: an unusable image costs the texture, not the clips.
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->getTexture(), nullptr);
    }
}

TEST_F(KPXMovieClipStageTest, TiffOrWebPImageIsLoggedByNameAndTheClipsPlayWithoutIt) {
    // Bare headers with no picture behind them: the message has to name the kind, and nothing
    // needs decoding.
    const std::vector<std::uint8_t> tiffHeader = {'I', 'I', 42, 0, 8, 0, 0, 0};
    const std::vector<std::uint8_t> webpHeader = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'};
    struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* kind;
    } table[] = {{"atlas.tif", tiffHeader, "TIFF"}, {"Atlas.WebP", webpHeader, "WebP"}};
    for (const auto& row : table) {
        ani::Movie movie = boxMovie(2);
        movie.texture = ani::EmbeddedFile{row.name, row.bytes};
        // Made before the stage, so that it records the messages written during loading.
        engine::LogCapture capture;
        auto stage = movietest::stageOf(movie);
        ASSERT_TRUE(stage) << row.name;
        EXPECT_EQ(stage->getTexture(), nullptr);
        EXPECT_TRUE(capture.contains(std::string("movie clip test.ani: embedded image ") + row.name + " is " +
                                     row.kind))
            << row.name;
        KPXMovieClipInstance* walk = stage->createMovieClipInstanceByName("walk");
        ASSERT_NE(walk, nullptr);
        // Two and a half frames in, at whatever rate the movie has: the middle of frame 2, the
        // last of "walk".
        stage->updateInstances(2.5 / stage->getFrameRate());
        EXPECT_EQ(walk->getCurrentFrame(), 2) << "the clips play on";
    }
}

TEST_F(KPXMovieClipStageTest, ZipPackageLoadsItsTextureIntoTheTextureCache) {
    std::string path = (dir / "clip.zip").string();
    ASSERT_TRUE(ani::writeZip(path, pngOf(0, 0, 255), ani::writeAni(boxMovie(1))));
    engine::RefPtr<KPXMovieClipStage> stage = KPXMovieClipStage::createWithZipFile(path);
    ASSERT_TRUE(stage);
    // The texture is stored under the path of the package, not under the name of an entry inside
    // it.
    EXPECT_EQ(stage->getTexture(), engine::TextureCache::getInstance().textureForKey(path));
    EXPECT_NE(stage->getMovieClipByName("box"), nullptr);
    stage = nullptr;
    engine::TextureCache::getInstance().removeTextureForKey(path);

    struct {
        const char* label;
        std::vector<std::uint8_t> png;
        std::vector<std::uint8_t> animation;
        bool logsTexture;
    } table[] = {
        {"no texture entry content", {}, ani::writeAni(boxMovie(1)), true},
        {"undecodable texture", {1, 2, 3}, ani::writeAni(boxMovie(1)), true},
        {"empty animation", pngOf(1, 2, 3), {}, false},
    };
    // None of the rows gives a stage, but the message appears only where the texture is to blame;
    // the third row has a good PNG and fails on its animation.
    for (const auto& row : table) {
        std::string bad = (dir / (std::string(row.label) + ".zip")).string();
        ASSERT_TRUE(ani::writeZip(bad, row.png, row.animation));
        engine::LogCapture capture;
        EXPECT_EQ(KPXMovieClipStage::createWithZipFile(bad), nullptr) << row.label;
        EXPECT_EQ(capture.contains("texture is NULL"), row.logsTexture) << row.label;
        engine::TextureCache::getInstance().removeTextureForKey(bad);
    }
    EXPECT_EQ(KPXMovieClipStage::createWithZipFile((dir / "absent.zip").string()), nullptr);
}

TEST_F(KPXMovieClipStageTest, ReplacedClipImageIsWrittenIntoAPrivateCopyOfTheTexture) {
    ani::Movie movie;
    movie.version = 0;  // full quads: exact texture coordinates
    ani::Clip straight, turned;
    straight.name = "straight";
    // Half of a 4 x 4 texture in both directions: this clip covers pixels 0 and 1.
    straight.frames = {{ani::Quad::rect(0, 0, 2, 2, 0, 0, 0.5f, 0.5f)}};
    turned.name = "turned";  // stored a quarter turn: vertex 3 left of vertex 0
    // The range 0.5 to 1 covers pixels 2 and 3 in both directions, with u running backwards.
    turned.frames = {{ani::Quad::rect(0, 0, 2, 2, 1, 0.5f, 0.5f, 1)}};
    movie.clips = {straight, turned};
    engine::Image red(4, 4);
    red.fillRect(0, 0, 4, 4, 255, 0, 0, 255);
    engine::Texture2D* shared = engine::Texture2D::createWithImage(red);
    auto stage = movietest::stageOf(movie, shared, true);
    engine::Image patch(2, 2);
    // Four different red values mark the pixels, so the result shows how the block was turned and
    // not merely that it was written.
    patch.setPixel(0, 0, 1, 0, 0, 255);  // A B
    patch.setPixel(1, 0, 2, 0, 0, 255);  // C D
    patch.setPixel(0, 1, 3, 0, 0, 255);
    patch.setPixel(1, 1, 4, 0, 0, 255);
    stage->replaceMovieClip("straight", &patch);
    stage->replaceMovieClip("turned", &patch);
    // Fetched after both calls, because replacing gives the stage a texture object of its own;
    // both patches are found in it.
    engine::Texture2D* own = stage->getTexture();
    ASSERT_NE(own, shared);
    EXPECT_EQ(shared->getImage().pixelAt(0, 0), 0xFF0000FFu) << "the shared texture keeps its pixels";
    // pixelAt packs a pixel with red in the highest byte, so shifting by 24 leaves the red value.
    auto red_ = [&](int x, int y) { return own->getImage().pixelAt(x, y) >> 24; };
    EXPECT_EQ(red_(0, 0), 1u);
    EXPECT_EQ(red_(1, 0), 2u);
    EXPECT_EQ(red_(0, 1), 3u);
    EXPECT_EQ(red_(1, 1), 4u);
    // Turned a quarter: the rows of the image become the block's columns, C A over D B.
    EXPECT_EQ(red_(2, 2), 3u);
    EXPECT_EQ(red_(3, 2), 1u);
    EXPECT_EQ(red_(2, 3), 4u);
    EXPECT_EQ(red_(3, 3), 2u);
    // Outside both blocks, where the copy keeps the red of the shared texture.
    EXPECT_EQ(red_(3, 0), 255u);
}

TEST_F(KPXMovieClipStageTest, RefusedFileGivesNoStage) {
    std::vector<std::uint8_t> bytes = ani::writeAni(boxMovie(1));
    // Without its last byte the data is incomplete, although all that comes before is still well
    // formed.
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(KPXMovieClipStage::createWithANIFile(write("short.ani", bytes)), nullptr);
    EXPECT_EQ(KPXMovieClipStage::createWithANIFile((dir / "absent.ani").string()), nullptr);
}

// Pixels drawn offscreen through the stage's own program.
class KPXMovieClipStageDrawTest : public testing::Test {
protected:
    // The tests read pixels back, so a GL context is required before a test body runs.
    void SetUp() override { FARM_REQUIRE_GL(); }
    void TearDown() override { engine::AutoreleasePool::current().drain(); }

    engine::RefPtr<KPXMovieClipStage> stageWith(const ani::Movie& movie) {
        return movietest::stageOf(movie, whiteTexture());
    }
    KPXMovieClipInstance* place(KPXMovieClipStage* stage, const std::string& clip, float x, float y,
                                int z = 0) {
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(clip);
        // Repeats without end, so it stays on the stage however many frames a test draws.
        instance->setRepeat(-1);
        instance->setPosition({x, y});
        instance->setZorder(z);
        return instance;
    }
    void drawFrame(std::initializer_list<KPXMovieClipStage*> stages) {
        // Cleared to transparent black, so a pixel that nothing was drawn on reads 0x00000000.
        renderer.beginFrame({0, 0, 0, 0});
        for (KPXMovieClipStage* stage : stages) {
            // Has to precede draw: it puts the instances in draw order and applies what the test
            // changed since the last frame.
            stage->updateInstances(0);
            stage->draw(&renderer, engine::AffineTransform::identity());
        }
        renderer.endFrame();
    }
    // Reads the finished frame, so it belongs after drawFrame. The value is RGBA with red in the
    // highest byte.
    std::uint32_t pixel(int x, int y) { return renderer.readPixel(x, y); }

    movietest::ClockScope scope;
    engine::Renderer& renderer = engine::Renderer::getInstance();
};

TEST_F(KPXMovieClipStageDrawTest, HalfAlphaIsSquaredAndTheColourHalved) {
    auto stage = stageWith(boxMovie(1, {255, 255, 255, 128}));
    place(stage.get(), "box", 10, 10);
    drawFrame({stage.get()});
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 1u);
    // Blending multiplies the source's colour and its alpha alike by that alpha: 255 x 128 / 255 =
    // 128 (0x80), and 128 x 128 / 255 = 64 (0x40).
    EXPECT_TRUE(engine::test::colorNear(pixel(20, 20), 0x80808040, 2));
    EXPECT_TRUE(engine::test::colorNear(pixel(5, 5), 0x00000000, 0));
}

TEST_F(KPXMovieClipStageDrawTest, AddedColourComesAfterTheMultiplyingOne) {
    ani::Movie movie;
    movie.version = 0;
    ani::Clip clip;
    clip.name = "box";
    // White times green is green, and red added to it gives yellow. Added before the
    // multiplication, the red would be lost to the green's zero in that channel.
    clip.frames = {{ani::Quad::rect(0, 0, 20, 20, 0, 0, 1, 1, {0, 255, 0, 255}, {255, 0, 0, 0})}};
    movie.clips = {clip};
    auto stage = stageWith(movie);
    place(stage.get(), "box", 0, 0);
    drawFrame({stage.get()});
    EXPECT_TRUE(engine::test::colorNear(pixel(10, 10), 0xFFFF00FF));
}

TEST_F(KPXMovieClipStageDrawTest, GreyFactorOnPureRed) {
    auto stage = stageWith(boxMovie(1, {255, 0, 0, 255}));
    auto plain = stageWith(boxMovie(1, {255, 0, 0, 255}));
    place(stage.get(), "box", 0, 0);
    place(plain.get(), "box", 40, 0);
    stage->setGrey(0.299f, 0.587f, 0.114f);
    // Both stages go into one frame, so a grey setting left behind in the program would show on
    // the second.
    drawFrame({stage.get(), plain.get()});
    // Pure red leaves just the first factor: 255 x 0.299 = 76, which is 0x4C, in all three
    // channels.
    EXPECT_TRUE(engine::test::colorNear(pixel(10, 10), 0x4C4C4CFF, 1));
    EXPECT_TRUE(engine::test::colorNear(pixel(50, 10), 0xFF0000FF, 0))
        << "the shared program greys one stage only";
    // Zero factors switch the greying off; taken as factors, they would turn the box black.
    stage->setGrey(0, 0, 0);
    drawFrame({stage.get()});
    EXPECT_TRUE(engine::test::colorNear(pixel(10, 10), 0xFF0000FF, 0));
}

TEST_F(KPXMovieClipStageDrawTest, HigherDrawOrderIsDrawnOnTop) {
    ani::Movie movie = boxMovie(1, {255, 0, 0, 255});
    ani::Clip blue;
    blue.name = "blue";
    blue.frames = {{ani::Quad::rect(0, 0, 20, 20, 0, 0, 1, 1, {0, 0, 255, 255})}};
    movie.clips.push_back(blue);
    auto stage = stageWith(movie);
    // The first pair overlaps between 10 and 20, and the higher order is created first, so
    // creation order alone would put blue on top. The second pair has equal orders and is decided
    // by creation.
    place(stage.get(), "box", 0, 0, 5);
    place(stage.get(), "blue", 10, 10, 1);
    place(stage.get(), "box", 100, 0, 2);
    place(stage.get(), "blue", 110, 10, 2);
    drawFrame({stage.get()});
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 1u) << "one draw call for every instance";
    EXPECT_TRUE(engine::test::colorNear(pixel(15, 15), 0xFF0000FF, 0)) << "draw order 5 over 1";
    EXPECT_TRUE(engine::test::colorNear(pixel(25, 25), 0x0000FFFF, 0));
    EXPECT_TRUE(engine::test::colorNear(pixel(115, 15), 0x0000FFFF, 0)) << "equal orders: the later on top";
}

TEST_F(KPXMovieClipStageDrawTest, StagesOfDifferentQuadCountsShareTheIndexBuffer) {
    // An added colour (blue, which the magenta already has) keeps them on the stage's own program.
    auto small = stageWith(boxMovie(1, {0, 255, 0, 255}, 10, 10, {0, 0, 255, 0}));
    auto large = stageWith(boxMovie(1, {255, 0, 255, 255}, 10, 10, {0, 0, 255, 0}));
    KPXMovieClipInstance* moving = place(small.get(), "box", 0, 0);
    // Two quads more than the buffer holds now, whatever earlier tests left it at, so the large
    // stage has to make it grow after the small one has drawn in the same frame.
    int base = std::max(KPXMovieClipGL::getIndexCapacity(), 0) + 2;
    for (int i = 0; i < base; ++i)
        place(large.get(), "box", 20.0f + 12 * i, 100);
    drawFrame({small.get(), large.get()});
    EXPECT_EQ(KPXMovieClipGL::getIndexCapacity(), base);
    // Moved for the second frame, so the small stage has to draw fresh vertices: its new place
    // must be filled and its old one clear.
    moving->setPosition({0, 40});
    drawFrame({small.get(), large.get()});
    EXPECT_EQ(KPXMovieClipGL::getIndexCapacity(), base) << "only grows";
    EXPECT_TRUE(engine::test::colorNear(pixel(5, 45), 0x00FFFFFF, 0));
    EXPECT_TRUE(engine::test::colorNear(pixel(5, 5), 0x00000000, 0));
    for (int i = 0; i < base; ++i) {
        // The squares are 10 wide, 12 apart and start at x 20, so 25 + 12 * i is the middle of
        // each. For the last ones to appear, the indices beyond the old capacity must be right.
        EXPECT_TRUE(engine::test::colorNear(pixel(25 + 12 * i, 105), 0xFF00FFFF, 0)) << i;
    }
}

// A 16 x 8 red texture, shared, with a one-quad clip "left" over its left half (turned a half turn)
// and a three-frame clip "walk" that cannot be replaced.
engine::RefPtr<KPXMovieClipStage> replaceableStage(engine::Texture2D* shared) {
    ani::Movie movie;
    movie.version = 0;  // full quads: exact texture coordinates
    ani::Clip left;
    left.name = "left";
    // u runs from 0.5 to 0 and v from 1 to 0. Both being reversed over pixels 0 to 7 is what makes
    // the half turn.
    left.frames = {{ani::Quad::rect(0, 0, 8, 8, 0.5f, 1, 0, 0)}};
    movie.clips = {left, clipOf("walk", 3)};
    return movietest::stageOf(movie, shared, true);
}

engine::Texture2D* redTexture() {
    engine::Image red(16, 8);
    red.fillRect(0, 0, 16, 8, 255, 0, 0, 255);
    return engine::Texture2D::createWithImage(red);
}

TEST_F(KPXMovieClipStageDrawTest, ReplacedBySpriteDrawnAtTheOriginAndPutBack) {
    engine::Texture2D* shared = redTexture();
    auto stage = replaceableStage(shared);
    engine::Image picture(8, 8);
    picture.fillRect(0, 0, 8, 8, 0, 0, 255, 255);
    picture.fillRect(0, 0, 4, 4, 0, 255, 0, 255);  // green top-left quarter
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::Texture2D::createWithImage(picture));
    // Position and anchor differ from what the copying needs, so the checks below show that both
    // are put back.
    sprite->setPosition({300, 200});
    sprite->setAnchorPoint({0.5f, 0.5f});
    stage->replaceMovieClip("walk", sprite);
    EXPECT_EQ(stage->getTexture(), shared) << "a clip of three frames is left alone";
    stage->replaceMovieClip("left", sprite);
    EXPECT_EQ(sprite->getPosition(), engine::Point(300, 200));
    EXPECT_EQ(sprite->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    // Pixel (x, y) of the picture lands on (7 - x, 7 - y): the green at (1, 1) goes to (6, 6), and
    // the blue at (6, 6) goes to (1, 1).
    const engine::Image& own = stage->getTexture()->getImage();
    ASSERT_NE(stage->getTexture(), shared);
    EXPECT_EQ(shared->getImage().pixelAt(0, 0), 0xFF0000FFu);
    // Stored a half turn: the green quarter lands bottom-right of the left half.
    EXPECT_TRUE(engine::test::colorNear(own.pixelAt(6, 6), 0x00FF00FF, 0));
    EXPECT_TRUE(engine::test::colorNear(own.pixelAt(1, 1), 0x0000FFFF, 0));
    EXPECT_TRUE(engine::test::colorNear(own.pixelAt(12, 4), 0xFF0000FF, 0)) << "outside the clip";
}

TEST_F(KPXMovieClipStageDrawTest, ReplacedByTextInTheClipsRectangle) {
    engine::Texture2D* shared = redTexture();
    auto stage = replaceableStage(shared);
    stage->replaceMovieClip("walk", "W", "", 8, engine::Color3B{0, 255, 0});
    EXPECT_EQ(stage->getTexture(), shared);
    stage->replaceMovieClip("left", "W", "", 8, engine::Color3B{0, 255, 0});
    ASSERT_NE(stage->getTexture(), shared);
    const engine::Image& own = stage->getTexture()->getImage();
    // Sorts the 64 pixels of the left half: clear has no alpha, glyph has alpha but no red, and
    // strong is the part of glyph with green above 128. A pixel with red left in it is counted
    // nowhere, so the final sum would fall short of 64.
    int glyph = 0, strong = 0, clear = 0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            std::uint32_t p = own.pixelAt(x, y);
            if (x >= 8) {
                // The right half lies outside the clip and must keep its red exactly.
                EXPECT_EQ(p, 0xFF0000FFu) << x << "," << y;
            } else if ((p & 0xFF) == 0) {
                ++clear;
            } else if ((p >> 24) == 0) {
                ++glyph;
                strong += ((p >> 16) & 0xFF) > 128;
            }
        }
    }
    EXPECT_GT(strong, 0) << "the text's colour is drawn";
    EXPECT_GT(clear, 0) << "around the text the clip is transparent";
    EXPECT_EQ(glyph + clear, 64) << "no red is left in the clip's rectangle";
}

// A sheet too large for a page, red then blue, and a clip showing the start of its blue half (the red
// pixel before it is sampled at the scaled edge), drawn between two sprites of a small paged picture.
TEST_F(KPXMovieClipStageDrawTest, PlainClipsDrawAmongPagedSpritesAndLookAsFromTheirSheet) {
    engine::Image sheet(600, 20);
    sheet.fillRect(0, 0, 300, 20, 255, 0, 0, 255);
    sheet.fillRect(300, 0, 300, 20, 0, 0, 255, 255);
    engine::Image greenImage(8, 8);
    greenImage.fillRect(0, 0, 8, 8, 0, 255, 0, 255);
    ani::Movie movie;
    movie.version = 0;
    ani::Clip clip;
    clip.name = "box";
    // Of 600 pixels, u 0.5 to 0.55 is 300 to 330, the start of the blue. An alpha of 200 lets the
    // background through, so the comparison covers the blending too.
    clip.frames = {{ani::Quad::rect(0, 0, 20, 20, 0.5f, 0, 0.55f, 1, {255, 255, 255, 200})}};
    movie.clips = {clip};
    // With pages on, a plain clip shares one draw call with the sprites around it. With pages off,
    // or with an added colour, the stage draws by itself between them, which makes three calls.
    struct Mode {
        bool pages;
        bool addedColour;
        unsigned drawCalls;
    };
    std::vector<engine::Image> frames;
    // The mode with the added colour has to come last, because it changes the movie for good.
    for (Mode mode : {Mode{true, false, 1}, Mode{false, false, 3}, Mode{true, true, 3}}) {
        SCOPED_TRACE(testing::Message() << mode.pages << mode.addedColour);
        engine::TexturePageCache::getInstance().setEnabled(mode.pages);
        // An added alpha of 1 out of 255 is already enough to take the clip off the shared path.
        if (mode.addedColour)
            movie.clips[0].frames[0][0].v[0].acolor = {0, 0, 0, 1};
        // Made anew in each round, so no mode works with a texture that was paged under another.
        engine::Texture2D* green = engine::Texture2D::createWithImage(greenImage);
        engine::TexturePageCache::getInstance().addTexture(green);
        auto stage = movietest::stageOf(movie, engine::Texture2D::createWithImage(sheet));
        place(stage.get(), "box", 0, 0);
        stage->setPosition({40, 10});
        // A fractional factor puts the clip's edges between pixels, where a difference in sampling
        // would show first.
        stage->setScale(1.7f);
        engine::RefPtr<engine::Sprite> before(engine::Sprite::createWithTexture(green));
        engine::RefPtr<engine::Sprite> after(engine::Sprite::createWithTexture(green));
        before->setPosition({20, 20});
        after->setPosition({100, 20});
        renderer.beginFrame({0.2f, 0.2f, 0.2f, 1});
        // The order of the visits is the drawing order. With the stage between two sprites of one
        // texture, a draw of its own splits them.
        before->visit(&renderer, engine::AffineTransform::identity());
        stage->updateInstances(0);
        stage->visit(&renderer, engine::AffineTransform::identity());
        after->visit(&renderer, engine::AffineTransform::identity());
        renderer.endFrame();
        EXPECT_EQ(renderer.getLastFrameDrawCalls(), mode.drawCalls);
        frames.push_back(renderer.readPixels(0, 0, 120, 60));
    }
    // The page cache is shared by the process, so the switch is turned back on for the tests that
    // follow.
    engine::TexturePageCache::getInstance().setEnabled(true);
    // Only the two modes without an added colour are compared, as the third draws different clip
    // data.
    EXPECT_EQ(frames[0].getData(), frames[1].getData()) << "pixel-identical with pages on and off";
}

// Texture coordinates come from the file: off the sheet, or no number, they are cut to the sheet.
TEST_F(KPXMovieClipStageDrawTest, CoordinatesOffALargeSheetAreCutToIt) {
    engine::Image sheet(600, 20);
    sheet.fillRect(0, 0, 600, 20, 0, 0, 255, 255);
    ani::Movie movie;
    movie.version = 0;
    ani::Clip clip;
    clip.name = "box";
    // -3 lies left of the sheet, 1e30 is far beyond the range of an integer pixel, and NaN fails
    // each ordered comparison, so a plain bounds test would let it through.
    clip.frames = {{ani::Quad::rect(0, 0, 20, 20, -3, 0.5f, 1e30f, std::nanf(""))}};
    movie.clips = {clip};
    auto stage = movietest::stageOf(movie, engine::Texture2D::createWithImage(sheet));
    place(stage.get(), "box", 0, 0);
    drawFrame({stage.get()});
    // The clip is still drawn with the cut coordinates, not skipped.
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 1u);
}

TEST_F(KPXMovieClipStageDrawTest, StageWithoutTextureDrawsNothing) {
    // No texture is passed and this movie embeds none, so the stage has clips and an instance but
    // nothing to sample.
    auto stage = movietest::stageOf(boxMovie(1));
    place(stage.get(), "box", 0, 0);
    drawFrame({stage.get()});
    EXPECT_EQ(renderer.getLastFrameDrawCalls(), 0u);
}

}  // namespace

namespace {

// A stage in a running scene steps its instances from the director's frames.
class KPXMovieClipStageSceneTest : public engine::test::HeadlessRuntime {};

ani::Movie thirtyFramesPerSecond() {
    ani::Movie movie = boxMovie(1);
    // One clip frame for each director frame, so stepFrames(2) brings an instance to frame 2.
    movie.frameRate = 30;
    return movie;
}

TEST_F(KPXMovieClipStageSceneTest, RunsWhileInTheSceneAndStopsWhenRemoved) {
    auto stage = movietest::stageOf(thirtyFramesPerSecond());
    scene()->addChild(stage.get());
    KPXMovieClipInstance* walk = stage->createMovieClipInstanceByName("walk");
    walk->setRepeat(-1);
    KPXMovieClipInstance* box = stage->createMovieClipInstanceByName("box");
    box->setRepeat(-1);
    // Lasts exactly the two frames stepped below, so the box has just arrived when its position is
    // read.
    box->runAction(engine::MoveTo::create(2.0f / 30, {20, 10}));
    stepFrames(2);
    EXPECT_EQ(walk->getCurrentFrame(), 2);
    EXPECT_EQ(box->getPosition(), engine::Point(20, 10)) << "instances run actions while the stage runs";
    // The local pointer still holds the stage, so walk can be read after the stage has left the
    // scene.
    stage->removeFromParent();
    stepFrames(1);
    EXPECT_EQ(walk->getCurrentFrame(), 2) << "unscheduled";
}

// Holds the stage only through the scene; ends it from inside its own listener.
class SceneRemover : public engine::Ref {
public:
    bool remove(KPXMovieClipInstance* instance, const char*, const char*, int, const kpxEventExData*,
                _kpxContinueEventState, void*) {
        // Gives up the scene's reference, the last one held by the test, while the stage is in the
        // middle of stepping this very instance.
        instance->getStage()->removeFromParent();
        ++calls;
        return true;
    }
    int calls = 0;
};

TEST_F(KPXMovieClipStageSceneTest, StageRemovedFromItsOwnListenerLivesThroughTheUpdate) {
    SceneRemover remover;
    {
        // The returned pointer object is gone after this statement, but the pool keeps the stage
        // until the drain below. addChild must come before that drain, or nothing would hold the
        // stage.
        KPXMovieClipStage* stage = movietest::stageOf(thirtyFramesPerSecond()).get();
        scene()->addChild(stage);
        KPXMovieClipInstance* walk = stage->createMovieClipInstanceByName("walk");
        walk->addEventListener("ENTER_FRAME", kpx_event_selector(SceneRemover::remove), &remover);
        drainAutoreleasePool();  // the scene holds the only reference now
    }
    stepFrames(3);
    // Leaving frame 0 calls the listener once; the later director frames no longer reach the
    // stage.
    EXPECT_EQ(remover.calls, 1);
    drainAutoreleasePool();
    EXPECT_EQ(remover.getReferenceCount(), 1u) << "the stage went with its instances and listeners";
}

}  // namespace
