#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// WebSocket client (ws and wss). init() starts connecting on the network thread; the delegate
// hears onOpen, onMessage, onError and onClose on the main thread, from the frame's MainThreadQueue
// drain (held, in order, while the director is paused). A failed connection reports onError, then onClose.
// onClose is always the last callback, comes exactly once, and close() delivers it before returning. The
// owner may delete the object inside any callback (usually onClose) or at any other time on the main thread;
// deleting it without close() drops the connection without callbacks. Call from the main thread only.
class WebSocket {
public:
    enum class State { CONNECTING = 0, OPEN = 1, CLOSING = 2, CLOSED = 3 };
    enum class ErrorCode { TIME_OUT = 0, CONNECTION_FAILURE = 1, UNKNOWN = 2 };

    struct Data {
        const char* bytes = nullptr;
        std::size_t len = 0;
        bool isBinary = false;
    };

    class Delegate {
    public:
        virtual ~Delegate() = default;
        virtual void onOpen(WebSocket* ws) = 0;
        virtual void onMessage(WebSocket* ws, const Data& data) = 0;
        virtual void onClose(WebSocket* ws) = 0;
        virtual void onError(WebSocket* ws, const ErrorCode& error) = 0;
    };

    WebSocket();
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    // False (and no callbacks) when the address cannot be used or init() was already called.
    bool init(Delegate& delegate, const std::string& url,
              const std::vector<std::string>* protocols = nullptr);
    void send(const std::string& text);                           // one text message
    void send(const unsigned char* binary, unsigned int length);  // one binary message
    void close();
    State getReadyState() const { return state_; }

    // Turns peer verification off for wss (self-signed loopback servers only); set before init().
    void setSslVerifyPeer(bool verify) { verifyPeer_ = verify; }
    // The longest wait for the connection, TLS and the opening handshake (onError TIME_OUT after it);
    // set before init().
    void setConnectTimeout(int seconds) { connectTimeout_ = seconds; }

    struct Link;
    struct Event;

private:
    void deliver(Event& event);
    void closeSession();

    Delegate* delegate_ = nullptr;
    State state_ = State::CLOSED;
    bool verifyPeer_ = true;
    int connectTimeout_ = 30;
    bool started_ = false;
    std::shared_ptr<Link> link_;
};

}  // namespace engine
