#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Inflates a zlib or gzip stream held in memory (the header tells which). Refuses a stream that is
// damaged, truncated or that would grow beyond maxOutput bytes.
bool inflateMemory(const std::uint8_t* data, std::size_t length, std::vector<std::uint8_t>& out,
                   std::string& error, std::size_t maxOutput);
