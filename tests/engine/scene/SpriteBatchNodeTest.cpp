/*
 * Puts one table of child nodes through addChild on a batch built over one texture. The flag in
 * each row then decides the parent link, the log line and, for sprites, the batch pointer.
 */
#include "engine/scene/SpriteBatchNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "tests/support/HeadlessRuntime.h"

namespace engine {
namespace {

class SpriteBatchNodeTest : public test::HeadlessRuntime {};

// The batch draws only sprites of its own texture: anything else would be dropped when it draws,
// so it is refused where it is added, with a line that names it.
TEST_F(SpriteBatchNodeTest, AChildTheBatchCannotDrawIsRefusedWithALog) {
    // Both textures are made from images of equal size, so a refusal has to rest on which texture
    // object is used.
    Texture2D* sheet = Texture2D::createWithImage(Image(16, 16));
    Texture2D* other = Texture2D::createWithImage(Image(16, 16));
    struct Case {
        const char* what;
        // Called inside the loop, so each row gets a fresh node without a parent.
        std::function<Node*()> make;
        bool added;
    };
    const Case cases[] = {
        {"a sprite of the sheet", [&] { return Sprite::createWithTexture(sheet); }, true},
        {"with a child of the sheet",
         [&] {
             Sprite* sprite = Sprite::createWithTexture(sheet);
             sprite->addChild(Sprite::createWithTexture(sheet));
             return sprite;
         },
         true},
        {"a sprite of another texture", [&] { return Sprite::createWithTexture(other); }, false},
        {"a sprite without a texture", [] { return Sprite::create(); }, false},
        {"a node", [] { return Node::create(); }, false},
        {"with a child of another texture",
         [&] {
             // The outer sprite matches the batch and only its child does not, so the check has to
             // go down the subtree.
             Sprite* sprite = Sprite::createWithTexture(sheet);
             sprite->addChild(Sprite::createWithTexture(other));
             return sprite;
         },
         false},
    };
    for (const Case& c : cases) {
        SpriteBatchNode* batch = SpriteBatchNode::createWithTexture(sheet);
        // One capture per row keeps an earlier refusal from satisfying a later row.
        LogCapture log;
        Node* child = c.make();
        batch->addChild(child, 0, 7);
        EXPECT_EQ(child->getParent() == batch, c.added) << c.what;
        EXPECT_EQ(log.contains("sprite batch"), !c.added) << c.what;
        // A plain node gives null here and has no batch pointer to compare.
        if (auto* sprite = dynamic_cast<Sprite*>(child)) {
            EXPECT_EQ(sprite->getBatchNode() == batch, c.added) << c.what;
        }
    }
}

}  // namespace
}  // namespace engine
