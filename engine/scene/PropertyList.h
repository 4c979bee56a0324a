#pragma once

#include <string>

namespace engine {

class Dictionary;
class Ref;

// Reads XML property lists into engine objects: dict -> Dictionary (key order kept), array -> Array,
// and every scalar -> String with its text (integers and reals as written, <true/> "true",
// <false/> "false"). Malformed XML, unknown elements, a dict key without a value and nesting deeper
// than kMaxDepth are refused (null, with a reason in *error).
class PropertyList {
public:
    static constexpr int kMaxDepth = 64;

    // The root object (auto-released) or null.
    static Ref* parse(const std::string& xml, std::string* error = nullptr);
    // The root dictionary of a file (auto-released) or null when missing, malformed or not a dict.
    static Dictionary* dictionaryWithContentsOfFile(const std::string& path, std::string* error = nullptr);
    static Dictionary* dictionaryWithContents(const std::string& xml, std::string* error = nullptr);
    // "true"/"yes"/a non-zero number count as true.
    static bool boolValue(const Ref* value);
};

}  // namespace engine
