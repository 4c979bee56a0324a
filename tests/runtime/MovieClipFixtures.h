#pragma once

#include <string>
#include <vector>

#include "content/ani/AniWriter.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXStreamData.h"

namespace movietest {

// A clip of `frames` frames, one quad each, with event references (frame, event number).
inline ani::Clip clipOf(const std::string& name, int frames, std::vector<ani::Reference> references = {}) {
    ani::Clip clip;
    clip.name = name;
    for (int i = 0; i < frames; ++i)
        clip.frames.push_back({ani::Quad::rect(0, 0, 10, 10)});
    clip.references = std::move(references);
    return clip;
}

// A stage read from the movie's bytes, retained by the handle (no texture: events only).
inline engine::RefPtr<KPXMovieClipStage> stageOf(const ani::Movie& movie,
                                                 engine::Texture2D* texture = nullptr, bool shared = false) {
    std::vector<std::uint8_t> bytes = ani::writeAni(movie);
    KPXStreamData stream(bytes.data(), bytes.size());
    return KPXMovieClipStage::createWithANIAndTexture(stream, texture, shared, "test.ani");
}

// Records every firing as "frame name state" (frame = the instance's current frame at the firing).
class EventLog : public engine::Ref {
public:
    bool record(KPXMovieClipInstance* instance, const char* name, const char*, int,
                const kpxEventExData* placement, _kpxContinueEventState state, void*) {
        entries.push_back(std::to_string(instance->getCurrentFrame()) + " " + name + " " +
                          std::to_string(state));
        placements.push_back(placement ? *placement : kpxEventExData{});
        if (onFire)
            onFire(instance, name);
        return keepGoing;
    }
    void listen(KPXMovieClipInstance* instance, const std::vector<std::string>& names) {
        for (const std::string& name : names)
            instance->addEventListener(name, kpx_event_selector(EventLog::record), this);
    }
    std::vector<std::string> take() { return std::exchange(entries, {}); }

    std::vector<std::string> entries;
    std::vector<kpxEventExData> placements;
    std::function<void(KPXMovieClipInstance*, const std::string&)> onFire;
    bool keepGoing = true;
};

// A virtual clock installed for the test's lifetime, read by stages and instances.
class ClockScope {
public:
    ClockScope() { engine::Clock::install(&clock); }
    ~ClockScope() { engine::Clock::install(nullptr); }
    engine::VirtualClock clock;
};

}  // namespace movietest
