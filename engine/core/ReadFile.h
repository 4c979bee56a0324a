#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

// Files larger than this are refused unless the caller names its own limit (no file the game reads
// comes near it; a corrupt or hostile one must not drive an allocation).
inline constexpr std::size_t kMaxReadFileBytes = std::size_t{256} << 20;

// Reads the whole file at the path as given (no search-path lookup). Only a regular file is read: a
// folder, a device, a missing or unreadable file and one larger than maxBytes are refused with the
// reason in *error, and out is left empty. Nothing throws. Every reader of files goes through here:
// a stream opened on a folder succeeds and then throws on the first read.
bool readFile(const std::string& path, std::string& out, std::string* error = nullptr,
              std::size_t maxBytes = kMaxReadFileBytes);
bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error = nullptr,
              std::size_t maxBytes = kMaxReadFileBytes);

// The same checks as readFile (a regular file whose listed size is within maxBytes), then hands the
// bytes to consume block by block instead of holding them whole. False, with the reason, when the
// file is refused or a read fails; consume may then have seen part of it.
using FileBlockConsumer = std::function<void(const std::uint8_t* bytes, std::size_t count)>;
bool readFileInBlocks(const std::string& path, const FileBlockConsumer& consume, std::string* error = nullptr,
                      std::size_t maxBytes = kMaxReadFileBytes);

}  // namespace engine
