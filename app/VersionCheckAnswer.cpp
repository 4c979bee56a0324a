/*
 * Turns the body of a version check reply into a VersionCheckAnswer, replacing members that are
 * missing or of the wrong type with defaults, so one bad member doesn't discard the rest.
 */
#include "app/VersionCheckAnswer.h"

#include <json/json.h>

#include <memory>

namespace {

// The member as an int when it is a whole number within range.
bool readInt(const Json::Value& object, const char* key, int& out) {
    const Json::Value& value = object[key];
    // A missing key reads as null and fails here too, leaving out as it was; 2.5, "1" and
    // 3000000000 also fail.
    if (!value.isInt())
        return false;
    out = value.asInt();
    return true;
}

std::string readText(const Json::Value& object, const char* key) {
    const Json::Value& value = object[key];
    return value.isString() ? value.asString() : std::string();
}

}  // namespace

VersionCheckAnswer VersionCheckAnswer::parse(std::string_view body) {
    VersionCheckAnswer answer;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    // On failure the reader's message is left in error and isObject stays false, with the other
    // fields at their defaults.
    if (!reader->parse(body.data(), body.data() + body.size(), &root, &answer.error))
        return answer;
    if (!root.isObject()) {
        answer.error = "not an object";
        return answer;
    }
    answer.isObject = true;
    if (!readInt(root, "result", answer.result))
        answer.result = -1;
    answer.hasConfigVersion = readInt(root, "gameConfigVersion", answer.gameConfigVersion);
    answer.serverUrl = readText(root, "serverUrl");
    answer.downloadUrl = readText(root, "downloadUrl");
    answer.remainMessage = readText(root, "remainMessage");
    return answer;
}
