#pragma once

// The one way to put values into a localised text. Localised texts come from a downloaded strings
// file, so they are never handed to printf as a format: formatLocalized() reads the conversions of
// the localised text itself, and only when they are exactly the ones the caller's arguments expect
// (same count, same order, a conversion of the argument's kind) does it format that text; otherwise
// it formats the caller's built-in fallback text instead. Outside text (player names, server
// messages) only ever goes in as a %s argument.
//
// Accepted conversions, each with optional flags "-+ #0", a width and a precision of at most two
// digits each, and any of the length modifiers h, hh, l, ll, j, z, t, L (ignored: the argument's own
// type decides):
//   integers (int, long, long long, unsigned ...):  %d %i %u %x %X %o
//   floating point (float, double):                 %f %F %e %E %g %G
//   texts (const char*, std::string, string_view):  %s
// and "%%" for a percent sign. Anything else (positional "%1$s", "*" widths, %n, %p, %c, a lone "%")
// makes the text unusable and the fallback is used. When the fallback does not match either (a
// programming error), the fallback is returned as plain text, unformatted.
//
// Examples:
//   formatLocalized(getLocalizedString("notify:message:1", "您的%s成熟了"), "您的%s成熟了", {cropName})
//   getLocalizedFormat("SHOP_BuyCount", "Buy %d for %02i:%02i", {count, minutes, seconds})

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// One typed argument of a localised format.
class FormatArg {
public:
    enum class Kind { Integer, Real, Text };

    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        FormatArg(T value)  // NOLINT: implicit so that call sites read {count, name}
        : kind_(Kind::Integer), integer_(static_cast<long long>(value)) {}
    FormatArg(double value) : kind_(Kind::Real), real_(value) {}                 // NOLINT
    FormatArg(float value) : kind_(Kind::Real), real_(value) {}                  // NOLINT
    FormatArg(const char* text) : kind_(Kind::Text), text_(text ? text : "") {}  // NOLINT
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}       // NOLINT
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}         // NOLINT

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0;
    std::string_view text_;
};

// The localised text formatted with the arguments when its conversions match them, else the fallback
// formatted with them (see above).
std::string formatLocalized(std::string_view localized, std::string_view fallback,
                            std::initializer_list<FormatArg> args);

// getLocalizedString(key, fallback) formatted by formatLocalized with the fallback.
std::string getLocalizedFormat(const char* key, const char* fallback, std::initializer_list<FormatArg> args);

// True when the text's conversions are exactly those the arguments expect (exposed for tests).
bool localizedFormatMatches(std::string_view text, std::initializer_list<FormatArg> args);
