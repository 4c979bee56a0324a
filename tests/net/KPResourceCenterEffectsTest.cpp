// Stages the download center builds play the particle effects their clips start: the sample clips
// with an embedded particle file and with a file named by path.
#include <gtest/gtest.h>

#include "content/particles/SampleEffects.h"
#include "engine/core/FileUtils.h"
#include "engine/scene/Scene.h"
#include "net/KPResourceCenter.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/PPNode.h"
#include "tests/runtime/ParticleFixtures.h"

namespace {

// Works on top of the particle scene fixture. Sample movies are written to the writable folder,
// loaded through the download center, and stepped under the scene's clock while started particle
// nodes are counted.
class KPResourceCenterEffectsTest : public particletest::ParticleScene {
protected:
    void SetUp() override {
        ParticleScene::SetUp();
        std::string error;
        ASSERT_TRUE(effects::writeSampleEffects(writablePath(), error)) << error;
        // The search path belongs to a shared singleton, so TearDown empties it again. It has to
        // point at the written samples before a movie is loaded.
        engine::FileUtils::getInstance()->setSearchPaths({writablePath()});
        center = new KPResourceCenter();
    }
    void TearDown() override {
        center->release();
        engine::FileUtils::getInstance()->setSearchPaths({});
        ParticleScene::TearDown();
    }
    // The started particle nodes on the stage after each frame, frame by frame.
    std::vector<int> play(const char* movie, int frames) {
        KPXMovieClipStage* stage = center->loadKpxAniNode(movie, true);
        EXPECT_TRUE(stage);
        if (!stage)
            return {};
        scene()->addChild(stage);
        KPXMovieClipInstance* instance = stage->createMovieClipInstanceByName(effects::kClip);
        instance->setRepeat(-1);
        // Backdating the start by half a clip frame keeps the sampled times away from frame
        // boundaries, where rounding could pick either neighbour.
        instance->setCurrentFrame(0, clock().now() - 0.5 / effects::kFrameRate);
        std::vector<int> started;
        for (int i = 0; i < frames; ++i) {
            stepFrames(1);
            int n = 0;
            for (engine::Node* child : stage->getChildren()) {
                auto* node = dynamic_cast<PPLib::PPNode*>(child);
                // Children that are not particle nodes cast to null and add 0; a started one adds
                // 1.
                n += node && node->isStart();
            }
            // Entry i is taken after step i + 1, so started[10] describes frame 11 and a run of 25
            // fills indices 0 to 24.
            started.push_back(n);
        }
        return started;
    }

    KPResourceCenter* center = nullptr;
};

TEST_F(KPResourceCenterEffectsTest, EmbeddedAndPathEffectsBothPlay) {
    std::vector<int> embedded = play(effects::kEmbeddedMovie, 25);
    EXPECT_EQ(embedded[9], 0) << "frame 10: not yet";
    EXPECT_EQ(embedded[10], 1) << "frame 11: the embedded sparkle runs";
    EXPECT_EQ(embedded[24], 1) << "still dying out after the event";
    std::vector<int> path = play(effects::kPathMovie, 25);
    EXPECT_EQ(path[10], 1) << "the trail named by path runs";
    EXPECT_EQ(path[21], 0) << "slowstop=false: gone at the event's end";
}

}  // namespace
