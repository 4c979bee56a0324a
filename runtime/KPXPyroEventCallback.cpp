/*
 * Drives particle nodes from the firings of one clip instance. A begin or continue firing looks up
 * the node for the text's first word in running_, creates it if there is no entry, places it on
 * the marker and starts it. An end firing takes the entry out of running_ and stops the node: at
 * once, left to the stage, or tracked in stopping_ until it reports its stop. Nodes in stopping_
 * are also stopped when the instance is removed or destroyed.
 */
#include "runtime/KPXPyroEventCallback.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "runtime/KPXMemFile.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipStage.h"
#include "runtime/KPXPyroOb.h"
#include "runtime/PPNode.h"
#include "runtime/PyroKPXEventData.h"

namespace {

// A file named by a clip is looked up among the game's files only: no absolute path, no "..".
bool isSafePath(const std::string& path) {
    if (path.empty() || path.front() == '/')
        return false;
    std::size_t from = 0;
    // Compares whole parts between slashes: "a/../b" is refused, while "a/..b" passes.
    while (from <= path.size()) {
        std::size_t slash = path.find('/', from);
        if (slash == std::string::npos)
            slash = path.size();
        if (path.compare(from, slash - from, "..") == 0 && slash - from == 2)
            return false;
        from = slash + 1;
    }
    return true;
}

}  // namespace

KPXPyroEventCallback* KPXPyroEventCallback::create(KPXMovieClipStage* stage, KPXPyroOb* observer,
                                                   KPXMovieClipInstance* instance) {
    auto* callback = new KPXPyroEventCallback(stage, observer, instance);
    callback->autorelease();
    return callback;
}

KPXPyroEventCallback::KPXPyroEventCallback(KPXMovieClipStage* stage, KPXPyroOb* observer,
                                           KPXMovieClipInstance* instance)
    : stage_(stage), observer_(engine::retained(observer)), instance_(instance) {}

KPXPyroEventCallback::~KPXPyroEventCallback() {
    // Must come before the release, which may destroy the observer.
    observer_->forget(instance_, this);
    engine::releaseAndClear(observer_);
}

float KPXPyroEventCallback::normalizedAngle(float degrees) {
    if (!std::isfinite(degrees))
        return 0;
    // fmod keeps the sign: -450 leaves -90, which becomes 270. A tiny negative angle can round up
    // to exactly 360 in the addition, hence the last test.
    float angle = std::fmod(degrees, 360.0f);
    if (angle < 0)
        angle += 360.0f;
    return angle >= 360.0f ? 0 : angle;
}

// An end firing may come without a placement, as it only stops the node; begin and continue need
// one to position it.
bool KPXPyroEventCallback::onPyroEvent(KPXMovieClipInstance* instance, const char*, const char* data,
                                       int length, const kpxEventExData* placement,
                                       _kpxContinueEventState state, void* event) {
    // Particle events are continuing events with a marker.
    if (!data || length <= 0 || state == KPX_EVENT_PLAIN || (state != KPX_EVENT_END && !placement))
        return true;
    const PyroKPXEventData* text =
        observer_->eventData(static_cast<const KPXMovieEvent*>(event), data, length);
    if (!text)
        return true;
    // Keeps this object alive until the method returns, in case a call below drops the last other
    // reference.
    engine::RefPtr<KPXPyroEventCallback> keep(this);
    auto it = running_.find(text->firstWord);
    if (state == KPX_EVENT_END) {
        if (it != running_.end()) {
            engine::RefPtr<PPLib::PPNode> node = it->second;
            // Erased before stopping, so that a new begin with the same first word creates a fresh
            // node while this one dies out.
            running_.erase(it);
            end(instance, *text, node);
        }
        return true;
    }
    engine::RefPtr<PPLib::PPNode> node;
    if (it != running_.end()) {
        node = it->second;
    } else {
        node = createNode(*text);
        running_[text->firstWord] = node;
        if (node)
            stage_->addChild(node.get(), text->zorder);
    }
    // A file that gave no node is remembered as running without one: nothing more happens for it.
    if (!node)
        return true;
    // Placed before it is started, and again on each further begin or continue firing, so the node
    // follows the marker.
    place(node.get(), instance, *placement, *text);
    if (!node->isStart())
        node->start();
    return true;
}

void KPXPyroEventCallback::end(KPXMovieClipInstance* instance, const PyroKPXEventData& text,
                               engine::RefPtr<PPLib::PPNode> node) {
    if (!node)
        return;
    if (!text.slowstop) {
        node->stop();
        node->removeFromParent();
    } else if (text.maxlifeStage) {
        // Fades out on the stage on its own, even after the instance is gone.
        node->setAutoRemoveFromParent(true);
        node->slowStop();
    } else {
        // This node's dying out is bound to the instance: it is recorded and listened to before
        // slowStop(), so a stop reported during that call is already handled.
        if (std::find(stopping_.begin(), stopping_.end(), node) == stopping_.end())
            stopping_.push_back(node);
        node->addCallback(this);
        if (!listensForRemoval_) {
            instance->addEventListener(KPXMovieClipInstance::kInstanceRemove,
                                       kpx_event_selector(KPXPyroEventCallback::onInstanceRemoveEvent), this);
            listensForRemoval_ = true;
        }
        node->slowStop();
    }
}

engine::RefPtr<PPLib::PPNode> KPXPyroEventCallback::createNode(const PyroKPXEventData& text) {
    const char* emitter = text.emitter.empty() ? nullptr : text.emitter.c_str();
    // Files held by the stage win over the path lookup; the path test applies only to the latter.
    if (KPXMemFile* file = stage_->getMemFile(text.file)) {
        return PPLib::PPNode::createWithPPFileData(file->getData(), file->getLen(), file->getKey(), emitter,
                                                   false);
    }
    if (!isSafePath(text.file)) {
        engine::log("particle file refused: a clip may name only a relative path without \"..\"");
        return nullptr;
    }
    return PPLib::PPNode::createWithPPFilePath(text.file, emitter, false);
}

void KPXPyroEventCallback::place(PPLib::PPNode* node, KPXMovieClipInstance* instance,
                                 const kpxEventExData& placement, const PyroKPXEventData& text) {
    const float sx = instance->getScaleX(), sy = instance->getScaleY();
    const engine::Point& at = instance->getPosition();
    // The marker centre is scaled by the instance and then moved to it: scale 2, centre 10 and
    // position 100 give 120.
    node->setPosition(sx * placement.centerX + at.x, sy * placement.centerY + at.y);
    node->setScale(sx * placement.scale * text.scale);
    node->setRotation(normalizedAngle(placement.rotation + text.rotation));
}

bool KPXPyroEventCallback::onInstanceRemoveEvent(KPXMovieClipInstance*, const char*, const char*, int,
                                                 const kpxEventExData*, _kpxContinueEventState, void*) {
    stopStopping();
    return true;
}

// May follow the removal event; a second pass over an empty set does nothing.
void KPXPyroEventCallback::instanceGone() {
    stopStopping();
}

void KPXPyroEventCallback::stopStopping() {
    engine::RefPtr<KPXPyroEventCallback> keep(this);
    // Each stop takes its node out of the set (ppNodeStopCallback): walk a copy.
    std::vector<engine::RefPtr<PPLib::PPNode>> nodes = stopping_;
    for (auto& node : nodes)
        node->stop();
    stopping_.clear();
}

void KPXPyroEventCallback::ppNodeStopCallback(PPLib::PPNode* node, float) {
    // The set may hold the last reference, so the node is kept until it has left its parent.
    engine::RefPtr<PPLib::PPNode> keep(node);
    std::erase(stopping_, engine::RefPtr<PPLib::PPNode>(node));
    node->removeFromParent();
}
