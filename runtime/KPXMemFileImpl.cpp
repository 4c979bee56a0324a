/*
 * Copies the bytes; null or a length below 1 leaves it empty.
 */
#include "runtime/KPXMemFileImpl.h"

#include <utility>

KPXMemFileImpl::KPXMemFileImpl(const unsigned char* bytes, int length, std::string key)
    : key_(std::move(key)) {
    if (bytes && length > 0)
        bytes_.assign(bytes, bytes + length);
}
