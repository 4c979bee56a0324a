#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "runtime/KPXMemFile.h"

// The reference-counted embedded file: its own copy of the bytes and its cache key.
class KPXMemFileImpl : public engine::Ref, public KPXMemFile {
public:
    KPXMemFileImpl(const unsigned char* bytes, int length, std::string key);

    const unsigned char* getData() const override { return bytes_.empty() ? nullptr : bytes_.data(); }
    int getLen() const override { return static_cast<int>(bytes_.size()); }
    const std::string& getKey() const override { return key_; }

private:
    std::vector<unsigned char> bytes_;
    std::string key_;
};
