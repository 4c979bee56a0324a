#pragma once

#include <array>

// The loading screen's tips: 50 in each language, in three blocks of the one table. Entry i of the
// English block has its translations at 50 + i (simplified Chinese) and 100 + i (traditional).
namespace loadingtips {

inline constexpr int kPerLanguage = 50;
inline constexpr int kEnglishBlock = 0;
inline constexpr int kSimplifiedBlock = 50;
inline constexpr int kTraditionalBlock = 100;

extern const std::array<const char*, 3 * kPerLanguage> loadingTips;

// The first entry of the block shown for a language index: 0 English, 2 simplified Chinese, any
// other value traditional Chinese.
int blockForLanguage(int languageIndex);

}  // namespace loadingtips
