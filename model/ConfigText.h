#pragma once

#include <string>

// The localised text of a configuration key, or the fallback when the key has no text. Rows ask for their
// names and descriptions only through here.
std::string configLocalizedText(const std::string& key, const std::string& fallback);
