#pragma once

#include <json/value.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "content/art/RecipeContext.h"

namespace art {

// Makes the served art from recipe files: every "*.json" of a folder holds {"recipes": [...]}, each
// recipe a "kind" and its keys (content/README.md). Ids are read from the tables folder, so a recipe
// over a table's rows draws a new row's files as soon as the row exists.
class ArtBuilder {
public:
    explicit ArtBuilder(std::string tablesDir) : context_(std::move(tablesDir)) {}

    // Every recipe file of the folder, in name order; false with a message naming file and recipe.
    bool addFolder(const std::string& recipesDir, std::string& error);
    // One recipe file's content; source names it in messages.
    bool addRecipes(const Json::Value& root, const std::string& source, std::string& error);

    // The made files: path under the served folder -> bytes.
    const std::map<std::string, std::vector<std::uint8_t>>& files() const { return context_.files(); }

    // Writes every made file under dir, leaving files whose bytes are already the same untouched;
    // false with a message. written counts the files written.
    bool write(const std::string& dir, std::string& error, int* written = nullptr) const;

private:
    RecipeContext context_;
};

}  // namespace art
