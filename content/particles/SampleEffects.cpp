/*
 * Builds the sample emitters and the clips that trigger them, then writes both to disk. The
 * emitter functions feed ppf::writePyroFile, whose bytes become a separate file and, for the
 * sparkle, also a file embedded in a movie. pyroMovie lays out the frames and markers for both
 * movies, and writeSampleEffects gathers everything with one shared picture.
 */
#include "content/particles/SampleEffects.h"

#include <filesystem>

#include "content/particles/ParticleWriter.h"

namespace effects {

namespace {

constexpr int kPictureSide = 16;
constexpr float kBoxWidth = 200, kBoxHeight = 120;
constexpr float kMarkerStartX = 20, kMarkerStep = 8, kMarkerY = 40;

}  // namespace

std::vector<PyroParticles::EmitterDef> sparkleEmitters() {
    PyroParticles::EmitterDef glow;
    // The text after the @ in kEmbeddedText repeats this name in full, options included, so the
    // two constants have to change together.
    glow.name = kGlowEmitter;
    glow.rate = 30;
    glow.duration = 1.5f;
    glow.lifeMin = glow.lifeMax = 0.6f;
    glow.sizeStart = glow.sizeEnd = 14;
    glow.colourStart = {255, 240, 160, 255};
    glow.colourEnd = {255, 200, 80, 160};
    glow.blend = PyroParticles::Blend::Additive;

    PyroParticles::EmitterDef sparks;
    sparks.name = kSparksEmitter;
    sparks.burst = 24;
    sparks.lifeMin = 0.5f;
    sparks.lifeMax = 0.9f;
    sparks.speedMin = 60;
    sparks.speedMax = 120;
    sparks.direction = 270;
    sparks.spread = 360;
    sparks.gravityY = 120;
    sparks.sizeStart = 5;
    sparks.sizeEnd = 1;
    sparks.colourStart = {255, 255, 200, 255};
    sparks.colourEnd = {255, 140, 40, 0};
    sparks.blend = PyroParticles::Blend::Additive;
    return {glow, sparks};
}

std::vector<PyroParticles::EmitterDef> trailEmitters() {
    PyroParticles::EmitterDef trail;
    trail.name = kTrailEmitter;
    trail.rate = 40;
    trail.duration = 2;
    trail.lifeMin = trail.lifeMax = 0.4f;
    trail.sizeStart = 10;
    trail.sizeEnd = 4;
    trail.colourStart = {120, 200, 255, 255};
    trail.colourEnd = {120, 200, 255, 0};
    return {trail};
}

// Left edge plus half the side: frame 10 gives 20 + 0 + 20 = 40, frame 20 gives 20 + 80 + 20 =
// 120. The frame is not checked against the marker's range.
float markerCentreX(int frame) {
    return kMarkerStartX + kMarkerStep * static_cast<float>(frame - kFirstMarkerFrame) + kMarkerSide * 0.5f;
}

float markerCentreY() {
    return kMarkerY + kMarkerSide * 0.5f;
}

// Each text becomes one event, and its references point to that event by index, so events must be
// added in the order of the texts. With no texts the clip still has its 30 frames but no markers.
ani::Movie pyroMovie(const std::vector<std::string>& texts, const std::vector<ani::EmbeddedFile>& files) {
    ani::Movie movie;
    movie.version = 2;
    movie.frameRate = kFrameRate;
    ani::Clip clip;
    clip.name = kClip;
    for (int f = 0; f < kFrames; ++f)
        clip.frames.push_back({ani::Quad::rect(0, 0, kBoxWidth, kBoxHeight)});
    for (std::size_t e = 0; e < texts.size(); ++e) {
        movie.events.push_back({std::string("EVENT_CONTINUE:") + "EVENT_PYRO", texts[e],
                                static_cast<std::uint16_t>(kMarkerSide),
                                static_cast<std::uint16_t>(kMarkerSide)});
        for (int f = kFirstMarkerFrame; f <= kLastMarkerFrame; ++f) {
            // Back from the centre to the left edge: frame 10 gives x = 20 and the corners
            // (20,40), (20,80), (60,40), (60,80).
            const float x = markerCentreX(f) - kMarkerSide * 0.5f, y = kMarkerY, s = kMarkerSide;
            // P0 and P3 opposite corners, P2 along the marker's width.
            clip.references.push_back({static_cast<std::uint16_t>(f),
                                       static_cast<std::uint16_t>(e),
                                       {x, y, x, y + s, x + s, y, x + s, y + s}});
        }
    }
    movie.clips = {clip};
    movie.files = files;
    return movie;
}

ani::Movie embeddedMovie() {
    // The file goes in under kEmbeddedName, which is the part of kEmbeddedText before the @.
    return pyroMovie({kEmbeddedText}, {{kEmbeddedName, ppf::writePyroFile(sparkleEmitters())}});
}

ani::Movie pathMovie() {
    // kPathText names kTrailFile by its served path, so nothing is embedded.
    return pyroMovie({kPathText});
}

std::vector<std::uint8_t> moviePng() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kPictureSide; ++y) {
        for (int x = 0; x < kPictureSide; ++x) {
            // x and y both run from 0 to 15, so the rim is one pixel wide: 60 light pixels around
            // 196 darker ones.
            const bool rim = x == 0 || y == 0 || x == kPictureSide - 1 || y == kPictureSide - 1;
            rgba.insert(rgba.end(),
                        {static_cast<std::uint8_t>(rim ? 200 : 60), static_cast<std::uint8_t>(rim ? 200 : 90),
                         static_cast<std::uint8_t>(rim ? 200 : 70), 255});
        }
    }
    return ani::encodePng(kPictureSide, kPictureSide, rgba);
}

bool writeSampleEffects(const std::string& servedDir, std::string& error) {
    namespace fs = std::filesystem;
    const fs::path root(servedDir);
    std::error_code ec;
    // Made before any file is written, because opening a file does not create its folder. Folders
    // that exist already are no error.
    for (const char* dir : {"var/particle", "var/animation/effect"}) {
        fs::create_directories(root / dir, ec);
        if (ec) {
            error = "cannot make " + (root / dir).string();
            return false;
        }
    }
    const std::vector<std::uint8_t> png = moviePng();
    const std::pair<std::string, std::vector<std::uint8_t>> outputs[] = {
        {kSparkleFile, ppf::writePyroFile(sparkleEmitters())},
        {kTrailFile, ppf::writePyroFile(trailEmitters())},
        {std::string(kEmbeddedMovie) + ".ani", ani::writeAni(embeddedMovie())},
        {std::string(kEmbeddedMovie) + ".png", png},
        {std::string(kPathMovie) + ".ani", ani::writeAni(pathMovie())},
        {std::string(kPathMovie) + ".png", png},
    };
    // Stops at the first failure; files written before it stay.
    for (const auto& [name, bytes] : outputs) {
        if (!ani::writeFile((root / name).string(), bytes)) {
            error = "cannot write " + (root / name).string();
            return false;
        }
    }
    return true;
}

}  // namespace effects
