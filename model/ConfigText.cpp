#include "model/ConfigText.h"

// Until the localised strings are loaded by the platform layer every key shows its fallback.
std::string configLocalizedText(const std::string& /*key*/, const std::string& fallback) {
    return fallback;
}
