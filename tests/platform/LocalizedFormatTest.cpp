#include "platform/LocalizedFormat.h"

#include <gtest/gtest.h>

namespace {

TEST(LocalizedFormatTest, LocalisedTextIsUsedOnlyWhenItsConversionsMatch) {
    struct Case {
        const char* localized;
        const char* expected;
    };
    // Fallback "Buy %d of %s" with (3, "wheat"); each localised text either matches or falls back.
    const Case cases[] = {
        {"Kaufe %d %s", "Kaufe 3 wheat"},
        {"%d x %s 100%%", "3 x wheat 100%"},
        {"Kaufe %5d %-6s|", "Kaufe     3 wheat |"},
        {"Kaufe %ld %s", "Kaufe 3 wheat"},     // length modifiers follow the argument
        {"Kaufe %s %d", "Buy 3 of wheat"},     // order swapped
        {"Kaufe %d", "Buy 3 of wheat"},        // too few
        {"Kaufe %d %s %s", "Buy 3 of wheat"},  // too many: would read past the arguments
        {"Kaufe %n %s", "Buy 3 of wheat"},
        {"Kaufe %2$s %1$d", "Buy 3 of wheat"},
        {"Kaufe %*d %s", "Buy 3 of wheat"},
        {"Kaufe %999d %s", "Buy 3 of wheat"},  // widths of at most two digits
        {"Kaufe %d %s %", "Buy 3 of wheat"},
        {"Kaufe %p %s", "Buy 3 of wheat"},
        {"", "Buy 3 of wheat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatLocalized(c.localized, "Buy %d of %s", {3, "wheat"}), c.expected) << c.localized;
    }
}

TEST(LocalizedFormatTest, ConversionKindsFollowTheArgumentTypes) {
    EXPECT_EQ(formatLocalized("%02i:%02i", "", {5, 7}), "05:07");
    EXPECT_EQ(formatLocalized("%.2f%%", "", {12.345}), "12.35%");
    EXPECT_EQ(formatLocalized("%x/%X/%o/%u", "", {255, 255, 8, 7u}), "ff/FF/10/7");
    EXPECT_EQ(formatLocalized("%d", "n/a", {1.5}), "n/a");     // a real where an integer is expected
    EXPECT_EQ(formatLocalized("%f", "n/a", {"text"}), "n/a");  // a text where a real is expected
    EXPECT_EQ(formatLocalized("%s", "n/a", {42}), "n/a");
    EXPECT_EQ(formatLocalized("%lld", "", {9000000000LL}), "9000000000");
}

TEST(LocalizedFormatTest, OutsideTextGoesInOnlyAsAnArgument) {
    std::string name = "%s%n%d";
    EXPECT_EQ(formatLocalized("Hello %s!", "", {name}), "Hello %s%n%d!");
    std::string longName(5000, 'x');
    EXPECT_EQ(formatLocalized("<%s>", "", {longName}).size(), 5002u);
}

TEST(LocalizedFormatTest, ABrokenFallbackIsShownAsPlainText) {
    EXPECT_EQ(formatLocalized("%s", "only %d", {"x", "y"}), "only %d");
    EXPECT_EQ(formatLocalized("no conversions", "fallback", {}), "no conversions");
    EXPECT_TRUE(localizedFormatMatches("%d%%", {1}));
    EXPECT_FALSE(localizedFormatMatches("%d", {}));
}

}  // namespace
