#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"

namespace engine {
class Array;
}

namespace mox {

class MoxASObject;

// One header of a packet: a name, a must-understand flag and a value.
class MoxAMFMessageHeader : public engine::Ref {
public:
    static MoxAMFMessageHeader* messageHeaderWithName(std::string_view name, MoxASObject* value,
                                                      bool mustUnderstand);  // auto-released
    ~MoxAMFMessageHeader() override;

    const std::string& getName() const { return name_; }
    bool getMustUnderstand() const { return mustUnderstand_; }
    MoxASObject* getValue() const { return value_; }

private:
    MoxAMFMessageHeader() = default;
    std::string name_;
    bool mustUnderstand_ = false;
    MoxASObject* value_ = nullptr;  // retained
};

// One body of a packet: a target, a response text and a value.
class MoxAMFMessageBody : public engine::Ref {
public:
    static MoxAMFMessageBody* messageBodyWithTarget(std::string_view target, std::string_view response,
                                                    MoxASObject* value);  // auto-released
    // The response is "/n".
    static MoxAMFMessageBody* messageBodyWithTarget(std::string_view target, int n, MoxASObject* value);
    ~MoxAMFMessageBody() override;

    const std::string& getTarget() const { return target_; }
    const std::string& getResponse() const { return response_; }
    MoxASObject* getValue() const { return value_; }
    void setTarget(std::string_view target) { target_ = target; }
    void setResponse(int n);  // "/n"
    void setValue(MoxASObject* value);

private:
    MoxAMFMessageBody() = default;
    std::string target_;
    std::string response_;
    MoxASObject* value_ = nullptr;  // retained
};

// A packet: a version (3), headers and bodies.
class MoxAMFMessage : public engine::Ref {
public:
    static constexpr std::uint16_t kVersion = 3;

    static MoxAMFMessage* create();  // auto-released, version 3, no headers or bodies
    ~MoxAMFMessage() override;

    std::uint16_t getVersion() const { return version_; }
    void setVersion(std::uint16_t version) { version_ = version; }

    std::size_t getHeaderCount() const;
    std::size_t getBodyCount() const;
    MoxAMFMessageHeader* operator()(std::size_t index) const;  // header, null when out of range
    MoxAMFMessageBody* operator[](std::size_t index) const;    // body, null when out of range
    // The value of the first header of that name, or null.
    MoxASObject* getHeaderDataByName(std::string_view name) const;

    void addHeader(MoxAMFMessageHeader* header);
    void addBody(MoxAMFMessageBody* body);

private:
    MoxAMFMessage();
    std::uint16_t version_ = kVersion;
    engine::Array* headers_;
    engine::Array* bodies_;
};

}  // namespace mox
