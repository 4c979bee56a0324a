/*
 * Loads particle files for a host and hands them out as PyroFile objects. LoadPyroFile pulls all
 * bytes through the host's reader, parses them into emitters, decodes their PNG textures and
 * passes the result on in one shared data block. That block takes the device set at that moment,
 * so Init has to come before loading. A failure at any stage goes through refuse, which stores the
 * reason and returns null.
 */
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "particles/PyroFile.h"
#include "particles/PyroFileFormat.h"
#include "particles/PyroParticles.h"

namespace PyroParticles {

namespace {

class PyroLibrary final : public IPyroParticleLibrary {
public:
    int GetMaxRenderQuads() const override { return PYRO_MAX_RENDER_QUADS; }
    int Init(PyroGraphics::IDevice* device, unsigned) override {
        device_ = device;
        return 0;
    }
    IPyroFile* LoadPyroFile(IPyroFileIO* reader) override;
    // The pointer leads into error_, which the next load rewrites or clears, so a caller copies
    // the text to keep it.
    const char* GetLastError() const override { return error_.c_str(); }
    void Done() override { device_ = nullptr; }

    void destroy() { delete this; }

private:
    ~PyroLibrary() override = default;
    bool readAll(IPyroFileIO* reader, std::vector<std::uint8_t>& bytes);
    IPyroFile* refuse(std::string reason) {
        error_ = std::move(reason);
        return nullptr;
    }

    PyroGraphics::IDevice* device_ = nullptr;
    std::string error_;
};

// Seeks to the end to learn the size, then back to the start. The size limit is checked before the
// buffer is allocated, so an oversized file costs no memory.
bool PyroLibrary::readAll(IPyroFileIO* reader, std::vector<std::uint8_t>& bytes) {
    if (reader->Seek(0, 2) != 0)
        return false;
    const int size = reader->Tell();
    if (size < 0 || static_cast<std::size_t>(size) > PyroFileLimits::kMaxFileBytes || reader->Seek(0, 0) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        // The reader may deliver fewer bytes than asked, so reading goes on until the buffer is
        // full; a count of zero, a negative one or one beyond the request fails the load.
        int n = reader->Read(bytes.data() + got, static_cast<int>(bytes.size() - got));
        if (n <= 0 || static_cast<std::size_t>(n) > bytes.size() - got)
            return false;
        got += static_cast<std::size_t>(n);
    }
    return true;
}

IPyroFile* PyroLibrary::LoadPyroFile(IPyroFileIO* reader) {
    std::vector<std::uint8_t> bytes;
    if (!reader || !readAll(reader, bytes))
        return refuse("the file cannot be read");
    auto data = std::make_shared<PyroFileData>();
    std::string error;
    if (!readPyroFile(bytes.data(), bytes.size(), data->emitters, error))
        return refuse(error);
    // One image per emitter keeps the indices of both lists equal; emitters without a PNG leave
    // theirs empty.
    data->images.resize(data->emitters.size());
    for (std::size_t i = 0; i < data->emitters.size(); ++i) {
        const EmitterDef& e = data->emitters[i];
        if (e.texture != TextureKind::Png)
            continue;
        engine::Image& image = data->images[i];
        if (!image.initWithData(e.png.data(), e.png.size()) ||
            image.getWidth() > PyroFileLimits::kMaxTextureSide ||
            image.getHeight() > PyroFileLimits::kMaxTextureSide) {
            return refuse("emitter " + e.name + ": texture is not a PNG of at most 256 x 256");
        }
    }
    data->device = device_;
    data->maxRenderQuads = GetMaxRenderQuads();
    error_.clear();
    return new PyroFile(std::move(data));
}

}  // namespace

}  // namespace PyroParticles

PyroParticles::IPyroParticleLibrary* CreateParticleLibrary(unsigned version, unsigned) {
    if (version != PyroParticles::PYRO_SDK_VERSION)
        return nullptr;
    return new PyroParticles::PyroLibrary();
}

void DestroyParticleLibrary(PyroParticles::IPyroParticleLibrary* library) {
    if (library)
        static_cast<PyroParticles::PyroLibrary*>(library)->destroy();
}
