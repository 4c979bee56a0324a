/*
 * Loads a particle file through the library and creates its textures, then undoes both in reverse
 * order on destruction.
 */
#include "runtime/PPFileImpl.h"

#include "engine/core/Log.h"
#include "particles/PyroParticles.h"

namespace PPLib {

PPFileImpl::PPFileImpl(PyroParticles::IPyroParticleLibrary* library, PyroParticles::IPyroFileIO* reader,
                       std::string key)
    : key_(std::move(key)) {
    if (!library)
        return;
    file_ = library->LoadPyroFile(reader);
    // file_ stays null here, which tells the context that the file was refused.
    if (!file_) {
        engine::log("particle file %s refused: %s", key_.c_str(), library->GetLastError());
        return;
    }
    file_->CreateTextures();
}

PPFileImpl::~PPFileImpl() {
    if (file_) {
        file_->DestroyTextures();
        file_->Release();
    }
}

}  // namespace PPLib
