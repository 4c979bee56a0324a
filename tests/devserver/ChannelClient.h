/*
 * Acts as a hand-driven peer for the game channel in tests. As the socket's delegate it stores
 * binary frames in arrival order; send encodes a request array, enciphers it and puts it on the
 * wire, and reply undoes the same steps for one stored frame. Nothing here waits, so a test has to
 * let the socket open before sending and let a frame arrive before reading it.
 */
#pragma once

// The game's side of the loopback game channel, spoken by hand over the engine's WebSocket client:
// enciphered request arrays out, replies in.

#include <string>
#include <vector>

#include "engine/net/WebSocket.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

namespace devserver::testing {

using mox::MoxASObject;

class ChannelClient : public engine::WebSocket::Delegate {
public:
    std::vector<std::string> frames;
    bool open = false;

    void onOpen(engine::WebSocket*) override { open = true; }
    void onMessage(engine::WebSocket*, const engine::WebSocket::Data& data) override {
        if (data.isBinary)
            frames.emplace_back(data.bytes, data.len);
    }
    void onClose(engine::WebSocket*) override { open = false; }
    void onError(engine::WebSocket*, const engine::WebSocket::ErrorCode&) override {}

    void send(engine::WebSocket& ws, int sequence, std::vector<MoxASObject*> tail) {
        // Two slots precede the tail, the token and the sequence number, so a tail of 3 elements
        // makes an array of 5.
        MoxASObject* request = MoxASObject::objectArrayWithCapacity(tail.size() + 2);
        request->getChildren()->addObject(MoxASObject::objectWithString("tok"));
        request->getChildren()->addObject(MoxASObject::objectWithInt(sequence));
        for (MoxASObject* element : tail)
            request->getChildren()->addObject(element);
        mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
        message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget("", sequence, request));
        mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
        codec->inputMessage(message);
        // The cipher works in place on the codec's buffer, so it has to run after inputMessage has
        // filled that buffer and before ws.send reads it.
        mox::xxtea(codec->getData(), static_cast<int>(codec->getLength()), true,
                   mox::CipherKeys::shared().getOutgoingKey());
        ws.send(codec->getData(), static_cast<unsigned int>(codec->getLength()));
    }

    // The reply value of frame i.
    MoxASObject* reply(std::size_t i) const {
        // An index with no frame yet throws std::out_of_range instead of yielding null.
        const std::string& frame = frames.at(i);
        mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
        codec->writeBytes(frame.data(), frame.size());
        mox::xxtea(codec->getData(), static_cast<int>(codec->getLength()), false,
                   mox::CipherKeys::shared().getIncomingKey());
        mox::MoxAMFMessage* message = codec->outputMessage();
        // Null covers both a message that did not decode and one without a first body.
        return message && (*message)[0] ? (*message)[0]->getValue() : nullptr;
    }
};

}  // namespace devserver::testing
