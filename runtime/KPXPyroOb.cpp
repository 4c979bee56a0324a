#include "runtime/KPXPyroOb.h"

#include <string>

#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXPyroEventCallback.h"

KPXPyroOb* KPXPyroOb::create(KPXMovieClipStage* stage) {
    auto* observer = new KPXPyroOb(stage);
    observer->autorelease();
    return observer;
}

KPXPyroOb::~KPXPyroOb() = default;

void KPXPyroOb::afterCreateMovieClipInstance(KPXMovieClipInstance* instance) {
    KPXPyroEventCallback* callback = KPXPyroEventCallback::create(stage_, this, instance);
    instance->addEventListener(kPyroEvent, kpx_event_selector(KPXPyroEventCallback::onPyroEvent), callback);
    callbacks_[instance] = callback;
}

void KPXPyroOb::beforeDestroyMovieClipInstance(KPXMovieClipInstance* instance) {
    auto it = callbacks_.find(instance);
    if (it == callbacks_.end())
        return;
    engine::RefPtr<KPXPyroEventCallback> callback(it->second);
    callbacks_.erase(it);
    callback->instanceGone();
}

void KPXPyroOb::forget(KPXMovieClipInstance* instance, const KPXPyroEventCallback* callback) {
    // A later instance may have been made at a gone one's address: only this callback's entry goes.
    auto it = callbacks_.find(instance);
    if (it != callbacks_.end() && it->second == callback)
        callbacks_.erase(it);
}

const PyroKPXEventData* KPXPyroOb::eventData(const KPXMovieEvent* event, const char* data, int length) {
    // Clip events always come with their record; anything else is not a particle event.
    if (!event || !data || length <= 0)
        return nullptr;
    auto it = parsed_.find(event);
    if (it != parsed_.end())
        return it->second.get();
    std::optional<PyroKPXEventData> text =
        PyroKPXEventData::parse(std::string(data, static_cast<std::size_t>(length)));
    if (!text)
        return nullptr;  // discarded: nothing is kept
    auto& slot = parsed_[event];
    slot = std::make_unique<PyroKPXEventData>(std::move(*text));
    return slot.get();
}
