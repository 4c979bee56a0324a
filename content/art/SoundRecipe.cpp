#include <cmath>
#include <string>

#include "content/art/ArtColour.h"
#include "content/art/RecipeContext.h"
#include "content/art/RecipeKinds.h"
#include "content/art/ToneWriter.h"

namespace art {

namespace {

constexpr double kMaxSeconds = 30;
constexpr double kLowest = 220;  // Hz, of the tones picked by name
constexpr int kPitches = 24;     // semitones above it

}  // namespace

// Tones under the names the game plays: "files" lists names (or {"file", "seconds", "frequency"}
// objects) under "folder"; a tone without a frequency gets one picked by its name.
void makeSound(const Json::Value& recipe, RecipeContext& context) {
    checkKeys(recipe, {{"kind", "folder", "seconds", "files"}});
    const std::string folder = textOf(recipe, "folder", "sounds");
    const double seconds = numberOf(recipe, "seconds", 0.25);
    const Json::Value& files = member(recipe, "files");
    if (!files.isArray() || files.empty())
        throw RecipeError("\"files\" is not a list of names");
    for (const Json::Value& entry : files) {
        const Json::Value options = entry.isString() ? Json::Value(Json::objectValue) : entry;
        checkKeys(options, {{"file", "seconds", "frequency"}});
        const std::string name = entry.isString() ? entry.asString() : requiredText(entry, "file");
        const double length = numberOf(options, "seconds", seconds);
        const double pitch = kLowest * std::pow(2.0, static_cast<double>(stableHash(name) % kPitches) / 12);
        const double frequency = numberOf(options, "frequency", pitch);
        if (length <= 0 || length > kMaxSeconds || frequency < 20 || frequency > 20000)
            throw RecipeError(name + ": bad length or frequency");
        std::vector<std::uint8_t> bytes = ToneWriter::forFile(name, frequency, length);
        if (bytes.empty())
            throw RecipeError(name + ": only .wav and .mp3 tones are made");
        context.addFile(folder.empty() ? name : folder + "/" + name, std::move(bytes));
    }
}

}  // namespace art
