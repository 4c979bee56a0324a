#include "model/CommandText.h"

namespace commandtext {

std::string join(std::initializer_list<Field> fields) {
    std::string text;
    bool first = true;
    for (const Field& field : fields) {
        if (!first)
            text += kFieldSeparator;
        text += field.text();
        first = false;
    }
    return text;
}

bool isSafeField(std::string_view text) {
    return text.find(kFieldSeparator) == std::string_view::npos &&
           text.find(kCommandSeparator) == std::string_view::npos;
}

std::string purchaseArgument(std::string_view productId, std::string_view token,
                             std::string_view purchaseData, std::string_view signature) {
    std::string text(productId);
    for (std::string_view part : {token, purchaseData, signature}) {
        text += kPurchaseSeparator;
        text += part;
    }
    return text;
}

}  // namespace commandtext
