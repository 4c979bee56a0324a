/*
 * Computes MD5 digests as text: each entry point starts a context, feeds it bytes, at once or in
 * blocks, and lets finish close it and write it out.
 */
#include "net/KPResourceDigest.h"

#include <md5.h>

#include <cstdint>
#include <cstdio>

namespace {

std::string finish(MD5_CTX& context) {
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5End(&context, hex);  // lower-case hexadecimal, NUL-terminated
    // MD5_DIGEST_STRING_LENGTH is 33 and counts the terminating NUL, so one less gives the 32
    // characters of text.
    return std::string(hex, MD5_DIGEST_STRING_LENGTH - 1);
}

}  // namespace

std::string KPResourceDigest::ofData(const void* data, std::size_t length) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, static_cast<const std::uint8_t*>(data), length);
    return finish(context);
}

std::string KPResourceDigest::ofFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return {};
    MD5_CTX context;
    MD5Init(&context);
    std::uint8_t block[1024];
    std::size_t count;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0)
        MD5Update(&context, block, count);
    std::fclose(file);
    return finish(context);
}
