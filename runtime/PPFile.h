#pragma once

namespace PyroParticles {
class IPyroFile;
}

namespace PPLib {

// A particle file loaded by a context.
class PPFile {
public:
    virtual ~PPFile() = default;
    // The library's loaded file (null when loading failed).
    virtual PyroParticles::IPyroFile* getData() const = 0;
};

}  // namespace PPLib
