/*
 * Plays a clip against the clock and writes its quads for drawing. The frame is derived from
 * startTime_, so jumps and delays move that time instead of counting ticks. An update turns the
 * clock into a target frame and walks there, firing a frame's events as it leaves that frame.
 * Listeners may jump, stop or end the instance in mid-walk, so the walk tests its state again
 * after firing and the release of listeners is postponed. Moves, scaling and frame changes raise
 * quadsDirty_, which takeDirty hands over and clears.
 */
#include "runtime/KPXMovieClipInstance.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "runtime/KPXDataBuffer.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXMovieEvent.h"

namespace {

// Whole frames of a clock reading, truncated toward zero; readings beyond int (a clock far off, a
// speed factor of 0 giving no number) are held inside it instead of overflowing.
int wholeFrames(double frames) {
    // NaN would pass through clamp unchanged, and converting it to int is undefined.
    if (std::isnan(frames))
        return 0;
    constexpr double kLimit = 1e9;
    return static_cast<int>(std::trunc(std::clamp(frames, -kLimit, kLimit)));
}

// The decimal number at the start of a jump event's data; 0 without one. Digits beyond int saturate.
int jumpFrame(const KPXMovieEvent& event) {
    const char* data = event.getData();
    long long frame = 0;
    // Reads up to the first character that is no digit: "12abc" gives 12, and "-3" gives 0. The
    // length bounds the loop, so the data needs no terminator.
    for (int i = 0; data && i < event.getDataLength() && data[i] >= '0' && data[i] <= '9'; ++i) {
        frame = std::min<long long>(frame * 10 + (data[i] - '0'), INT_MAX);
    }
    return static_cast<int>(frame);
}

void texCoordsOf(const _kpxV3F_C4B2_T2F_Quad& quad, float out[8]) {
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = quad.v[i].u;
        out[2 * i + 1] = quad.v[i].v;
    }
}

// The clip's single quad when it has exactly one frame holding exactly one.
const _kpxV3F_C4B2_T2F_Quad* singleQuad(const KPXMovieClip* clip) {
    if (!clip || clip->getFrameCount() != 1 || clip->getQuadCount(0) != 1)
        return nullptr;
    return &clip->getQuads()[clip->getQuadOffsets()[0]];
}

}  // namespace

KPXMovieClipInstance::KPXMovieClipInstance(KPXMovieClipStage* stage, const KPXMovieClip* clip, double now)
    : stage_(stage), clip_(clip), startTime_(now) {}

KPXMovieClipInstance::~KPXMovieClipInstance() {
    // Balances the retained targets if no clean-up ran; after one, the map is already empty and
    // nothing is released twice.
    releaseListeners();
}

int KPXMovieClipInstance::getFrameCount() const {
    return clip_->getFrameCount();
}

const std::string& KPXMovieClipInstance::getName() const {
    return clip_->getName();
}

float KPXMovieClipInstance::framesPerSecond() const {
    return static_cast<float>(stage_->getFrameRate()) * accelerate_;
}

void KPXMovieClipInstance::gotoAndPlay(int frame) {
    stopped_ = false;
    setCurrentFrame(frame);
}

void KPXMovieClipInstance::gotoAndStop(int frame) {
    stopped_ = true;
    setCurrentFrame(frame);
}

void KPXMovieClipInstance::play() {
    stopped_ = false;
    stopFrame_ = -1;
    // Moves off the current frame, whose events would otherwise fire again: a STOP there would
    // halt the clip once more. The stop frame -1 matches no frame that the walk stands on.
    setCurrentFrame(currentFrame_ + 1);
}

void KPXMovieClipInstance::playFromTo(int from, int to) {
    setCurrentFrame(from);
    stopped_ = false;
    stopFrame_ = to;
}

void KPXMovieClipInstance::setCurrentFrame(int frame) {
    setCurrentFrame(frame, engine::Clock::current().now());
}

void KPXMovieClipInstance::setCurrentFrame(int frame, double now) {
    // Places the start so that the elapsed time yields this frame again: frame 12 at 24 frames per
    // second starts 0.5 seconds before now.
    startTime_ = now - static_cast<float>(frame) / framesPerSecond();
    // A jump shows another frame: the stage must gather again.
    if (frame != currentFrame_)
        quadsDirty_ = true;
    currentFrame_ = frame;
}

void KPXMovieClipInstance::delay(int frames) {
    // Only the start moves, into the future: 48 frames at 24 per second put it 2 seconds ahead.
    // The current frame turns negative at the next update.
    startTime_ = engine::Clock::current().now() + static_cast<float>(frames) / framesPerSecond();
}

void KPXMovieClipInstance::ignoreEvent() {
    ignoreEvent_ = true;
    stopped_ = false;
    stopFrame_ = -1;
    setCurrentFrame(currentFrame_ + 1);
}

void KPXMovieClipInstance::setPosition(const engine::Point& position) {
    // An unchanged value leaves the mark alone, so setting the same position repeatedly causes no
    // new gathering.
    if (position == position_)
        return;
    position_ = position;
    quadsDirty_ = true;
}

void KPXMovieClipInstance::setScaleX(float scale) {
    if (scale == scaleX_)
        return;
    scaleX_ = scale;
    quadsDirty_ = true;
}

void KPXMovieClipInstance::setScaleY(float scale) {
    if (scale == scaleY_)
        return;
    scaleY_ = scale;
    quadsDirty_ = true;
}

void KPXMovieClipInstance::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void KPXMovieClipInstance::setZorder(int order) {
    if (order == zorder_)
        return;
    zorder_ = order;
    // Only the drawing order changes, so the stage is told and the quads keep their mark.
    stage_->setZorderDirty();
}

void KPXMovieClipInstance::setEnable(bool on) {
    if (on == enabled_)
        return;
    enabled_ = on;
    quadsDirty_ = true;
}

void KPXMovieClipInstance::setLayers(std::vector<std::uint8_t>& list, const int* indices) {
    // Quad numbers within a frame are 16-bit in the file.
    constexpr int kMaxIndex = 65535;
    // Builds a table of flags that can be looked up by index: 2, 5, -1 gives six entries with 1 at
    // positions 2 and 5. A null array just empties the list.
    list.clear();
    for (; indices && *indices >= 0; ++indices) {
        int index = std::min(*indices, kMaxIndex);
        if (static_cast<std::size_t>(index) >= list.size())
            list.resize(index + 1, 0);
        list[index] = 1;
    }
}

void KPXMovieClipInstance::replaceMovieByName(const std::string& sourceClip, const std::string& targetClip,
                                              int index) {
    // Either clip missing or not a single quad means no replacement. Only texture coordinates are
    // kept, so the entry does not depend on the two clips afterwards.
    const _kpxV3F_C4B2_T2F_Quad* source = singleQuad(stage_->getMovieClipByName(sourceClip));
    const _kpxV3F_C4B2_T2F_Quad* target = singleQuad(stage_->getMovieClipByName(targetClip));
    if (!source || !target)
        return;
    Replacement replacement{};
    texCoordsOf(*source, replacement.source);
    texCoordsOf(*target, replacement.target);
    replacement.index = index;
    replacements_.push_back(replacement);
    quadsDirty_ = true;
}

bool KPXMovieClipInstance::takeDirty() {
    return std::exchange(quadsDirty_, false);
}

bool KPXMovieClipInstance::isQuadVisible(int indexInFrame) const {
    auto listed = [indexInFrame](const std::vector<std::uint8_t>& list) {
        return static_cast<std::size_t>(indexInFrame) < list.size() && list[indexInFrame] != 0;
    };
    // A non-empty shown list decides alone and the hidden list is then ignored; an empty one sets
    // no restriction.
    if (!shown_.empty())
        return listed(shown_);
    return !listed(hidden_);
}

void KPXMovieClipInstance::copyQuad(KPXDataBuffer& buffer, int frame) const {
    int frameCount = clip_->getFrameCount();
    // Wraps any frame number into the clip: with 10 frames, 10 becomes 0 and -1 becomes 9. The
    // remainder keeps the sign of the frame, hence the correction. The clip must have at least one
    // frame.
    frame %= frameCount;
    if (frame < 0)
        frame += frameCount;
    const std::vector<int>& offsets = clip_->getQuadOffsets();
    const std::vector<_kpxV3F_C4B2_T2F_Quad>& quads = clip_->getQuads();
    int firstOfFrame0 = offsets[0];
    int quadsOfFrame0 = offsets[1] - offsets[0];
    // Only this frame's quads are placed: the cost follows what is drawn, not the clip's size.
    for (int i = offsets[frame]; i < offsets[frame + 1]; ++i) {
        if (!isQuadVisible(i - offsets[frame]))
            continue;
        auto* out = reinterpret_cast<_kpxV3F_C4B2_T2F_Quad*>(buffer.grow(sizeof(_kpxV3F_C4B2_T2F_Quad)));
        // Works on a copy, because the clip's own quads are shared by its other instances.
        std::memcpy(out, &quads[i], sizeof *out);
        for (const Replacement& r : replacements_) {
            // The quad's number is its distance from the clip's first quad, modulo the quads of
            // frame 0: with 3 in each frame, quad 7 is number 1. The test for zero comes first to
            // avoid a division by zero.
            if (r.index >= 0 && (quadsOfFrame0 <= 0 || (i - firstOfFrame0) % quadsOfFrame0 != r.index))
                continue;
            float coords[8];
            // Reads the coordinates from the output again for each entry, so replacements chain in
            // the order they were added: A to B followed by B to C shows C.
            texCoordsOf(*out, coords);
            if (std::memcmp(coords, r.source, sizeof coords) != 0)
                continue;
            for (int k = 0; k < 4; ++k) {
                out->v[k].u = r.target[2 * k];
                out->v[k].v = r.target[2 * k + 1];
            }
        }
        for (_kpxV3F_C4B2_T2F& vertex : out->v) {
            // Scales about the clip's origin and then moves: x = 10 with scale 2 and position 5
            // becomes 25.
            vertex.x = vertex.x * scaleX_ + position_.x;
            vertex.y = vertex.y * scaleY_ + position_.y;
        }
    }
}

void KPXMovieClipInstance::addEventListener(const std::string& name, KPXEventCallback callback,
                                            engine::Ref* target) {
    std::vector<EventListenerData>& list = listeners_[name];
    // The same callback and target are registered once per name, so a repeated call neither fires
    // twice nor retains the target again.
    for (const EventListenerData& entry : list) {
        if (entry.target == target && entry.callback == callback)
            return;
    }
    list.push_back({callback, engine::retained(target)});
}

void KPXMovieClipInstance::removeEventListener(const std::string& name, KPXEventCallback callback,
                                               engine::Ref* target) {
    auto it = listeners_.find(name);
    if (it == listeners_.end())
        return;
    std::vector<EventListenerData>& list = it->second;
    for (auto entry = list.begin(); entry != list.end(); ++entry) {
        if (entry->target == target && entry->callback == callback) {
            // The entry goes before the reference, since the release may destroy the target and
            // its destructor may change the listeners.
            list.erase(entry);
            if (target)
                target->release();
            return;
        }
    }
}

void KPXMovieClipInstance::fire(const std::string& name, const KPXMovieEvent* event,
                                const kpxEventExData* placement, _kpxContinueEventState state) {
    auto it = listeners_.find(name);
    if (it == listeners_.end() || it->second.empty())
        return;
    // Listeners may add or remove listeners, or end the instance: call a retained snapshot.
    std::vector<std::pair<KPXEventCallback, engine::RefPtr<engine::Ref>>> snapshot;
    snapshot.reserve(it->second.size());
    for (const EventListenerData& entry : it->second)
        snapshot.emplace_back(entry.callback, entry.target);
    // The built-in notices have no file event, so their listeners get null data and length 0.
    const char* data = event ? event->getData() : nullptr;
    int length = event ? event->getDataLength() : 0;
    void* user = const_cast<KPXMovieEvent*>(event);
    for (auto& [callback, target] : snapshot) {
        if (!target)
            continue;
        if (!(target.get()->*callback)(this, name.c_str(), data, length, placement, state, user))
            break;
    }
}

void KPXMovieClipInstance::removeSelf() {
    if (dead_)
        return;
    // Set before anything fires, so a listener that calls removeSelf again returns at once.
    dead_ = true;
    // The stage may drop its reference when notified, yet cleanup still has to run on this object.
    engine::RefPtr<KPXMovieClipInstance> keep(this);
    std::map<std::string, const KPXMovieEvent*> running = running_;
    // Running events are ended first, then the removal is announced, and only then are the
    // listeners released; releasing them earlier would leave nobody to hear either.
    for (const auto& [key, event] : running)
        fire(event->getName(), event, nullptr, KPX_EVENT_END);
    fire(kInstanceRemove, nullptr, nullptr, KPX_EVENT_PLAIN);
    stage_->notifyDestroyMovieClipInstance(this);
    cleanup();
}

void KPXMovieClipInstance::update(double now) {
    // A listener may end the instance during the walk; this reference keeps the members valid
    // until the last line.
    engine::RefPtr<KPXMovieClipInstance> keep(this);
    inUpdate_ = true;
    doUpdate(now);
    inUpdate_ = false;
    if (std::exchange(cleanupDeferred_, false))
        cleanup();
}

void KPXMovieClipInstance::cleanup() {
    stopAllActions();
    // Actions stop at once, but listeners stay registered until the running update is over, when
    // update calls this again.
    if (inUpdate_) {
        cleanupDeferred_ = true;
        return;
    }
    releaseListeners();
}

void KPXMovieClipInstance::releaseListeners() {
    std::map<std::string, std::vector<EventListenerData>> listeners;
    // Emptied before the first release, so a target whose destructor comes back here finds no
    // entry to release twice.
    listeners.swap(listeners_);
    for (auto& [name, list] : listeners) {
        for (EventListenerData& entry : list) {
            if (entry.target)
                entry.target->release();
        }
    }
}

void KPXMovieClipInstance::doUpdate(double now) {
    // 1.5 seconds at 24 frames per second and speed 2 give 72; in a clip of 50 frames the target
    // below is then 22.
    int f = wholeFrames((now - startTime_) * static_cast<double>(stage_->getFrameRate()) * accelerate_);
    if (f < 0) {
        if (currentFrame_ >= 0)
            quadsDirty_ = true;  // it stops being drawn
        currentFrame_ = f;
        return;
    }
    if (currentFrame_ < 0) {
        currentFrame_ = 0;
        quadsDirty_ = true;  // it is drawn again
    }
    int target = f % clip_->getFrameCount();
    if (ignoreEvent_) {
        stepEventFree(target);
    } else {
        stepFrames(target, now);
    }
}

void KPXMovieClipInstance::endRound() {
    // Fires before counting, so a listener at the end of the first pass still reads round 0.
    fire(kEventRound, nullptr, nullptr, KPX_EVENT_PLAIN);
    ++round_;
}

void KPXMovieClipInstance::stepEventFree(int target) {
    // A target behind the current frame means that the clip wrapped, as from 9 to 2. A long gap
    // between updates counts as one round, however many passes it covered.
    if (target < currentFrame_) {
        endRound();
        // With a repeat of 0 the first pass raises the round to 1 and ends the instance; with 2 it
        // ends after three passes.
        if (repeat_ >= 0 && round_ > repeat_)
            removeSelf();
    }
    if (currentFrame_ != target)
        quadsDirty_ = true;
    currentFrame_ = target;
}

void KPXMovieClipInstance::stepFrames(int target, double now) {
    if (currentFrame_ == stopFrame_)
        stopped_ = true;
    // Standing on the target fires nothing: a frame's events wait until the clock moves on. From
    // frame 3 to target 5 the events of 3 and 4 fire, and those of 5 only later.
    if (stopped_ || currentFrame_ == target)
        return;
    // Each pass moves one frame on and wraps at the end, so the walk reaches the target within one
    // round of the clip; a jump ends it at once.
    while (currentFrame_ != target) {
        fire(kEnterFrame, nullptr, nullptr, KPX_EVENT_PLAIN);
        fireFrameEvents(target, now);
        // A STOP leaves here with its own frame still shown. A jump has set the current frame and
        // the target to the same number.
        if (stopped_ || currentFrame_ == target)
            return;
        // A listener put the clock before frame 0: the clip waits there, as after a delay.
        if (currentFrame_ < 0) {
            quadsDirty_ = true;
            return;
        }
        ++currentFrame_;
        if (currentFrame_ >= clip_->getFrameCount()) {
            endRound();
            if (repeat_ >= 0 && round_ > repeat_) {
                removeSelf();
                return;
            }
            // A listener that stops the clip at the pass end keeps the frame it chose, for example
            // 3 after gotoAndStop(3).
            if (!stopped_)
                currentFrame_ = 0;
        }
        quadsDirty_ = true;
    }
}

void KPXMovieClipInstance::jump(const KPXMovieEvent& event, int& target, double now) {
    // A frame past the clip's end could never be reached by stepping: it is held at the last frame.
    int frame = std::min(jumpFrame(event), clip_->getFrameCount() - 1);
    // Uses this update's time instead of a new clock reading, so the jump and the walk refer to
    // the same moment.
    setCurrentFrame(frame, now);
    target = frame;
}

void KPXMovieClipInstance::fireFrameEvents(int& target, double now) {
    // Starts with the events running so far; each one found again in this frame is struck out, and
    // what remains has ended. With A on frame 3, A and B on 4 and B on 5, frame 3 begins A, frame
    // 4 continues A and begins B, and frame 5 continues B and ends A.
    std::map<std::string, const KPXMovieEvent*> previous = running_;
    // A listener may have moved the frame past the clip's end (a stop at the pass end) or before its
    // start (a jump to a negative frame): no events there.
    if (currentFrame_ >= 0 && currentFrame_ < clip_->getFrameCount()) {
        for (const KPXEventInfo& info : clip_->getEvents(currentFrame_)) {
            if (!info.event)
                continue;
            const KPXMovieEvent& event = *info.event;
            const std::string& name = event.getName();
            // Control events take effect before their listeners are called, so a listener sees the
            // new state and can override it. The rest of this frame's events still fire after a
            // jump.
            if (name == kStop) {
                stopped_ = true;
            } else if (name == kGotoStop) {
                stopped_ = true;
                jump(event, target, now);
            } else if (name == kGotoPlay) {
                stopped_ = false;
                jump(event, target, now);
            }
            _kpxContinueEventState state = KPX_EVENT_PLAIN;
            if (event.isContinue()) {
                state = previous.erase(event.getKey()) > 0 ? KPX_EVENT_CONTINUE : KPX_EVENT_BEGIN;
                running_[event.getKey()] = &event;
            }
            // A marker without a positive width counts as no placement, and listeners get null.
            const kpxEventExData* placement = info.placement.width > 0 ? &info.placement : nullptr;
            fire(name, &event, placement, state);
        }
    }
    // Ends come after this frame's own events. Outside the clip no event was struck out, so all
    // that were running end here.
    for (const auto& [key, event] : previous) {
        fire(event->getName(), event, nullptr, KPX_EVENT_END);
        running_.erase(key);
    }
}
