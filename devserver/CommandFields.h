#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace devserver {

// The fields of a command's argument text, split at every ","; one empty field for an empty text.
std::vector<std::string> commandFields(std::string_view args);
// A field that is a whole decimal number and nothing else; nothing otherwise.
std::optional<int> wholeNumber(std::string_view field);

}  // namespace devserver
