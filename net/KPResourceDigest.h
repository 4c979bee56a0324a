#pragma once

#include <cstddef>
#include <string>

// MD5 digests of the download cache, as lower-case hexadecimal text of 32 characters.
struct KPResourceDigest {
    static std::string ofData(const void* data, std::size_t length);
    // Digest of the file's bytes, read in blocks of 1024 until its end or a read error; empty text when
    // the file cannot be opened.
    static std::string ofFile(const std::string& path);
};
