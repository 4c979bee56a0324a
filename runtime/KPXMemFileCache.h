#pragma once

#include <string>
#include <unordered_map>

class KPXMemFileImpl;

// Embedded files by key (source key, "@", embedded name), so that stages of one file share one copy.
// The cache holds no reference: the last stage to release a file removes it. Main thread only.
class KPXMemFileCache {
public:
    static KPXMemFileCache& getInstance();

    // The file of that key, retained for the caller; a new one (a copy of the bytes) otherwise, whose
    // single reference the caller owns.
    KPXMemFileImpl* takeMemFile(const unsigned char* bytes, int length, const std::string& key);
    // Drops the caller's reference; the last one also removes the key.
    void releaseMemFile(KPXMemFileImpl* file);
    KPXMemFileImpl* find(const std::string& key) const;
    std::size_t size() const { return files_.size(); }

private:
    std::unordered_map<std::string, KPXMemFileImpl*> files_;
};
