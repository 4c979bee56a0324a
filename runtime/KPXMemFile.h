#pragma once

#include <string>

// A file embedded in a movie-clip file, shared by every stage loaded from the same source.
class KPXMemFile {
public:
    virtual const unsigned char* getData() const = 0;  // null for an empty file
    virtual int getLen() const = 0;
    virtual const std::string& getKey() const = 0;

protected:
    ~KPXMemFile() = default;
};
