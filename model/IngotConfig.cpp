/*
 * Fills the store's pack rows and derives the texts shown for them. The config record brings
 * count, price and oPrice, while storePrice arrives separately at run time, so the price texts
 * have a placeholder until then. The value label and its test both compare a pack with the
 * reference row, which is looked up afresh on each call.
 */
#include "model/IngotConfig.h"

#include "model/ConfigKeyTable.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Dictionary.h"

namespace {

constexpr const char* kUnknownPrice = "???";

// Null when the reference row cannot be found, so callers check it before use.
IngotConfig* reference() {
    return GameConfig::getRow<IngotConfig>(IngotConfig::kReferenceRowId);
}

}  // namespace
#include "platform/LocalizedFormat.h"

IngotConfig::~IngotConfig() = default;

IngotConfig* IngotConfig::generateByAmf(mox::MoxASObject* node) {
    static const ConfigKeyTable<IngotConfig> keys = {
        {"gid", &IngotConfig::gid},
        {"lockLevel", &IngotConfig::lockLevel},
        {"count", &IngotConfig::count},
        {"price", &IngotConfig::price},
        {"oPrice", &IngotConfig::oPrice},
        {"image", &IngotConfig::image},
        {"productID", &IngotConfig::productID},
        {"anProductID", &IngotConfig::anProductID},
        {"type", &IngotConfig::type},
    };
    return keys.create(node);
}

std::string IngotConfig::getName() {
    return getLocalizedFormat("MoneyWithNum", "%d宝石", {count});
}

IngotConfig* IngotConfig::getIngotConfigByPid(const std::string& pid) {
    engine::Dictionary* rows = GameConfig::getConfig(kTableName);
    if (rows == nullptr)
        return nullptr;
    // A linear walk, since rows are keyed by id and not by product id; the first match is
    // returned, and entries of another type are skipped.
    for (const auto& entry : *rows) {
        auto* row = dynamic_cast<IngotConfig*>(entry.second);
        if (row != nullptr && row->productID == pid)
            return row;
    }
    return nullptr;
}

std::string IngotConfig::getShowPrice() const {
    return storePrice.empty() ? std::string(kUnknownPrice) : storePrice;
}

std::string IngotConfig::getOldPrice() const {
    // A zero price is refused here because it is the divisor of the scaling below.
    if (storePrice.empty() || price == 0)
        return kUnknownPrice;
    std::string prefix;
    std::string number;
    // Splits the text into its number and the rest. The rest is put in front of the result, so a
    // sign that followed the number moves ahead of it.
    for (char c : storePrice) {
        if ((c >= '0' && c <= '9') || c == '.')
            number += c;
        else
            prefix += c;
    }
    auto value = static_cast<float>(std::strtod(number.c_str(), nullptr));
    if (number.empty() || !(value > 0.0f))
        return kUnknownPrice;
    // With "$4.99", price 30 and oPrice 60 the factor is 2 and the text becomes "$9.98".
    float old = value * (static_cast<float>(oPrice) / static_cast<float>(price));
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(old));
    return prefix + text;
}

std::string IngotConfig::getTHString() const {
    IngotConfig* ref = reference();
    // A zero price in either row has no ratio: no label.
    if (ref == nullptr || ref->price == 0 || price == 0 || ref->count == 0)
        return {};
    // The count this pack would hold at the reference rate. A reference of 60 for 6 and a price of
    // 30 give 300.
    float perUnit =
        static_cast<float>(ref->count) / static_cast<float>(ref->price) * static_cast<float>(price);
    // A count of 450 against those 300 gives "150%"; the cast drops any fraction of a percent.
    auto percent = static_cast<int>(static_cast<float>(count) / perUnit * 100.0f);
    return std::to_string(percent) + "%";
}

bool IngotConfig::isInTh() const {
    IngotConfig* ref = reference();
    // The reference pack never counts as better than itself, and both prices must be non-zero
    // because they divide below.
    if (gid == kReferenceRowId || ref == nullptr || ref->price == 0 || price == 0)
        return false;
    // Strictly greater: a pack at the same rate as the reference is not marked. 450 for 30 is 15
    // per unit and beats 60 for 6, which is 10.
    return static_cast<float>(count) / static_cast<float>(price) >
           static_cast<float>(ref->count) / static_cast<float>(ref->price);
}
