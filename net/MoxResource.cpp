#include "net/MoxResource.h"

#include <utility>

#include "app/GameData.h"
#include "engine/base/Array.h"
#include "net/codec/MoxBuffer.h"

namespace mox {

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
    return GameData::exists() ? GameData::getInstance()->getSavePath() : std::string();
}

}  // namespace mox
