#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/HttpTypes.h"

namespace devserver {

class WsConnection;

// A loopback HTTP/1.1 server on 127.0.0.1 with its own io thread: one request per connection
// (Connection: close), bounded header and body sizes and a read time-out per connection, replies
// always with Content-Length. Handlers run on the server's io thread; everything a test calls on
// the server is thread-safe. Faults injected by a test apply per path or to the next N requests.
// Subclasses install their handlers, then call startAccepting(); their destructors call stop()
// first, so that no handler runs while they are taken apart.
class HttpServer {
public:
    using Handler = std::function<Reply(const Request&)>;
    // A request that asks for a WebSocket upgrade is handed over with the connection's socket.
    struct WebSocketHooks {
        std::function<void(const std::shared_ptr<WsConnection>&)> onOpen;
        std::function<void(WsConnection&, const std::string& bytes, bool binary)> onFrame;
        std::function<void(WsConnection&)> onClose;
    };

    // Binds 127.0.0.1:port (0 = any free port) and starts the io thread; throws std::runtime_error
    // when the port cannot be bound.
    explicit HttpServer(unsigned short port = 0);
    virtual ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    unsigned short port() const { return port_; }
    std::string url() const;  // "http://127.0.0.1:<port>"

    // Stops listening (later connections are refused), closes every connection and joins.
    void stop();

    void injectFault(const std::string& path, Fault fault);  // every request for the path
    void injectFaultNext(int count, Fault fault);            // the next count requests
    void clearFaults();

    // The latest requests read (at most kRequestsKept), oldest first; requestCount() counts them all.
    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    static constexpr std::size_t kRequestsKept = 4096;

    struct Impl;

protected:
    void setHandler(Handler handler);
    void setWebSocketHooks(WebSocketHooks hooks);
    void startAccepting();

private:
    unsigned short port_ = 0;
    std::shared_ptr<Impl> impl_;
};

}  // namespace devserver
