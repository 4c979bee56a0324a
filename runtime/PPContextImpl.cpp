/*
 * Sets up the particle library with a graphics device and shares loaded particle files by key.
 * Both takePPFile forms ask cached first and fall back to load, which stores a new file in files_.
 * The map's reference also serves the first taker and each later take adds one, so takes and calls
 * of releasePPFile must balance.
 */
#include "runtime/PPContextImpl.h"

#include <vector>

#include "engine/core/FileUtils.h"
#include "particles/PyroParticles.h"
#include "runtime/PPFileImpl.h"
#include "runtime/PPGraphics.h"
#include "runtime/PPMemPyroFileIO.h"

namespace PPLib {

namespace {

constexpr const char* kMemoryKeyPrefix = "Key:";
PPContextImpl* sharedContext = nullptr;

}  // namespace

PPContext* PPContext::sharedPPContext() {
    if (!sharedContext)
        sharedContext = new PPContextImpl(nullptr);
    return sharedContext;
}

PPContext* PPContext::createPPContent(PyroParticles::PyroGraphics::IDevice* device) {
    return device ? new PPContextImpl(device) : sharedPPContext();
}

void PPContext::purgeSharedPPContext() {
    delete sharedContext;
    sharedContext = nullptr;
}

PPContextImpl::PPContextImpl(PyroParticles::PyroGraphics::IDevice* device) : device_(device) {
    try {
        library_ = CreateParticleLibrary(PyroParticles::PYRO_SDK_VERSION, 0);
        if (!library_)
            return;
        if (!device_) {
            auto* graphics = new PPGraphics();
            // The library names its largest batch, because RenderQuads2 refuses quads that the
            // index buffer does not cover.
            graphics->CreateQuadIndexBuffer(library_->GetMaxRenderQuads());
            device_ = graphics;
        }
        library_->Init(device_, 0);
    } catch (const PyroParticles::CPyroException&) {
        // The context stays with what was set up.
    }
}

PPContextImpl::~PPContextImpl() {
    // The library was initialised with the device, so it is shut down before the device is
    // deleted.
    if (library_) {
        library_->Done();
        DestroyParticleLibrary(library_);
    }
    // The files' textures do not need the device: they go after it.
    delete device_;
    for (auto& [key, file] : files_)
        file->release();
    files_.clear();
}

PPFile* PPContextImpl::cached(const std::string& key) {
    auto it = files_.find(key);
    if (it == files_.end())
        return nullptr;
    it->second->retain();
    return it->second;
}

PPFile* PPContextImpl::load(const unsigned char* data, int size, const std::string& key) {
    if (!library_)
        return nullptr;
    PPFileImpl* file = nullptr;
    {
        PPMemPyroFileIO reader(data, size);
        file = new PPFileImpl(library_, &reader, key);
    }
    // A refused file has only its first reference, so the release deletes it.
    if (!file->getData()) {
        file->release();
        return nullptr;
    }
    files_[key] = file;
    return file;
}

PPFile* PPContextImpl::takePPFile(const std::string& path) {
    // The full path makes different spellings that resolve to one file share an entry.
    const std::string key = engine::FileUtils::getInstance()->fullPathForFilename(path);
    if (PPFile* file = cached(key))
        return file;
    if (!library_)
        return nullptr;
    std::vector<std::uint8_t> bytes;
    engine::FileUtils::getInstance()->getFileData(key, bytes);
    return load(bytes.data(), static_cast<int>(bytes.size()), key);
}

PPFile* PPContextImpl::takePPFile(const unsigned char* data, int size, const std::string& key) {
    // The prefix keeps memory keys apart from file paths: "a" is stored as "Key:a".
    const std::string full = kMemoryKeyPrefix + key;
    if (PPFile* file = cached(full))
        return file;
    return load(data, size, full);
}

void PPContextImpl::releasePPFile(PPFile* file) {
    auto* impl = dynamic_cast<PPFileImpl*>(file);
    if (!impl)
        return;
    // After two takes of one file the count is 2: the first release only lowers it to 1, the
    // second erases the entry and frees the file.
    if (impl->getReferenceCount() == 1) {
        for (auto it = files_.begin(); it != files_.end();) {
            it = it->second == impl ? files_.erase(it) : std::next(it);
        }
    }
    impl->release();
}

void PPContextImpl::refreshTextures() {
    for (auto& [key, file] : files_) {
        // getData is not null here, as load caches only files that have data.
        file->getData()->DestroyTextures();
        file->getData()->CreateTextures();
    }
}

}  // namespace PPLib
