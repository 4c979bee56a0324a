/*
 * Turns recipe files into made files held in memory, then writes the changed ones out. addFolder
 * reads the JSON files and hands each to addRecipes, which looks up a recipe's kind in a table of
 * maker functions; the makers all receive the one shared context. write saves the files that
 * context holds, so recipes have to be added before it is called. The first failure stops the run
 * with a message.
 */
#include "content/art/ArtBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "content/art/RecipeKinds.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ReadFile.h"

namespace art {

namespace {

using Maker = void (*)(const Json::Value&, RecipeContext&);

const std::map<std::string, Maker>& makers() {
    // Built on the first call. A new kind of recipe needs an entry here, or addRecipes refuses it
    // as unknown.
    static const std::map<std::string, Maker> table = {
        {"picture", makePicture}, {"atlas", makeAtlas}, {"clip", makeClip},        {"font", makeFont},
        {"charmap", makeCharMap}, {"sound", makeSound}, {"tilemap", makeTiledMap},
    };
    return table;
}

bool sameBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::error_code ec;
    // A missing file reports an error and counts as different; the size test spares reading a file
    // that cannot match.
    if (std::filesystem::file_size(path, ec) != bytes.size() || ec)
        return false;
    std::vector<std::uint8_t> old;
    return engine::readFile(path.string(), old) && old == bytes;
}

}  // namespace

bool ArtBuilder::addFolder(const std::string& recipesDir, std::string& error) {
    std::vector<std::filesystem::path> sources;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(recipesDir, ec)) {
        if (entry.path().extension() == ".json")
            sources.push_back(entry.path());
    }
    if (ec) {
        error = "cannot read " + recipesDir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified; sorting makes the order of the recipes, and which error
    // comes first, repeatable.
    std::sort(sources.begin(), sources.end());
    for (const std::filesystem::path& source : sources) {
        Json::Value root;
        if (!engine::readJsonFile(source.string(), root, &error) ||
            !addRecipes(root, source.filename().string(), error))
            return false;
    }
    return true;
}

bool ArtBuilder::addRecipes(const Json::Value& root, const std::string& source, std::string& error) {
    if (!root.isObject() || !root["recipes"].isArray()) {
        error = source + ": no \"recipes\" list";
        return false;
    }
    int index = 0;
    for (const Json::Value& recipe : root["recipes"]) {
        // Recipes are counted from 0, so the second in the list is reported as recipe 1.
        const std::string where = source + ", recipe " + std::to_string(index++);
        try {
            const std::string kind = requiredText(recipe, "kind");
            auto maker = makers().find(kind);
            if (maker == makers().end())
                throw RecipeError("unknown kind " + kind);
            maker->second(recipe, context_);
        } catch (const RecipeError& e) {
            error = where + " (" + recipe.get("file", "").asString() + "): " + e.what();
            return false;
        } catch (const std::exception& e) {  // a number in a table text that does not parse, say
            error = where + ": " + e.what();
            return false;
        }
    }
    return true;
}

bool ArtBuilder::write(const std::string& dir, std::string& error, int* written) const {
    int count = 0;
    for (const auto& [name, bytes] : files()) {
        const std::filesystem::path path = std::filesystem::path(dir) / name;
        if (sameBytes(path, bytes))
            continue;
        std::error_code ec;
        // The error code is not looked at: without the folder the stream fails to open, and the
        // check after the write reports it.
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
        ++count;
    }
    // Set only on success; a failed write leaves the caller's number alone.
    if (written)
        *written = count;
    return true;
}

}  // namespace art
