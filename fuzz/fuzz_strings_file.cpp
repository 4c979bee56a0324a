// Strings files are downloaded content: any bytes must parse without a fault, and every text they
// hold must format as the game formats localised texts (a text is never a format of its own: its
// conversions must match the arguments, or the built-in text stands in).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mox::I18nLocal::Table table;
    mox::I18nLocal::parseStrings(std::string_view(reinterpret_cast<const char*>(data), size), table);
    for (const auto& [key, text] : table) {
        (void)formatLocalized(text, "%d coins", {42});
        (void)formatLocalized(text, "%s needs %d", {"Ann", -7});
        (void)formatLocalized(text, "%.1f%%", {12.5});
        (void)formatLocalized(text, "%s", {key});
        if (localizedFormatMatches(text, {})) {
            // A text with no conversion stands as it is.
            if (formatLocalized(text, "fallback", {}).empty() && !text.empty())
                __builtin_trap();
        }
    }
    return 0;
}
