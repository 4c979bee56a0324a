/*
 * Turns queued command texts into enciphered packets on one socket and unpacks the replies that
 * come back. sendCommand builds the request array, wraps it in a message, then encodes and
 * enciphers it; onMessage goes the other way through readReply and hands the value to the game
 * state. Callbacks that change state or deliver data first compare their socket with socket_.
 * open_ and silentClose_ together decide in onClose whether a loss is reported, so closeCurConnect
 * sets its flag before closing.
 */
#include "net/MoxWebSocketManager.h"

#include <charconv>
#include <utility>

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "platform/GameStateSeam.h"

namespace {

// sendCommand and setNextPacketNumber share this count through the returned reference; it starts
// at 1 and a reconnect does not reset it.
int& packetCounter() {
    static int next = 1;
    return next;
}

// The leading decimal number of a text (0 when there is none).
int leadingNumber(std::string_view text) {
    // from_chars leaves value untouched when no number leads the text or it overflows an int, so
    // both cases return 0; "12ab" gives 12.
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

MoxWebSocketManager::~MoxWebSocketManager() {
    closeCurConnect(true);
}

bool MoxWebSocketManager::startConnect(const char* address) {
    std::string target = address ? address : "";
    int state = getReadyState();
    if (target == address_ && (state == 0 || state == 1))
        return true;
    // Replacing the connection is the client's own doing: not a loss to report.
    closeCurConnect(true);
    address_ = target;
    return openSocket();
}

bool MoxWebSocketManager::reConnect() {
    int state = getReadyState();
    if (state == 0 || state == 1)
        return true;
    closeCurConnect(true);
    return openSocket();
}

bool MoxWebSocketManager::openSocket() {
    auto* ws = new engine::WebSocket();
    // socket_ is set only once init succeeds, so a refused socket is never the current one:
    // onClose would ignore it, and it is deleted here alone.
    if (!ws->init(*this, address_)) {
        delete ws;
        return false;
    }
    socket_ = ws;
    return true;
}

void MoxWebSocketManager::closeCurConnect(bool silent) {
    if (!socket_) {
        // With nothing to close, no onClose will come to reset the flag, and a leftover true would
        // silence the next real loss.
        silentClose_ = false;
        return;
    }
    silentClose_ = silent;
    // The engine reports the close before close() returns; onClose deletes the socket.
    socket_->close();
}

int MoxWebSocketManager::getReadyState() const {
    return socket_ ? static_cast<int>(socket_->getReadyState()) : kStateClosed;
}

// A single text is split at its first bar: "12|a|b" gives command 12 with arguments "a|b", and
// "12" alone gives empty arguments. An empty queue takes the batch form, with no texts after the
// command number.
mox::MoxASObject* MoxWebSocketManager::createRequest(const std::vector<std::string>& queue, int sequence,
                                                     const std::string& token) {
    mox::MoxASObject* request = mox::MoxASObject::objectArrayWithCapacity(queue.size() + 3);
    engine::Array* items = request->getChildren();
    items->addObject(mox::MoxASObject::objectWithString(token.c_str()));
    items->addObject(mox::MoxASObject::objectWithInt(sequence));
    if (queue.size() == 1) {
        std::string_view text = queue.front();
        std::size_t bar = text.find('|');
        std::string args = bar == std::string_view::npos ? std::string() : std::string(text.substr(bar + 1));
        items->addObject(mox::MoxASObject::objectWithInt(leadingNumber(text.substr(0, bar))));
        items->addObject(mox::MoxASObject::objectWithString(args.c_str()));
        return request;
    }
    items->addObject(mox::MoxASObject::objectWithInt(kBatchCommand));
    for (const std::string& text : queue)
        items->addObject(mox::MoxASObject::objectWithString(text.c_str()));
    return request;
}

void MoxWebSocketManager::setNextPacketNumber(int number) {
    packetCounter() = number;
}

void MoxWebSocketManager::sendCommand(const std::vector<std::string>& queue, int sequence) {
    if (!socket_ || socket_->getReadyState() != engine::WebSocket::State::OPEN) {
        engine::log("error sendComand _wsiSendBinary is null or is no open");
        GameStateSeam::get()->showNetWorkError(true, kSendWhileClosedSite);
        return;
    }
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    // The number is taken only after the open check, so a refused send leaves no gap in the count.
    message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget(
        "", packetCounter()++, createRequest(queue, sequence, GameStateSeam::get()->sessionToken())));
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->inputMessage(message);
    auto length = static_cast<int>(codec->getLength());
    btea(codec->getData(), length, true);
    socket_->send(codec->getData(), static_cast<unsigned int>(length));
}

void MoxWebSocketManager::onOpen(engine::WebSocket* ws) {
    if (ws != socket_)
        return;
    engine::log("Websocket (%p) opened", static_cast<void*>(ws));
    open_ = true;
}

void MoxWebSocketManager::onError(engine::WebSocket*, const engine::WebSocket::ErrorCode& error) {
    engine::log("Error was fired, error code: %d", static_cast<int>(error));
}

void MoxWebSocketManager::onClose(engine::WebSocket* ws) {
    engine::log("MoxWebSocketManager instance (%p) closed.", static_cast<void*>(this));
    // A close of a socket that is no longer the current one must not drop the current one.
    if (ws != socket_)
        return;
    // Cleared before the report: if showNetWorkError leads to a reconnect, that makes a new
    // socket_, and the delete below still frees only the old one through ws.
    socket_ = nullptr;
    const bool wasOpen = std::exchange(open_, false);
    if (silentClose_) {
        silentClose_ = false;
    } else if (wasOpen) {
        GameStateSeam::get()->showNetWorkError(true, kClosedSite);
    } else {
        // A connection that never opened is no lost channel: whoever connected reads the ready state
        // and reports it (the start-up's connection dialog).
        engine::log("the connection to the game server did not open");
    }
    delete ws;
}

void MoxWebSocketManager::onMessage(engine::WebSocket* ws, const engine::WebSocket::Data& data) {
    if (ws != socket_ || !open_ || !data.isBinary)
        return;
    mox::MoxASObject* reply = nullptr;
    std::string error;
    if (!readReply(data.bytes, data.len, reply, error)) {
        engine::log("unreadable reply dropped: %s", error.c_str());
        return;
    }
    // reply can be null here: a readable packet without a body value is still passed on as an
    // answer.
    GameStateSeam::get()->handleSocketReply(reply);
}

bool MoxWebSocketManager::readReply(const void* bytes, std::size_t length, mox::MoxASObject*& reply,
                                    std::string& error) {
    reply = nullptr;
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    // The frame is copied into the codec first, because deciphering rewrites the bytes in place
    // and the received ones are const.
    codec->writeBytes(bytes, length);
    btea(codec->getData(), static_cast<int>(codec->getLength()), false);
    mox::MoxAMFMessage* message = codec->outputMessage();
    if (!message) {
        error = codec->getError();
        return false;
    }
    mox::MoxAMFMessageBody* body = (*message)[0];
    reply = body ? body->getValue() : nullptr;
    return true;
}
