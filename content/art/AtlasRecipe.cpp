/*
 * Turns one atlas recipe into a packed PNG sheet and the property list that locates each picture
 * in it. The frames are expanded over their variables and painted first, then packed together, and
 * the places found are used twice: as text in the list and to compose the sheet. Names, pictures
 * and places are matched by index, so their order must stay the same throughout.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "content/art/PictureDesign.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"
#include "content/art/SheetPacker.h"

namespace art {

namespace {

// "{w,h}" and "{{x,y},{w,h}}", appended piece by piece (GCC 12 at -O3 warns falsely on "{" + text).
std::string size(int w, int h) {
    std::string out = "{";
    out += std::to_string(w);
    out += ',';
    out += std::to_string(h);
    out += '}';
    return out;
}

std::string rect(const SheetPacker::Place& p) {
    std::string out = "{";
    // The pair helper serves the corner as well as the size: a place at 3,5 measuring 20 x 10
    // becomes {{3,5},{20,10}}.
    out += size(p.x, p.y);
    out += ',';
    out += size(p.width, p.height);
    out += '}';
    return out;
}

// The value is inserted as it stands: it has to be finished markup, with any free text already
// passed through xmlEscape.
void entry(std::string& out, const std::string& indent, const std::string& key, const std::string& value) {
    out += indent + "<key>" + key + "</key>\n" + indent + value + "\n";
}

}  // namespace

// A sprite-frame atlas in property-list format 2 (frame, offset, rotated, source size per frame), the
// sheet named in its metadata and lying next to it.
void makeAtlas(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "file", "frames"}});
    const std::string base = requiredText(recipe, "file");
    const Json::Value& frames = member(recipe, "frames");
    if (!frames.isArray() || frames.empty())
        throw RecipeError("\"frames\" is not a list of frames");
    std::vector<std::string> names;
    std::vector<Canvas> pictures;
    for (const Json::Value& frame : frames) {
        checkKeys(frame, {kPictureKeys, kSelectionKeys, {"name"}});
        const std::string name = requiredText(frame, "name");
        for (const Vars& vars : context.expand(frame)) {
            names.push_back(RecipeContext::fill(name, vars));
            // Uses the name just pushed, so the order of these two lines matters.
            pictures.push_back(PictureDesign::read(frame, vars, base + "/" + names.back()).paint());
        }
    }
    SheetPacker packer;
    const std::vector<SheetPacker::Place> places = packer.pack(pictures);
    // The list and the sheet lie in one folder, so only the last part of the path is named:
    // ui/icons gives icons.png.
    const std::string sheetName = std::filesystem::path(base).filename().string() + ".png";

    std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  <dict>\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        const SheetPacker::Place& p = places[i];
        plist += "    <key>" + xmlEscape(names[i]) + "</key>\n    <dict>\n";
        entry(plist, "      ", "frame", "<string>" + rect(p) + "</string>");
        // The list declares each picture whole and upright: no offset, no rotation, and a source
        // rectangle from 0,0 over the full size.
        entry(plist, "      ", "offset", "<string>{0,0}</string>");
        entry(plist, "      ", "rotated", "<false/>");
        entry(plist, "      ", "sourceColorRect", "<string>" + rect({0, 0, p.width, p.height}) + "</string>");
        entry(plist, "      ", "sourceSize", "<string>" + size(p.width, p.height) + "</string>");
        plist += "    </dict>\n";
    }
    plist += "  </dict>\n  <key>metadata</key>\n  <dict>\n";
    entry(plist, "    ", "format", "<integer>2</integer>");
    entry(plist, "    ", "realTextureFileName", "<string>" + xmlEscape(sheetName) + "</string>");
    entry(plist, "    ", "size", "<string>" + size(packer.sheetWidth(), packer.sheetHeight()) + "</string>");
    entry(plist, "    ", "textureFileName", "<string>" + xmlEscape(sheetName) + "</string>");
    plist += "  </dict>\n</dict>\n</plist>\n";

    // A frame that throws does so before this point, so it adds neither file.
    context.addFile(base + ".plist", plist);
    context.addFile(base + ".png", packer.sheet(pictures, places).png());
}

}  // namespace art
