#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

// Argument texts of the commands sent to the server. Fields are joined with "," and commands with
// "|", so a text field must hold neither: isSafeField is the check made before a text reaches a
// command. Every command's argument is built here from typed fields.
namespace commandtext {

inline constexpr char kFieldSeparator = ',';
inline constexpr char kCommandSeparator = '|';

// One typed field of an argument text.
class Field {
public:
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        Field(T value)  // NOLINT: implicit so that call sites read {kind, name}
        : text_(std::to_string(value)) {}
    Field(std::string_view text) : text_(text) {}         // NOLINT
    Field(const std::string& text) : text_(text) {}       // NOLINT
    Field(const char* text) : text_(text ? text : "") {}  // NOLINT

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The fields joined by ",".
std::string join(std::initializer_list<Field> fields);

// False when the text could add a field or a command to an argument.
bool isSafeField(std::string_view text);

// The purchase-confirmation argument: product id, token, purchase data and signature joined by the
// fixed separator of that command.
std::string purchaseArgument(std::string_view productId, std::string_view token,
                             std::string_view purchaseData, std::string_view signature);
inline constexpr std::string_view kPurchaseSeparator = "topjbpdhwvrgeunv";

}  // namespace commandtext
