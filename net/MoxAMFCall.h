#pragma once

#include <string>

#include "net/MoxResource.h"

namespace mox {

class MoxAMFMessage;
class MoxASObject;
class MoxHttpClient;

// One AMF call over HTTP: a packet of headers and bodies that stream() posts enciphered to the
// address, reading back the enciphered answer packet.
class MoxAMFCall : public MoxResource {
public:
    static constexpr const char* kContentType = "application/x-amf";
    // The connect, send and receive time-out when the server list sets none.
    static constexpr int kDefaultTimeoutSeconds = 20;

    static MoxAMFCall* create(const std::string& address, const std::string& name);  // auto-released
    MoxAMFCall(const std::string& address, const std::string& name);
    ~MoxAMFCall() override;

    // A header whose value is a string node of the text.
    void addHeader(const std::string& name, const std::string& text, bool mustUnderstand);
    // A body with the next packet number as its response "/n"; body 0 takes the target too.
    void addBody(const std::string& target, MoxASObject* value);
    // Posts the packet and keeps the answer: 1 on success, 0 otherwise (also when the server does not
    // take the connection or answer within the socket time-out).
    int stream();

    const std::string& getAddress() const { return address_; }
    MoxAMFMessage* getMessage() const { return message_; }
    MoxAMFMessage* getAnswer() const { return answer_; }

    // The answer packet a finished exchange left in the client: its body deciphered and decoded; null
    // when it is empty, of another version or not a packet.
    static MoxAMFMessage* readAnswer(const MoxHttpClient& client);

    // The process-wide packet counter: 1 first, one more per call.
    static int nextPacketNumber();

private:
    std::string address_;
    MoxAMFMessage* message_;           // retained
    MoxAMFMessage* answer_ = nullptr;  // retained
};

}  // namespace mox
