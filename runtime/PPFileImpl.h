#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "runtime/PPFile.h"

namespace PyroParticles {
class IPyroFileIO;
class IPyroParticleLibrary;
}  // namespace PyroParticles

namespace PPLib {

// A reference-counted loaded particle file; its textures live as long as it does.
class PPFileImpl : public engine::Ref, public PPFile {
public:
    // Loads the file from the reader and sets it up (textures on the library's device).
    PPFileImpl(PyroParticles::IPyroParticleLibrary* library, PyroParticles::IPyroFileIO* reader,
               std::string key);
    ~PPFileImpl() override;

    PyroParticles::IPyroFile* getData() const override { return file_; }
    const std::string& getKey() const { return key_; }

private:
    PyroParticles::IPyroFile* file_ = nullptr;
    std::string key_;
};

}  // namespace PPLib
