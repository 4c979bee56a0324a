/*
 * Parses JSON from memory or from a file and turns both ways the library can fail, a false return
 * and an exception, into false with a message. readJsonFile reads the text and hands it to
 * parseJson; the caller's error string is written only on failure.
 */
#include "engine/core/JsonReader.h"

#include <json/reader.h>

#include <memory>

#include "engine/core/ReadFile.h"

namespace engine {

bool parseJson(std::string_view text, Json::Value& value, std::string* error) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string why;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &value, &why);
    } catch (const Json::Exception& refused) {
        // parsed is still false here, so an exception ends like an ordinary parse error.
        why = refused.what();
    }
    if (!parsed && error)
        *error = why;
    return parsed;
}

bool readJsonFile(const std::string& path, Json::Value& value, std::string* error) {
    std::string text, why;
    if (!readFile(path, text, &why)) {
        if (error)
            *error = "cannot read " + why;
        return false;
    }
    if (!parseJson(text, value, &why)) {
        // The path goes in front because the parser's message knows only the text.
        if (error)
            *error = path + ": " + why;
        return false;
    }
    return true;
}

}  // namespace engine
