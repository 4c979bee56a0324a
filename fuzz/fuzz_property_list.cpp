// Property lists come from the content server (the server list) and with the art (sprite-frame
// atlases): any bytes must be refused with a reason or read without a fault, and an atlas must load
// over a sheet without a frame off it.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Reads every value the way the game does (texts, booleans, numbers).
void walk(const engine::Ref* value) {
    if (const auto* dict = dynamic_cast<const engine::Dictionary*>(value)) {
        for (const auto& [key, member] : *dict)
            walk(member);
    } else if (const auto* array = dynamic_cast<const engine::Array*>(value)) {
        for (const engine::Ref* element : *array)
            walk(element);
    } else {
        (void)engine::PropertyList::boolValue(value);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static engine::Texture2D* sheet = [] {
        engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image(256, 128));
        texture->retain();
        return texture;
    }();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    engine::Ref* root = engine::PropertyList::parse(xml, &error);
    if (!root && error.empty())
        __builtin_trap();  // a refusal always says why
    walk(root);

    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::getInstance();
    frames.addSpriteFramesWithContents(xml, sheet);
    frames.removeSpriteFrames();
    engine::AutoreleasePool::current().drain();
    return 0;
}
