#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {
class Array;
}

namespace mox {

class MoxBuffer;

// Something fetched by name or address: its status, its bytes and who listens for it. Base of the
// AMF call object; also gives the file helpers the save folder.
class MoxResource : public engine::Ref {
public:
    enum Status : std::uint8_t { kPending = 1, kLoaded = 2, kLoadedAgain = 3, kFailed = 4 };

    explicit MoxResource(std::string name);
    ~MoxResource() override;

    const std::string& getName() const { return name_; }
    Status getStatus() const { return status_; }
    void setStatus(Status status) { status_ = status; }
    bool isPending() const { return status_ == kPending; }
    bool isLoaded() const { return status_ == kLoaded || status_ == kLoadedAgain; }
    bool isFailed() const { return status_ == kFailed; }
    MoxBuffer* getBuffer() const { return buffer_; }
    engine::Array* getListeners() const { return listeners_; }

    // The save folder of the global state ("" before it is settled).
    static std::string getUserDataBasePath();

private:
    std::string name_;
    Status status_ = kPending;
    MoxBuffer* buffer_;         // retained
    engine::Array* listeners_;  // retained
    std::string resourceName_;
};

}  // namespace mox
