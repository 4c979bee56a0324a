#include "particles/PyroEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "particles/PyroFile.h"

namespace PyroParticles {

namespace {

// FNV-1a of the emitter's name: every emitter has its own, fixed sequence of draws.
std::uint32_t seedOf(const std::string& name) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash == 0 ? 1 : hash;
}

// Particles of the rate's count that are not let out yet (see emittedBy).
constexpr double kDueAllowance = 1e-4;

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    return static_cast<std::uint8_t>(std::lround(lerp(a, b, t)));
}

}  // namespace

PyroEmitter::PyroEmitter(std::shared_ptr<const PyroFileData> file, std::size_t index)
    : file_(std::move(file)), index_(index), seed_(seedOf(def().name)), random_(seed_) {
    // Room for everything that can be alive at once, within what one draw call takes.
    const EmitterDef& e = def();
    const float emitting =
        e.duration == PyroFileLimits::kEndless ? e.lifeMax : std::min(e.duration, e.lifeMax);
    double most = e.burst + std::ceil(static_cast<double>(e.rate) * emitting) + 1;
    capacity_ = static_cast<std::size_t>(std::min<double>(most, file_->maxRenderQuads));
    particles_.reserve(capacity_);
}

PyroEmitter::~PyroEmitter() {
    delete buffer_;
}

const EmitterDef& PyroEmitter::def() const {
    return file_->emitters[index_];
}

const char* PyroEmitter::GetName() const {
    return def().name.c_str();
}

void PyroEmitter::Reset() {
    particles_.clear();
    emitted_ = due_ = 0;
    moved_ = updated_ = false;
    random_ = seed_;
}

long long PyroEmitter::emittedBy(double t) const {
    if (!(t > 0))
        return 0;
    const EmitterDef& e = def();
    const double emitting = e.duration == PyroFileLimits::kEndless ? t : std::min<double>(t, e.duration);
    // Rounded up: the rate's first particle comes out at the start, so an emitter of a low rate shows
    // something before the host's quiet-time rule ends it. The allowance keeps a single-precision
    // duration (0.2f is a little above 0.2) from letting out one particle more than rate x duration.
    const double due = static_cast<double>(e.rate) * emitting - kDueAllowance;
    return e.burst + static_cast<long long>(std::max(0.0, std::ceil(due)));
}

void PyroEmitter::Move(float time, float timeDelta) {
    if (!std::isfinite(time) || !std::isfinite(timeDelta) || timeDelta < 0)
        return;
    // Steps follow each other (overlapping a little, or leaving a rounding gap): everything due up
    // to the step's end comes out once. Time the host skipped lets out nothing of what fell due in it.
    long long from = emitted_;
    if (moved_ && time > lastEnd_ + 0.5 * timeDelta)
        from = std::max(from, emittedBy(time));
    const long long to = emittedBy(static_cast<double>(time) + timeDelta);
    if (to > from)
        due_ += to - from;
    emitted_ = std::max(emitted_, to);
    moved_ = true;
    lastEnd_ = static_cast<double>(time) + timeDelta;
}

float PyroEmitter::draw() {
    // xorshift32: cheap, and the same on every machine.
    random_ ^= random_ << 13;
    random_ ^= random_ >> 17;
    random_ ^= random_ << 5;
    return static_cast<float>(random_ >> 8) * (1.0f / 16777216.0f);
}

void PyroEmitter::spawn(float x, float y) {
    const EmitterDef& e = def();
    const float degrees = e.direction + (draw() - 0.5f) * e.spread;
    const float angle = degrees * std::numbers::pi_v<float> / 180.0f;
    const float speed = lerp(e.speedMin, e.speedMax, draw());
    const float life = lerp(e.lifeMin, e.lifeMax, draw());
    particles_.push_back({x, y, std::cos(angle) * speed, std::sin(angle) * speed, 0, life});
}

void PyroEmitter::Update(float time, float timeDelta, float x, float y, float, int emit) {
    if (!std::isfinite(time) || !std::isfinite(timeDelta) || timeDelta < 0 || !std::isfinite(x) ||
        !std::isfinite(y)) {
        return;
    }
    const EmitterDef& e = def();
    // The host's steps overlap from frame to frame: particles age and move only by the part of this
    // step not simulated yet, so an effect runs at the clock's pace whatever the frame rate.
    const double end = static_cast<double>(time) + timeDelta;
    const double begin = updated_ ? std::max<double>(time, updatedTo_) : time;
    const auto dt = static_cast<float>(std::max(0.0, end - begin));
    updatedTo_ = updated_ ? std::max(updatedTo_, end) : end;
    updated_ = true;
    for (Particle& p : particles_) {
        p.vx += e.gravityX * dt;
        p.vy += e.gravityY * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
    if (!emit) {
        due_ = 0;  // what fell due while not emitting is never let out
        return;
    }
    for (; due_ > 0; --due_) {
        if (particles_.size() >= capacity_)
            continue;  // full: the rest of this step's particles are dropped
        spawn(x, y);
    }
}

const std::vector<PyroEmitter::Vertex>& PyroEmitter::fillVertices(std::size_t first, std::size_t count) {
    const EmitterDef& e = def();
    vertices_.resize(count * 4);
    Vertex* out = vertices_.data();
    for (std::size_t i = first; i < first + count; ++i) {
        const Particle& p = particles_[i];
        const float t = p.age / p.life;
        const float h = lerp(e.sizeStart, e.sizeEnd, t) * 0.5f;
        std::uint8_t c[4];
        for (int k = 0; k < 4; ++k)
            c[k] = lerpByte(e.colourStart[k], e.colourEnd[k], t);
        // Corners in the order of the host's quad indices: (0, 2, 3) and (0, 1, 2).
        const float xs[4] = {p.x - h, p.x + h, p.x + h, p.x - h};
        const float ys[4] = {p.y - h, p.y - h, p.y + h, p.y + h};
        const float us[4] = {0, 1, 1, 0};
        const float vs[4] = {0, 0, 1, 1};
        for (int k = 0; k < 4; ++k, ++out) {
            *out = {xs[k], ys[k], 0, {c[0], c[1], c[2], c[3]}, us[k], vs[k]};
        }
    }
    return vertices_;
}

void PyroEmitter::render(int maxQuads, bool oldest) {
    PyroGraphics::IDevice* device = file_->device;
    if (particles_.empty() || maxQuads <= 0 || !device)
        return;
    if (!buffer_ && device->CreateVertexBuffer2(&buffer_, static_cast<int>(capacity_ * 4), sizeof(Vertex),
                                                kVertexFormat, 0) < 0) {
        buffer_ = nullptr;
        return;
    }
    const std::size_t count = std::min(particles_.size(), static_cast<std::size_t>(maxQuads));
    const std::size_t first = oldest ? 0 : particles_.size() - count;
    const std::vector<Vertex>& vertices = fillVertices(first, count);
    if (buffer_->CopyBufferSubData(vertices.data(), 0, static_cast<int>(vertices.size() * sizeof(Vertex)),
                                   0) < 0)
        return;
    const EmitterDef& e = def();
    device->SetTexture(0, file_->textureFor(index_));
    device->SetRenderState(PyroGraphics::RS_BLEND, 1);
    device->SetBlendFunc(PyroGraphics::BLEND_SRCALPHA, e.blend == Blend::Additive
                                                           ? PyroGraphics::BLEND_ONE
                                                           : PyroGraphics::BLEND_INVSRCALPHA);
    const int batch = std::max(1, file_->maxRenderQuads);
    for (int at = 0; at < static_cast<int>(count); at += batch) {
        device->RenderQuads2(buffer_, at, std::min(batch, static_cast<int>(count) - at), 0);
    }
}

}  // namespace PyroParticles
