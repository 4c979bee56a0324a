#pragma once

#include <atomic>
#include <deque>
#include <memory>
#include <string>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "devserver/HttpServer.h"
#include "devserver/WsConnection.h"

namespace devserver {

// A connection a loopback server holds; stop() aborts the ones still there (internal).
class ServerConnection {
public:
    virtual ~ServerConnection() = default;
    virtual void abort() = 0;  // on the server's thread, or after it has been joined
};

// The accepted side of a WebSocket: reads frames until the peer closes, hands each to the hooks. A
// failed read (the peer gone, a broken frame) ends the session and closes its socket; messages are
// written one at a time, each kept until its write has finished.
class WsSession : public WsConnection,
                  public ServerConnection,
                  public std::enable_shared_from_this<WsSession> {
public:
    WsSession(boost::beast::tcp_stream stream, HttpServer::WebSocketHooks hooks, std::string target);

    void start(boost::beast::http::request<boost::beast::http::string_body> upgrade);

    void send(std::string bytes) override;
    void sendText(std::string text) override;
    void close() override;
    bool isOpen() const override { return open_; }
    std::string target() const override { return target_; }
    void abort() override;

    // Bound on one received message.
    static constexpr std::size_t kMessageLimit = 16u * 1024u * 1024u;

private:
    void queue(std::string bytes, bool binary);
    void readNext();
    void writeNext();
    void ended();

    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    HttpServer::WebSocketHooks hooks_;
    std::string target_;
    boost::beast::flat_buffer inbox_;
    std::deque<std::pair<std::string, bool>> outbox_;  // the front is being written while writing_
    bool writing_ = false;
    std::atomic<bool> open_{false};
    bool closing_ = false;
    bool reported_ = false;
};

}  // namespace devserver
