/*
 * Formats typed arguments into a text after checking that the text asks for exactly those
 * arguments. Parsing turns the text into a list of conversions with their positions, matching
 * compares that list with the argument kinds, and applying copies the plain stretches and formats
 * the conversions between them. The localised text is tried first and the fallback second, so
 * printf receives just the short conversion strings rebuilt here, not a whole text.
 */
#include "platform/LocalizedFormat.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/I18nLocal.h"

namespace {

constexpr std::size_t kMaxDigits = 2;  // width and precision: at most 99, so output stays small

// One conversion of a format text, rebuilt in a form that printf is safe to take.
struct Conversion {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string printfConversion;  // "%" flags width precision, plus the length our argument type needs
    FormatArg::Kind kind = FormatArg::Kind::Integer;
    bool literalPercent = false;
};

// Returns the index after the digits. It sets tooLong but does not clear it, so one flag covers
// both width and precision.
std::size_t skipDigits(std::string_view text, std::size_t i, bool& tooLong) {
    std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    if (i - start > kMaxDigits)
        tooLong = true;
    return i;
}

// Parses every conversion of the text; nullopt when one of them is not accepted.
std::optional<std::vector<Conversion>> parseConversions(std::string_view text) {
    std::vector<Conversion> conversions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%')
            continue;
        Conversion c;
        c.begin = i;
        std::size_t j = i + 1;
        if (j < text.size() && text[j] == '%') {
            c.end = j + 1;
            c.literalPercent = true;
            conversions.push_back(c);
            // Stops on the second percent sign, which the loop then steps over; otherwise that
            // sign would start a conversion of its own.
            i = j;
            continue;
        }
        // A space is a flag, so "50% done" contains the integer conversion "% d" and fails to
        // match an empty argument list. A plain percent sign has to be written "%%".
        while (j < text.size() && std::string_view("-+ #0").find(text[j]) != std::string_view::npos)
            ++j;
        bool tooLong = false;
        j = skipDigits(text, j, tooLong);
        // A point without digits is accepted; printf takes it as precision 0.
        if (j < text.size() && text[j] == '.')
            j = skipDigits(text, j + 1, tooLong);
        if (tooLong)
            return std::nullopt;
        // Taken before the length modifiers are skipped, which drops them: "%hd" and "%ld" both
        // become "%lld", the size in which FormatArg holds integers. "%02i" becomes "%02lli".
        std::string head(text.substr(i, j - i));
        while (j < text.size() && std::string_view("hljztL").find(text[j]) != std::string_view::npos)
            ++j;
        if (j >= text.size())
            return std::nullopt;
        char conv = text[j];
        if (std::string_view("diuxXo").find(conv) != std::string_view::npos) {
            c.kind = FormatArg::Kind::Integer;
            c.printfConversion = head + "ll" + conv;
        } else if (std::string_view("fFeEgG").find(conv) != std::string_view::npos) {
            c.kind = FormatArg::Kind::Real;
            c.printfConversion = head + conv;
        } else if (conv == 's') {
            c.kind = FormatArg::Kind::Text;
            c.printfConversion = head + 's';
        } else {
            // Also reached by "%1$s" and "%*d", because "$" and "*" are neither flags, digits nor
            // length letters.
            return std::nullopt;
        }
        c.end = j + 1;
        conversions.push_back(c);
        i = j;
    }
    return conversions;
}

// Compares in order, with "%%" using up no argument. Too few arguments fail inside the loop, too
// many at the final count.
bool matches(const std::vector<Conversion>& conversions, std::initializer_list<FormatArg> args) {
    std::size_t n = 0;
    for (const Conversion& c : conversions) {
        if (c.literalPercent)
            continue;
        if (n >= args.size() || (args.begin() + n)->kind() != c.kind)
            return false;
        ++n;
    }
    return n == args.size();
}

std::string formatOne(const Conversion& c, const FormatArg& arg) {
    // Large enough for the longest number: the biggest double under "%.99f" has 309 digits, a
    // point, 99 decimals and perhaps a sign, 410 bytes in all.
    char buffer[512];
    int written = 0;
    switch (c.kind) {
        case FormatArg::Kind::Integer:
            written = std::snprintf(buffer, sizeof buffer, c.printfConversion.c_str(), arg.integer());
            break;
        case FormatArg::Kind::Real:
            written = std::snprintf(buffer, sizeof buffer, c.printfConversion.c_str(), arg.real());
            break;
        case FormatArg::Kind::Text: {
            // The text may be longer than any buffer: let printf pad or cut a copy of bounded size.
            std::string value(arg.text());
            int needed = std::snprintf(nullptr, 0, c.printfConversion.c_str(), value.c_str());
            if (needed < 0)
                return {};
            // One byte more for the terminator, removed again below: "%5s" with "ab" needs 5,
            // allocates 6 and returns 5 bytes.
            std::string out(static_cast<std::size_t>(needed) + 1, '\0');
            std::snprintf(out.data(), out.size(), c.printfConversion.c_str(), value.c_str());
            out.pop_back();
            return out;
        }
    }
    if (written < 0)
        return {};
    return std::string(buffer, std::min<std::size_t>(static_cast<std::size_t>(written), sizeof buffer - 1));
}

// Needs conversions parsed from this same text and already accepted by matches, since positions
// and argument index are used unchecked.
std::string apply(std::string_view text, const std::vector<Conversion>& conversions,
                  std::initializer_list<FormatArg> args) {
    std::string out;
    std::size_t at = 0;
    std::size_t n = 0;
    for (const Conversion& c : conversions) {
        out.append(text.substr(at, c.begin - at));
        at = c.end;
        if (c.literalPercent) {
            out += '%';
        } else {
            out += formatOne(c, *(args.begin() + n++));
        }
    }
    // The rest after the last conversion, or the whole text when there is none.
    out.append(text.substr(at));
    return out;
}

}  // namespace

bool localizedFormatMatches(std::string_view text, std::initializer_list<FormatArg> args) {
    auto conversions = parseConversions(text);
    return conversions && matches(*conversions, args);
}

std::string formatLocalized(std::string_view localized, std::string_view fallback,
                            std::initializer_list<FormatArg> args) {
    // With the argument 3, a localised "Buy %s" is refused for its kind and the fallback "Buy %d"
    // gives "Buy 3".
    for (std::string_view text : {localized, fallback}) {
        if (text.empty())
            continue;  // a missing localised text is no format
        auto conversions = parseConversions(text);
        if (conversions && matches(*conversions, args))
            return apply(text, *conversions, args);
    }
    return std::string(fallback);
}

std::string getLocalizedFormat(const char* key, const char* fallback, std::initializer_list<FormatArg> args) {
    // For a key without text, the fallback arrives as the localised text too and is formatted on
    // the first pass if it matches.
    return formatLocalized(getLocalizedString(key, fallback), fallback ? fallback : "", args);
}
