/*
 * Splits an event text at spaces, takes file and emitter from the first word and lets the
 * remaining words overwrite the defaults of the result. Unknown keys, words without "=" and
 * unreadable numbers are passed over, so only a missing file name makes the parse fail.
 */
#include "runtime/PyroKPXEventData.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

namespace {

// Every run of spaces is one space; the words are what lies between.
std::vector<std::string> words(const std::string& text) {
    // Starts with one empty word, so front() is valid even for an empty text. A leading space
    // leaves that word empty, and parse then finds no file.
    std::vector<std::string> out(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != ' ') {
            out.back() += text[i];
        } else if (i + 1 < text.size() && text[i + 1] != ' ') {
            out.emplace_back();
        }
    }
    return out;
}

template <typename T>
void numberInto(const std::string& value, T& out) {
    T parsed{};
    auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), parsed);
    // The whole value must be a number: "2x" or an empty value leaves out as it was.
    if (ec != std::errc() || ptr != value.data() + value.size() || value.empty())
        return;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(parsed))
            return;
    }
    out = parsed;
}

}  // namespace

std::optional<PyroKPXEventData> PyroKPXEventData::parse(const std::string& text) {
    std::vector<std::string> list = words(text);
    PyroKPXEventData data;
    data.firstWord = list.front();
    const std::size_t at = data.firstWord.find('@');
    data.file = data.firstWord.substr(0, at);
    if (at != std::string::npos) {
        // Text after a second "@" is dropped: "a@b@c" gives file "a" and emitter "b".
        const std::size_t next = data.firstWord.find('@', at + 1);
        data.emitter =
            data.firstWord.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
    }
    if (data.file.empty())
        return std::nullopt;
    for (std::size_t i = 1; i < list.size(); ++i) {
        std::string word = list[i];
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t eq = word.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = word.substr(0, eq), value = word.substr(eq + 1);
        if (key == "slowstop") {
            // Anything but "false" turns it on, even an empty value.
            data.slowstop = value != "false";
        } else if (key == "scale") {
            numberInto(value, data.scale);
        } else if (key == "rotation") {
            numberInto(value, data.rotation);
        } else if (key == "emanate") {
            data.emanate = value != "false";
        } else if (key == "zorder") {
            numberInto(value, data.zorder);
        } else if (key == "maxlife") {
            data.maxlifeStage = value == "stage";
        }
    }
    return data;
}
