#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "particles/PyroParticles.h"

namespace PyroParticles {

struct EmitterDef;
struct PyroFileData;

// A playing copy of one emitter of a file.
class PyroEmitter final : public IPyroParticleEmitter {
public:
    // One vertex as the emitter hands it to the device: position, colour, texture coordinates.
    struct Vertex {
        float x, y, z;
        std::uint8_t colour[4];
        float u, v;
    };
    static constexpr unsigned kVertexFormat =
        PyroGraphics::VF_POSITION | PyroGraphics::VF_DIFFUSE | PyroGraphics::VF_TEXCOORDS;

    PyroEmitter(std::shared_ptr<const PyroFileData> file, std::size_t index);

    const char* GetName() const override;
    void Reset() override;
    void Move(float time, float timeDelta) override;
    void Update(float time, float timeDelta, float x, float y, float z, int emit) override;
    bool HasParticles() const override { return !particles_.empty(); }
    int GetNumParticles() const override { return static_cast<int>(particles_.size()); }
    void Render() override { render(static_cast<int>(particles_.size()), true); }
    void Render(int maxQuads, int flags) override { render(maxQuads, (flags & RENDER_NEWEST) == 0); }
    void Release() override { delete this; }

    // Fills the vertices of particles [first, first + count) (the drawing's CPU part; the benchmark
    // measures it alone).
    const std::vector<Vertex>& fillVertices(std::size_t first, std::size_t count);

private:
    struct Particle {
        float x, y, vx, vy, age, life;
    };

    ~PyroEmitter() override;
    const EmitterDef& def() const;
    // Particles let out from the start up to time t.
    long long emittedBy(double t) const;
    float draw();
    void spawn(float x, float y);
    void render(int maxQuads, bool oldest);

    std::shared_ptr<const PyroFileData> file_;
    std::size_t index_;
    std::size_t capacity_;
    std::vector<Particle> particles_;  // in the order they were let out
    std::vector<Vertex> vertices_;
    PyroGraphics::IVertexBuffer2* buffer_ = nullptr;
    long long emitted_ = 0;
    long long due_ = 0;
    bool moved_ = false;    // since the reset
    double lastEnd_ = 0;    // where the last step ended
    bool updated_ = false;  // since the reset
    double updatedTo_ = 0;  // how far particles have been aged and moved
    std::uint32_t seed_;
    std::uint32_t random_;
};

}  // namespace PyroParticles
