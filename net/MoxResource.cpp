/*
 * Gives a resource its own buffer and listener array for life and looks up the save folder.
 */
#include "net/MoxResource.h"

#include <utility>

#include "engine/base/Array.h"
#include "net/codec/MoxBuffer.h"
#include "platform/GameStateSeam.h"

namespace mox {

// The argument is moved into name_ first, so resourceName_ must copy name_, not name.
MoxResource::MoxResource(std::string name)
    : name_(std::move(name)),
      buffer_(engine::retained(MoxBuffer::create())),
      listeners_(engine::retained(engine::Array::create())),
      resourceName_(name_) {}

MoxResource::~MoxResource() {
    engine::releaseAndClear(buffer_);
    engine::releaseAndClear(listeners_);
}

std::string MoxResource::getUserDataBasePath() {
    return GameStateSeam::get()->getSavePath();
}

}  // namespace mox
