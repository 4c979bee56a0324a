/*
 * Turns a recipe into an isometric TMX map and the tileset picture it refers to. The tiles are
 * painted first and numbered in list order; a grid of those numbers is then filled, overpainted
 * region by region and written out as CSV. Rectangles come from the recipe itself or from a text
 * in a table row. Both files are added to the context last, so a bad tile or region throws before
 * either is kept.
 */
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "content/art/PictureDesign.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"

namespace art {

namespace {

constexpr int kMaxSide = 1024;

struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};

// Neighbouring separators give an empty part between them, but a trailing one adds nothing: "a;;b"
// gives three parts, "a;" one, and an empty text none.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

// Rectangles from a table text of "x:y:w:h" entries joined by ";", read as the game reads its road
// list (an entry of fewer than four parts is skipped).
std::vector<Area> areasFromTable(const Json::Value& from, RecipeContext& context) {
    checkKeys(from, {{"table", "row", "key"}});
    const std::string table = requiredText(from, "table");
    const std::string key = requiredText(from, "key");
    // Without a "row" key the row with gid 1 is read; context.row throws when the table lacks it.
    const Json::Value& row = context.row(table, intOf(from, "row", 1));
    if (!row[key].isString())
        throw RecipeError(table + " has no text " + key);
    std::vector<Area> areas;
    for (const std::string& entry : split(row[key].asString(), ';')) {
        const std::vector<std::string> parts = split(entry, ':');
        // Parts after the fourth are ignored, so "1:2:3:4:5" reads as "1:2:3:4".
        if (parts.size() < 4)
            continue;
        areas.push_back({std::stoi(parts[0]), std::stoi(parts[1]), std::stoi(parts[2]), std::stoi(parts[3])});
    }
    return areas;
}

// Both sources may be given: "rects" come first, then those of "rectsFrom". With neither, the
// region paints nothing.
std::vector<Area> areasOf(const Json::Value& region, RecipeContext& context) {
    std::vector<Area> areas;
    if (region.isMember("rects")) {
        for (const Json::Value& r : region["rects"]) {
            if (!r.isArray() || r.size() != 4 || !r[0].isInt() || !r[1].isInt() || !r[2].isInt() ||
                !r[3].isInt())
                throw RecipeError("a rect is not [x, y, w, h]");
            areas.push_back({r[0].asInt(), r[1].asInt(), r[2].asInt(), r[3].asInt()});
        }
    }
    if (region.isMember("rectsFrom")) {
        for (const Area& area : areasFromTable(region["rectsFrom"], context))
            areas.push_back(area);
    }
    return areas;
}

}  // namespace

// An isometric tiled map (TMX, one tile layer in CSV) with its tileset picture next to it. The ground
// starts as "fill"; each region then paints its tile over its rectangles, in order, with "checker"
// taking every other tile.
void makeTiledMap(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "file", "size", "layer", "tileset", "tiles", "fill", "regions"}});
    const std::string file = requiredText(recipe, "file");
    const auto [width, height] = pairOf(recipe, "size");
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide)
        throw RecipeError("bad map size");
    const std::string layer = requiredText(recipe, "layer");
    const std::string tileset = requiredText(recipe, "tileset");
    const Json::Value& tiles = member(recipe, "tiles");
    if (!tiles.isArray() || tiles.empty())
        throw RecipeError("\"tiles\" is not a list of tiles");

    std::map<std::string, int> gids;
    std::vector<Canvas> pictures;
    for (const Json::Value& tile : tiles) {
        checkKeys(tile, {kPictureKeys, {"name"}});
        const std::string name = requiredText(tile, "name");
        // Work on a copy, so that the tile's size can be forced to the map's, replacing one given
        // in the entry, and a diamond used when no shape is named.
        Json::Value look = tile;
        look["size"] = Json::Value(Json::arrayValue);
        look["size"].append(RecipeContext::kTileWidth);
        look["size"].append(RecipeContext::kTileHeight);
        if (!look.isMember("shape"))
            look["shape"] = "diamond";
        pictures.push_back(PictureDesign::read(look, {}, name).paint());
        // The picture is already in the list, so its size is the gid: the first tile gets 1,
        // matching firstgid below. In TMX, 0 means an empty cell.
        if (!gids.emplace(name, static_cast<int>(pictures.size())).second)
            throw RecipeError("tile " + name + " named twice");
    }
    auto gidOf = [&gids](const std::string& name) {
        auto found = gids.find(name);
        if (found == gids.end())
            throw RecipeError("no tile named " + name);
        return found->second;
    };

    std::vector<int> ground(static_cast<std::size_t>(width) * height, gidOf(requiredText(recipe, "fill")));
    for (const Json::Value& region : recipe["regions"]) {
        checkKeys(region, {{"tile", "checker", "rects", "rectsFrom"}});
        const int gid = gidOf(requiredText(region, "tile"));
        const int checker = region.isMember("checker") ? gidOf(requiredText(region, "checker")) : gid;
        for (const Area& area : areasOf(region, context)) {
            // Clipping to the map lets a rectangle hang over an edge: x = -2 with w = 5 paints
            // columns 0 to 2. A zero or negative size paints nothing.
            for (int row = std::max(0, area.y); row < std::min(height, area.y + area.h); ++row) {
                // Parity is taken from map coordinates, not the rectangle's corner, so checkered
                // rectangles that touch continue one pattern. Column 0, row 0 gets "tile"; column
                // 1, row 0 gets "checker".
                for (int col = std::max(0, area.x); col < std::min(width, area.x + area.w); ++col)
                    ground[static_cast<std::size_t>(row) * width + col] = (col + row) % 2 ? checker : gid;
            }
        }
    }

    // One row of slots in gid order: gid 3 starts at x = 256, where a TMX reader looks for local
    // tile 2.
    Canvas sheet(RecipeContext::kTileWidth * static_cast<int>(pictures.size()), RecipeContext::kTileHeight);
    for (std::size_t i = 0; i < pictures.size(); ++i)
        sheet.paste(pictures[i], RecipeContext::kTileWidth * static_cast<int>(i), 0);

    const std::string tw = std::to_string(RecipeContext::kTileWidth);
    const std::string th = std::to_string(RecipeContext::kTileHeight);
    std::string tmx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    tmx += "<map version=\"1.0\" orientation=\"isometric\" renderorder=\"right-down\" width=\"" +
           std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" tilewidth=\"" + tw +
           "\" tileheight=\"" + th + "\">\n";
    tmx += " <tileset firstgid=\"1\" name=\"" + xmlEscape(layer) + "\" tilewidth=\"" + tw +
           "\" tileheight=\"" + th + "\">\n";
    tmx += "  <image source=\"" + xmlEscape(tileset) + "\" width=\"" + std::to_string(sheet.width()) +
           "\" height=\"" + th + "\"/>\n";
    // The map iterates by name rather than by gid, which is harmless because each element carries
    // its own id, counted from 0 within the tileset.
    for (const auto& [name, gid] : gids) {
        tmx += "  <tile id=\"" + std::to_string(gid - 1) + "\"><properties><property name=\"name\" value=\"" +
               xmlEscape(name) + "\"/></properties></tile>\n";
    }
    tmx += " </tileset>\n";
    tmx += " <layer name=\"" + xmlEscape(layer) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\">\n  <data encoding=\"csv\">\n";
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            tmx += std::to_string(ground[static_cast<std::size_t>(row) * width + col]);
            // A comma follows every cell but the last of the whole map, including those at row
            // ends.
            if (row + 1 < height || col + 1 < width)
                tmx += ',';
        }
        tmx += '\n';
    }
    tmx += "  </data>\n </layer>\n</map>\n";

    context.addFile(file, tmx);
    // The image source is relative to the map file, so the picture goes into the map's folder:
    // "maps/a.tmx" with "t.png" gives "maps/t.png".
    const std::filesystem::path folder = std::filesystem::path(file).parent_path();
    context.addFile((folder / tileset).string(), sheet.png());
}

}  // namespace art
