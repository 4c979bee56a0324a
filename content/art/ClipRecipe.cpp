/*
 * Builds an animation and the sheet of pictures it shows. All clips are read before the first file
 * is added, each with its keys merged over the recipe's. Then every set of values from the
 * selection gets one painted picture per clip, packed on one sheet, and frames that move or tint
 * that picture. Parts, pictures, places and movie clips are matched by index, so their order must
 * stay the same throughout.
 */
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "content/art/PictureDesign.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"
#include "content/art/SheetPacker.h"

namespace art {

namespace {

constexpr int kMaxFrames = 1000;
constexpr int kDefaultFrames = 12;
constexpr int kDefaultFrameRate = 24;

struct ClipPart {
    std::string name;
    int frames = kDefaultFrames;
    std::string motion;
    double amplitude = 4;
    float offsetX = 0, offsetY = 0;  // where the picture stands, from the anchored origin
    Json::Value entry;               // the recipe's picture keys with the clip's own on top
};

ClipPart readPart(const Json::Value& recipe, const Json::Value& clip) {
    checkKeys(clip, {kPictureKeys, {"name", "frames", "motion", "amplitude", "offset"}});
    ClipPart part;
    part.name = requiredText(clip, "name");
    part.frames = intOf(clip, "frames", kDefaultFrames);
    if (part.frames < 1 || part.frames > kMaxFrames)
        throw RecipeError("clip " + part.name + ": bad frame count");
    // The clip's motion wins, then the recipe's, then "bounce"; the amplitude falls back in the
    // same way.
    part.motion = textOf(clip, "motion", textOf(recipe, "motion", "bounce"));
    if (part.motion != "bounce" && part.motion != "pulse" && part.motion != "still")
        throw RecipeError("clip " + part.name + ": unknown motion " + part.motion);
    part.amplitude = numberOf(clip, "amplitude", numberOf(recipe, "amplitude", 4));
    if (clip.isMember("offset")) {
        const Json::Value& offset = clip["offset"];
        if (!offset.isArray() || offset.size() != 2 || !offset[0].isNumeric() || !offset[1].isNumeric())
            throw RecipeError("clip " + part.name + ": \"offset\" is not a pair of numbers");
        part.offsetX = offset[0].asFloat();
        part.offsetY = offset[1].asFloat();
    }
    // Keys such as "rows" come along too; PictureDesign::read looks up just the picture keys and
    // ignores the rest.
    part.entry = recipe;
    // A clip's own size replaces the recipe's footprint, and the other way round.
    if (clip.isMember("size")) {
        // PictureDesign::read tests "footprint" before "size", so an inherited footprint would
        // hide the clip's own size.
        part.entry.removeMember("footprint");
        part.entry.removeMember("tiles");
    }
    if (clip.isMember("footprint"))
        part.entry.removeMember("size");
    // Has to follow the removals, or they would drop keys that the clip sets itself.
    for (const std::string& key : clip.getMemberNames())
        part.entry[key] = clip[key];
    return part;
}

}  // namespace

// A movie clip as the game loads it: "<file>.ani" (version 2, no embedded texture) and "<file>.png".
// Each named clip shows one picture of its own, labelled with {clip}, for its frames; "bounce" lifts
// it and lets it fall once per pass, "pulse" darkens and brightens it, "still" holds it.
void makeClip(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {kPictureKeys,
                       kSelectionKeys,
                       {"kind", "file", "clips", "anchor", "frameRate", "motion", "amplitude"}});
    const std::string file = requiredText(recipe, "file");
    const Json::Value& clips = member(recipe, "clips");
    if (!clips.isArray() || clips.empty())
        throw RecipeError("\"clips\" is not a list of clips");
    float anchorX = 0, anchorY = 0;
    if (recipe.isMember("anchor")) {
        const Json::Value& anchor = recipe["anchor"];
        if (!anchor.isArray() || anchor.size() != 2 || !anchor[0].isNumeric() || !anchor[1].isNumeric())
            throw RecipeError("\"anchor\" is not a pair of numbers");
        anchorX = anchor[0].asFloat();
        anchorY = anchor[1].asFloat();
    }
    const int frameRate = intOf(recipe, "frameRate", kDefaultFrameRate);
    if (frameRate < 1 || frameRate > 120)
        throw RecipeError("bad frame rate");
    std::vector<ClipPart> parts;
    for (const Json::Value& clip : clips)
        parts.push_back(readPart(recipe, clip));

    // A copy, because "clip" is added to the values below. The file name is filled before that, so
    // {clip} in "file" throws unless the row has such a column.
    for (Vars vars : context.expand(recipe)) {
        const std::string base = RecipeContext::fill(file, vars);
        std::vector<Canvas> pictures;
        for (const ClipPart& part : parts) {
            vars["clip"] = part.name;
            pictures.push_back(PictureDesign::read(part.entry, vars, base).paint());
        }
        SheetPacker packer;
        const std::vector<SheetPacker::Place> places = packer.pack(pictures);
        const float sheetW = static_cast<float>(packer.sheetWidth());
        const float sheetH = static_cast<float>(packer.sheetHeight());

        ani::Movie movie;
        movie.version = 2;
        movie.frameRate = frameRate;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const SheetPacker::Place& p = places[i];
            const float w = static_cast<float>(p.width), h = static_cast<float>(p.height);
            ani::Clip clip;
            clip.name = parts[i].name;
            for (int f = 0; f < parts[i].frames; ++f) {
                // Half a sine wave: 0 at the first frame, 1 halfway, then down again. With 12
                // frames, f = 6 gives 1 and the last, f = 11, gives 0.26, so a looping clip does
                // not show the rest position twice in a row.
                const double phase = std::sin(std::numbers::pi * f / parts[i].frames);
                float lift = 0;
                ani::Colour tint = ani::kWhite;
                if (parts[i].motion == "bounce")
                    lift = static_cast<float>(std::lround(parts[i].amplitude * phase));
                if (parts[i].motion == "pulse") {
                    // Goes from 255 down to 195 and back, which stays inside the byte range.
                    const auto v = static_cast<std::uint8_t>(255 - std::lround(60 * phase));
                    tint = {v, v, v, 255};
                }
                // The anchor is a fraction of the picture's size: 0.5 on a picture 80 wide puts
                // its left edge at -40, before the offset in pixels is added.
                const float x = parts[i].offsetX - anchorX * w, y = parts[i].offsetY - anchorY * h + lift;
                clip.frames.push_back({ani::Quad::rect(x, y, w, h, p.x / sheetW, p.y / sheetH,
                                                       (p.x + w) / sheetW, (p.y + h) / sheetH, tint)});
            }
            movie.clips.push_back(std::move(clip));
        }
        // addFile refuses a path used before, so a recipe that yields several sets of values needs
        // a placeholder in "file".
        context.addFile(base + ".ani", ani::writeAni(movie));
        context.addFile(base + ".png", packer.sheet(pictures, places).png());
    }
}

}  // namespace art
