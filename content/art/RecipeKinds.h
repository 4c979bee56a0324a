#pragma once

#include <json/value.h>

namespace art {

class RecipeContext;

// One maker per recipe "kind"; each adds its files to the context and throws RecipeError for a recipe
// it cannot make. content/README.md documents the keys of each.
void makePicture(const Json::Value& recipe, RecipeContext& context);   // "picture"
void makeAtlas(const Json::Value& recipe, RecipeContext& context);     // "atlas": .plist + .png
void makeClip(const Json::Value& recipe, RecipeContext& context);      // "clip": .ani + .png
void makeFont(const Json::Value& recipe, RecipeContext& context);      // "font": .fnt + page .png
void makeCharMap(const Json::Value& recipe, RecipeContext& context);   // "charmap": one row of glyphs
void makeSound(const Json::Value& recipe, RecipeContext& context);     // "sound": .wav / .mp3 tones
void makeTiledMap(const Json::Value& recipe, RecipeContext& context);  // "tilemap": .tmx + tileset

}  // namespace art
