#pragma once

#include <memory>
#include <string>
#include <vector>

namespace devserver {

// One WebSocket connection accepted by a loopback server. send/sendText/close may be called from
// any thread (they are queued onto the server's io thread) and do nothing once it is closed.
class WsConnection {
public:
    virtual ~WsConnection() = default;
    virtual void send(std::string bytes) = 0;  // one binary message
    void send(const std::vector<unsigned char>& bytes) { send(std::string(bytes.begin(), bytes.end())); }
    virtual void sendText(std::string text) = 0;
    virtual void close() = 0;  // a normal close handshake, then the connection ends
    virtual bool isOpen() const = 0;
    virtual std::string target() const = 0;  // the request target of the upgrade
};

}  // namespace devserver
