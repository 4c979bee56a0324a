#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Reads entries of a zip archive (a file, or bytes in memory) into memory. An archive that cannot
// be read opens as false; an absent, damaged or over-large entry reads as false with empty output.
class ZipReader {
public:
    // Entries larger than this are refused instead of allocated.
    static constexpr std::uint64_t kMaxEntrySize = 256u * 1024u * 1024u;

    ZipReader();
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool openFile(const std::string& path);
    bool openMemory(std::vector<unsigned char> bytes);
    bool isOpen() const;
    void close();

    std::vector<std::string> entryNames() const;
    bool hasEntry(const std::string& name) const;
    bool readEntry(const std::string& name, std::vector<unsigned char>& out) const;

    // One-shot form: open the archive file, read one entry.
    static bool readEntryFromFile(const std::string& archivePath, const std::string& name,
                                  std::vector<unsigned char>& out);

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
};

}  // namespace engine
