#pragma once

#include "particles/PyroFileIO.h"
#include "particles/PyroGraphics.h"

// The particle library: create it with its version, initialise it with the host's device, load
// particle files through the host's reader, and play their emitters. Nothing here throws; a refused
// file or version gives null.
namespace PyroParticles {

// The version a host asks for (1.1.15).
constexpr unsigned PYRO_SDK_VERSION = 0x1010F;
// Most quads the library hands to one RenderQuads2 call (16-bit indices reach 16384 quads).
constexpr int PYRO_MAX_RENDER_QUADS = 16384;

// Flags of the second Render form.
enum ERenderFlags { RENDER_NEWEST = 1 };

// One playing emitter, a copy of an emitter of a particle file with its own particles. Times are
// seconds since the emitter began; positions are in the library's space (x right, y down).
class IPyroParticleEmitter {
public:
    // The emitter's whole name in the file.
    virtual const char* GetName() const = 0;
    // Drops every particle and starts the emission and the random draws afresh (so every run of an
    // emitter is the same).
    virtual void Reset() = 0;
    // Advances the emission to time: the particles due between time and time + timeDelta.
    virtual void Move(float time, float timeDelta) = 0;
    // Ages every particle by timeDelta and, when emit is non-zero, lets the particles due (Move) out
    // at (x, y, z).
    virtual void Update(float time, float timeDelta, float x, float y, float z, int emit) = 0;
    virtual bool HasParticles() const = 0;
    virtual int GetNumParticles() const = 0;
    // Draws every live particle through the device.
    virtual void Render() = 0;
    // Draws at most maxQuads of them: the oldest, or the newest with RENDER_NEWEST.
    virtual void Render(int maxQuads, int flags) = 0;
    virtual void Release() = 0;

protected:
    virtual ~IPyroParticleEmitter() = default;
};

// A loaded particle file.
class IPyroFile {
public:
    virtual int GetNumEmitters() const = 0;
    // A new playing copy of the emitter at index (null outside), or of the emitter of that whole
    // name (null when there is none); the caller releases it.
    virtual IPyroParticleEmitter* GetEmitter(int index) = 0;
    virtual IPyroParticleEmitter* FindEmitter(const char* name) = 0;
    // Makes the file's textures on the library's device; DestroyTextures frees them.
    virtual int CreateTextures() = 0;
    virtual void DestroyTextures() = 0;
    virtual void Release() = 0;

protected:
    virtual ~IPyroFile() = default;
};

class IPyroParticleLibrary {
public:
    virtual int GetMaxRenderQuads() const = 0;
    virtual int Init(PyroGraphics::IDevice* device, unsigned flags) = 0;
    // Reads a whole particle file; null when it is refused (GetLastError says why).
    virtual IPyroFile* LoadPyroFile(IPyroFileIO* reader) = 0;
    virtual const char* GetLastError() const = 0;
    virtual void Done() = 0;

protected:
    virtual ~IPyroParticleLibrary() = default;
};

// The exception type of the library's interface; this library reports by results and never throws.
class CPyroException {
public:
    explicit CPyroException(const char* message) : message_(message) {}
    const char* GetExceptionMessage() const { return message_; }

private:
    const char* message_;
};

}  // namespace PyroParticles

// Null for any version but PYRO_SDK_VERSION.
PyroParticles::IPyroParticleLibrary* CreateParticleLibrary(unsigned version, unsigned flags);
void DestroyParticleLibrary(PyroParticles::IPyroParticleLibrary* library);
