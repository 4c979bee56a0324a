/*
 * Splits argument text and reads single fields as numbers; empty fields are kept so positions
 * hold: "3,,7," gives "3", "", "7", "".
 */
#include "devserver/CommandFields.h"

#include <charconv>

namespace devserver {

std::vector<std::string> commandFields(std::string_view args) {
    std::vector<std::string> fields;
    while (true) {
        const std::size_t comma = args.find(',');
        fields.emplace_back(args.substr(0, comma));
        if (comma == std::string_view::npos)
            return fields;
        args.remove_prefix(comma + 1);
    }
}

std::optional<int> wholeNumber(std::string_view field) {
    int value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // "12x" stops early and an overflowing number sets the error; "-5" passes, "+5" does not.
    if (field.empty() || error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

}  // namespace devserver
