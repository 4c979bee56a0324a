// TMX maps come with the downloaded content: any bytes must be refused with a reason or read into a
// map whose layers fill their size exactly (CSV, XML tiles, base64 raw, zlib or gzip), and a map that
// reads must build its nodes without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/TMXMapInfo.h"
#include "engine/scene/TMXTiledMap.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::TMXMapInfo info;
    std::string error;
    if (!info.parse(xml, &error)) {
        if (error.empty())
            __builtin_trap();  // a refusal always says why
        return 0;
    }
    for (const engine::TMXLayerInfo& layer : info.getLayers()) {
        if (layer.gids.size() !=
            static_cast<std::size_t>(layer.width) * static_cast<std::size_t>(layer.height))
            __builtin_trap();
        for (std::uint32_t gid : layer.gids) {
            if (const engine::TMXTilesetInfo* tileset = info.tilesetForGid(gid))
                (void)tileset->rectForGid(gid);
        }
    }
    {
        // The same text as a map node, with its layers (their tileset images are not there).
        engine::RefPtr<engine::TMXTiledMap> map(engine::TMXTiledMap::createWithXML(xml, ""));
        if (!map)
            __builtin_trap();  // it read once
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
