/*
 * Builds an AMF packet, posts it enciphered and keeps the decoded reply. Headers and bodies
 * collect in message_; stream encodes them into a codec buffer, enciphers that in place, has an
 * HTTP client send it and passes the client to readAnswer, which undoes the two steps. Headers and
 * bodies must be added before stream, which encodes the message as it stands. A failed exchange
 * leaves the answer of an earlier one in place.
 */
#include "net/MoxAMFCall.h"

#include <atomic>
#include <memory>

#include "net/MoxHttpClient.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "platform/GameStateSeam.h"

namespace mox {

int MoxAMFCall::nextPacketNumber() {
    // Atomic, so that calls made on several threads still get different numbers.
    static std::atomic<int> counter{0};
    return ++counter;
}

MoxAMFCall* MoxAMFCall::create(const std::string& address, const std::string& name) {
    auto* call = new MoxAMFCall(address, name);
    call->autorelease();
    return call;
}

MoxAMFCall::MoxAMFCall(const std::string& address, const std::string& name)
    : MoxResource(name), address_(address), message_(engine::retained(MoxAMFMessage::create())) {}

MoxAMFCall::~MoxAMFCall() {
    engine::releaseAndClear(message_);
    engine::releaseAndClear(answer_);
}

void MoxAMFCall::addHeader(const std::string& name, const std::string& text, bool mustUnderstand) {
    message_->addHeader(MoxAMFMessageHeader::messageHeaderWithName(
        name, MoxASObject::objectWithString(text.c_str()), mustUnderstand));
}

void MoxAMFCall::addBody(const std::string& target, MoxASObject* value) {
    // The body goes in first, because an empty message has no body 0 for the next line to reach.
    message_->addBody(MoxAMFMessageBody::messageBodyWithTarget(target, nextPacketNumber(), value));
    (*message_)[0]->setTarget(target);
}

int MoxAMFCall::stream() {
    MoxAMFCodec* packet = MoxAMFCodec::create();
    packet->inputMessage(message_);
    std::unique_ptr<MoxHttpClient> client(MoxHttpClient::httpClientWithUrl(address_));
    client->setMethod("POST");
    client->setBody(packet);
    // Without a time-out from the server list a silent server would hold the call for ever.
    const int timeout = GameStateSeam::get()->socketTimeout();
    client->setTimeout(timeout > 0 ? timeout : kDefaultTimeoutSeconds, 0);
    client->setContentType(kContentType);
    // The client already holds this packet but reads its bytes only in process, so enciphering
    // must happen between the two.
    btea(packet->getData(), static_cast<int>(packet->getLength()), true);
    const int result = client->process();
    MoxBuffer* received = client->getReceiveBuffer();
    if (result <= 0 || !received)
        return 0;

    MoxAMFMessage* message = readAnswer(*client);
    if (!message)
        return 0;
    engine::assignRetained(answer_, message);
    return 1;
}

MoxAMFMessage* MoxAMFCall::readAnswer(const MoxHttpClient& client) {
    const MoxBuffer* received = client.getReceiveBuffer();
    if (!received)
        return nullptr;
    // The body of the answer is what the client left unread.
    std::size_t length = received->getAvailable();
    // With a content length of 100 and 120 unread bytes, 100 are taken; without that header the
    // length is -1 and all unread bytes count.
    if (client.getContentLength() >= 0 && static_cast<std::size_t>(client.getContentLength()) < length) {
        length = static_cast<std::size_t>(client.getContentLength());
    }
    MoxAMFCodec* answer = MoxAMFCodec::create();
    // Deciphering rewrites the bytes, so it works on a copy and leaves the client's buffer as it
    // was.
    answer->writeBytes(received->getReadPointer(), length);
    btea(answer->getData(), static_cast<int>(answer->getLength()), false);
    // The length is tested first, so that neither byte is read past the end of a short answer.
    if (answer->getLength() < 2 || answer->getData()[0] != 0x00 ||
        answer->getData()[1] != MoxAMFMessage::kVersion) {
        return nullptr;
    }
    return answer->outputMessage();
}

}  // namespace mox
