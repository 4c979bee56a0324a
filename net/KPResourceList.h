#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The content server's per-language resource list: one "name digest" entry per line, "#" comments,
// and the index lines "downasyoucan i j ..." and "needFile i j ..." that pick entries read above them.
// Lines are read as a C reader with a 1024-byte buffer reads them, so a longer line arrives in pieces.
struct KPResourceList {
    // Remote digest by relative name; the first entry of a name counts.
    std::map<std::string, std::string> digests;
    // Names of the "downasyoucan" and "needFile" lines, in line order.
    std::vector<std::string> asYouCan;
    std::vector<std::string> need;

    static KPResourceList parse(std::string_view text);
    // Nullopt when the file cannot be read.
    static std::optional<KPResourceList> parseFile(const std::string& path);
};

// A name the cache may hold: relative, no ".." segment, no control characters (it goes into a request
// line and under the save folder, and must stay in both).
bool isSafeResourceName(std::string_view name);
