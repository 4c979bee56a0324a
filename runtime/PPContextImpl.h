/*
 * Declares the concrete context, which owns the particle library, its device and the references in
 * the file cache. The two takePPFile overloads share the helpers cached and load, and
 * releasePPFile undoes a take.
 */
#pragma once

#include <map>
#include <string>

#include "runtime/PPContext.h"

namespace PyroParticles {
class IPyroParticleLibrary;
}

namespace PPLib {

class PPFileImpl;

class PPContextImpl : public PPContext {
public:
    // With no device the context makes its own (PPGraphics) for the library's largest batch.
    explicit PPContextImpl(PyroParticles::PyroGraphics::IDevice* device);
    ~PPContextImpl() override;
    // The raw pointers are owned, so a copy would destroy the library and the device twice.
    PPContextImpl(const PPContextImpl&) = delete;
    PPContextImpl& operator=(const PPContextImpl&) = delete;

    PPFile* takePPFile(const std::string& path) override;
    PPFile* takePPFile(const unsigned char* data, int size, const std::string& key) override;
    void releasePPFile(PPFile* file) override;
    void refreshTextures() override;
    const _PPConfig& getDefaultConfig() const override { return config_; }
    void setDefaultConfig(const _PPConfig& config) override { config_ = config; }

    PyroParticles::IPyroParticleLibrary* getLibrary() const { return library_; }
    std::size_t getCachedFileCount() const { return files_.size(); }

private:
    // Returns the entry with one more reference for the caller, or null when the key is unknown.
    PPFile* cached(const std::string& key);
    PPFile* load(const unsigned char* data, int size, const std::string& key);

    // Stays null when creation fails; load then returns null.
    PyroParticles::IPyroParticleLibrary* library_ = nullptr;
    PyroParticles::PyroGraphics::IDevice* device_ = nullptr;  // owned
    std::map<std::string, PPFileImpl*> files_;                // one reference each
    _PPConfig config_;
};

}  // namespace PPLib
