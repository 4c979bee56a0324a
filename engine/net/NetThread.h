#pragma once

#include <memory>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>

namespace engine {

// The network clients' one worker thread. Every socket of the HTTP and WebSocket clients lives on
// its io_context; results reach the game through MainThreadQueue. It starts on first use and is
// joined at process exit. Internal to engine/net: the public headers do not include it.
class NetThread {
public:
    static NetThread& instance();

    boost::asio::io_context& context() { return context_; }
    // TLS settings for https and wss: peers are verified against the system trust store unless
    // verification was turned off (self-signed loopback servers only).
    boost::asio::ssl::context& tlsContext(bool verifyPeer);

    NetThread(const NetThread&) = delete;
    NetThread& operator=(const NetThread&) = delete;
    ~NetThread();

private:
    NetThread();

    struct Running;
    boost::asio::io_context context_;
    boost::asio::ssl::context verifying_;
    boost::asio::ssl::context trusting_;
    std::unique_ptr<Running> running_;
};

}  // namespace engine
