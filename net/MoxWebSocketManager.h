#pragma once

#include <string>
#include <vector>

#include "engine/net/WebSocket.h"
#include "platform/SingletonSeam.h"

namespace mox {
class MoxASObject;
}

// The one connection to the game server: opens and reopens it, reports an unexpected close of an
// open connection (a connection that never opened is its connector's to report), sends
// each batch of commands as one enciphered binary frame and hands each reply frame to the command
// queue's dispatcher. It keeps no queue of its own.
class MoxWebSocketManager : public SingletonSeam<MoxWebSocketManager>, public engine::WebSocket::Delegate {
public:
    static constexpr int kClosedSite = 6;
    static constexpr int kSendWhileClosedSite = 10;
    static constexpr int kStateClosed = 3;
    // The command number of a request that carries several command texts.
    static constexpr int kBatchCommand = 1;

    MoxWebSocketManager() = default;
    // Closes the socket silently.
    ~MoxWebSocketManager() override;

    // Connects unless already connecting or connected to that address; false when the engine
    // refused to start a connection.
    bool startConnect(const char* address);
    // Reopens the connection to the last address unless it is connecting or open.
    virtual bool reConnect();
    // Closes the current socket; a silent close is not reported.
    void closeCurConnect(bool silent);
    // 0 connecting, 1 open, 2 closing, 3 closed (also without a socket).
    int getReadyState() const;
    // Sends the queued command texts as one batch with that sequence number.
    void sendCommand(const std::vector<std::string>& queue, int sequence);

    // The request array of a batch: [token, sequence, type, args] for one command, [token, sequence,
    // 1, command texts...] for more. Auto-released.
    static mox::MoxASObject* createRequest(const std::vector<std::string>& queue, int sequence,
                                           const std::string& token);
    // The reply of a received frame: deciphered with the incoming key and read as a packet, the value
    // of its first body (null when it has none); false, with the reason, for a frame that cannot be read.
    static bool readReply(const void* bytes, std::size_t length, mox::MoxASObject*& reply,
                          std::string& error);
    // The packet counter runs for the whole process; tests set the number of the next packet.
    static void setNextPacketNumber(int number);

    void onOpen(engine::WebSocket* ws) override;
    void onMessage(engine::WebSocket* ws, const engine::WebSocket::Data& data) override;
    void onClose(engine::WebSocket* ws) override;
    void onError(engine::WebSocket* ws, const engine::WebSocket::ErrorCode& error) override;

private:
    // A new socket for the stored address; false (and no socket) when the engine refuses.
    bool openSocket();

    engine::WebSocket* socket_ = nullptr;  // owned
    std::string address_;
    bool open_ = false;
    bool silentClose_ = false;
};
