/*
 * Paints one picture for each set of values the selection yields; the filled file name picks the
 * encoding and seeds "auto" colours where there is no id.
 */
#include "content/art/PictureDesign.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"

namespace art {

void makePicture(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {kPictureKeys, kSelectionKeys, {"kind", "file"}});
    const std::string file = requiredText(recipe, "file");
    for (const Vars& vars : context.expand(recipe)) {
        const std::string path = RecipeContext::fill(file, vars);
        context.addFile(path, PictureDesign::read(recipe, vars, path).paint().encodedFor(path));
    }
}

}  // namespace art
