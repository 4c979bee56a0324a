/*
 * Turns the text of a resource list into digests by name and two lists of picked names. parse
 * walks the text piece by piece, splits each piece at spaces and takes it as a tag line or an
 * entry by how it begins. Entries are numbered from 0 in reading order, so a tag line can pick
 * only what stands above it. A name that isSafeResourceName refuses stays out of the result but
 * still uses up its number.
 */
#include "net/KPResourceList.h"

#include <charconv>
#include <cstring>

#include "engine/core/ReadFile.h"

namespace {

// The longest piece one read of the list returns (a 1024-byte buffer with its terminating zero).
constexpr std::size_t kLinePiece = 1023;
constexpr std::string_view kAsYouCanTag = "downasyoucan";
constexpr std::string_view kNeedTag = "needFile";

// Runs of spaces give no empty tokens, and a newline stays on the last one: "a  b\n" gives "a" and
// "b\n". The views point into the text behind line, which must outlive them.
std::vector<std::string_view> tokens(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    while (at < line.size()) {
        std::size_t end = line.find(' ', at);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > at)
            out.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// Appends the names of the indices after the tag; indices not below the entry count are ignored.
void pickEntries(const std::vector<std::string_view>& parts, const std::vector<std::string>& entries,
                 std::vector<std::string>& into) {
    for (std::size_t i = 1; i < parts.size(); ++i) {
        std::size_t index = 0;
        auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), index);
        // from_chars stops at the first character that is not a digit, so "2\n" still gives 2. A
        // token without leading digits, or with a number too large for size_t, is skipped.
        if (error != std::errc() || end == parts[i].data())
            continue;
        if (index < entries.size() && !entries[index].empty())
            into.push_back(entries[index]);
    }
}

}  // namespace

bool isSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/')
        return false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\')
            return false;
    }
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find('/', at);
        if (end == std::string_view::npos)
            end = name.size();
        // Whole segments are compared, so "a/../b" is refused while "a..b" passes.
        if (name.substr(at, end - at) == "..")
            return false;
        at = end + 1;
    }
    return true;
}

KPResourceList KPResourceList::parse(std::string_view text) {
    KPResourceList list;
    // Every entry line takes an index, duplicates and refused names included (kept empty).
    std::vector<std::string> entries;
    std::size_t at = 0;
    while (at < text.size()) {
        // A line of 1500 bytes arrives as pieces of 1023 and 477, each handled as a line of its
        // own.
        std::size_t take = std::min(kLinePiece, text.size() - at);
        std::size_t newline = text.substr(at, take).find('\n');
        if (newline != std::string_view::npos)
            take = newline + 1;
        std::string_view line = text.substr(at, take);
        at += take;
        // The reader sees the piece as C text: it ends at a zero byte.
        line = line.substr(0, std::min(line.size(), line.find('\0')));
        if (line.empty() || line.front() == '#')
            continue;
        std::vector<std::string_view> parts = tokens(line);
        if (line.starts_with(kAsYouCanTag)) {
            pickEntries(parts, entries, list.asYouCan);
        } else if (line.starts_with(kNeedTag)) {
            pickEntries(parts, entries, list.need);
        } else if (parts.size() >= 2) {
            std::string_view name = parts[0];
            std::string_view digest = parts[1];
            if (digest.ends_with('\n'))
                digest.remove_suffix(1);
            if (!isSafeResourceName(name)) {
                entries.emplace_back();
                continue;
            }
            entries.emplace_back(name);
            // emplace leaves a key that is already there alone, which keeps the first digest of a
            // repeated name.
            list.digests.emplace(std::string(name), std::string(digest));
        }
    }
    return list;
}

std::optional<KPResourceList> KPResourceList::parseFile(const std::string& path) {
    std::string text;
    if (!engine::readFile(path, text))
        return std::nullopt;
    return parse(text);
}
