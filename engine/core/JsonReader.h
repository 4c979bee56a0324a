#pragma once

#include <json/value.h>

#include <string>
#include <string_view>

namespace engine {

// Reads a JSON text (comments allowed, not kept). False, with the reader's message in *error, for
// text that is not JSON, including text nested deeper than the reader goes: the JSON library throws
// for that rather than reporting it, and every reader of outside JSON goes through here.
bool parseJson(std::string_view text, Json::Value& value, std::string* error = nullptr);
// A JSON file read whole through readFile; false with the reason (the file's or the text's).
bool readJsonFile(const std::string& path, Json::Value& value, std::string* error = nullptr);

}  // namespace engine
