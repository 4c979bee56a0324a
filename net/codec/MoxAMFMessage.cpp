/*
 * Builds and holds the in-memory form of an AMF packet: a message with one array of headers and
 * one of bodies, each entry carrying a value object. The factories return auto-released objects,
 * so a caller that keeps one must retain it. An entry retains its value until destroyed, and the
 * message holds its two arrays for its whole life.
 */
#include "net/codec/MoxAMFMessage.h"

#include <cstdio>
#include <string>

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace mox {

MoxAMFMessageHeader* MoxAMFMessageHeader::messageHeaderWithName(std::string_view name, MoxASObject* value,
                                                                bool mustUnderstand) {
    auto* header = new MoxAMFMessageHeader();
    header->name_ = name;
    header->mustUnderstand_ = mustUnderstand;
    header->value_ = engine::retained(value);
    header->autorelease();
    return header;
}

MoxAMFMessageHeader::~MoxAMFMessageHeader() {
    engine::releaseAndClear(value_);
}

MoxAMFMessageBody* MoxAMFMessageBody::messageBodyWithTarget(std::string_view target,
                                                            std::string_view response, MoxASObject* value) {
    auto* body = new MoxAMFMessageBody();
    body->target_ = target;
    body->response_ = response;
    body->value_ = engine::retained(value);
    body->autorelease();
    return body;
}

MoxAMFMessageBody* MoxAMFMessageBody::messageBodyWithTarget(std::string_view target, int n,
                                                            MoxASObject* value) {
    // The empty response is only a placeholder that setResponse replaces. The other overload has
    // already auto-released the body, so it must not be released again here.
    MoxAMFMessageBody* body = messageBodyWithTarget(target, std::string_view(), value);
    body->setResponse(n);
    return body;
}

MoxAMFMessageBody::~MoxAMFMessageBody() {
    engine::releaseAndClear(value_);
}

void MoxAMFMessageBody::setResponse(int n) {
    // The longest result, "/-2147483648", takes 12 characters and the terminator, so 16 bytes hold
    // any 32-bit int; 3 gives "/3".
    char text[16];
    std::snprintf(text, sizeof text, "/%d", n);
    response_ = text;
}

void MoxAMFMessageBody::setValue(MoxASObject* value) {
    engine::assignRetained(value_, value);
}

MoxAMFMessage* MoxAMFMessage::create() {
    auto* message = new MoxAMFMessage();
    message->autorelease();
    return message;
}

MoxAMFMessage::MoxAMFMessage()
    : headers_(engine::retained(engine::Array::create())),
      bodies_(engine::retained(engine::Array::create())) {}

MoxAMFMessage::~MoxAMFMessage() {
    engine::releaseAndClear(headers_);
    engine::releaseAndClear(bodies_);
}

std::size_t MoxAMFMessage::getHeaderCount() const {
    return headers_->count();
}

std::size_t MoxAMFMessage::getBodyCount() const {
    return bodies_->count();
}

MoxAMFMessageHeader* MoxAMFMessage::operator()(std::size_t index) const {
    // The cast is unchecked and relies on addHeader putting nothing but headers in this array.
    return static_cast<MoxAMFMessageHeader*>(headers_->objectAtIndex(index));
}

MoxAMFMessageBody* MoxAMFMessage::operator[](std::size_t index) const {
    return static_cast<MoxAMFMessageBody*>(bodies_->objectAtIndex(index));
}

// Searches in insertion order, so the first of several headers with the same name wins. The value
// is not retained for the caller, and null can mean either no match or a header whose value is
// null.
MoxASObject* MoxAMFMessage::getHeaderDataByName(std::string_view name) const {
    for (engine::Ref* entry : *headers_) {
        auto* header = static_cast<MoxAMFMessageHeader*>(entry);
        if (header->getName() == name)
            return header->getValue();
    }
    return nullptr;
}

void MoxAMFMessage::addHeader(MoxAMFMessageHeader* header) {
    headers_->addObject(header);
}

void MoxAMFMessage::addBody(MoxAMFMessageBody* body) {
    bodies_->addObject(body);
}

}  // namespace mox
