#pragma once

#include <string>

namespace PyroParticles::PyroGraphics {
class IDevice;
}

namespace PPLib {

class PPFile;

// The defaults every new particle node copies.
struct _PPConfig {
    int renderWord = 0;     // above 0: emitters are drawn through the library's second form with it
    float stopTime = 0.4f;  // seconds without live particles after which a node stops itself
    float step = 0.02f;     // seconds of one simulation step
};

// Creates the particle library, gives it a graphics device and caches the particle files it loaded.
class PPContext {
public:
    // Created on first use with its own device; lives until the process ends (a restart keeps it).
    static PPContext* sharedPPContext();
    // A new context that draws through (and owns) the device; with null, the shared context.
    static PPContext* createPPContent(PyroParticles::PyroGraphics::IDevice* device);
    static void purgeSharedPPContext();

    // The cached file of the path (its full path is the key), or it is read and cached. A cached file
    // comes back retained; a new one is held by the cache only. Null, and nothing cached, when there
    // is no library or the file is refused (a later take tries again).
    virtual PPFile* takePPFile(const std::string& path) = 0;
    // The same for bytes in memory (not copied), under the key "Key:" + key.
    virtual PPFile* takePPFile(const unsigned char* data, int size, const std::string& key) = 0;
    // Drops the cache's entry when the caller holds the last reference, then releases the file.
    virtual void releasePPFile(PPFile* file) = 0;
    // Asks every cached file to make its textures again.
    virtual void refreshTextures() = 0;
    virtual const _PPConfig& getDefaultConfig() const = 0;
    virtual void setDefaultConfig(const _PPConfig& config) = 0;
    virtual ~PPContext() = default;
};

}  // namespace PPLib
