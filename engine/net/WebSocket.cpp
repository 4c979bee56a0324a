/*
 * Runs a WebSocket client across two threads: the connection lives on the network thread, its
 * owner and the delegate on the main thread. init() checks the address, picks a plain or a TLS
 * session and starts it; the session then resolves, connects, shakes hands and reads in a chain of
 * callbacks. Results travel back as events through MainThreadQueue to deliver(), which moves the
 * state and calls the delegate. The session is held by shared pointers, so it can outlive the
 * WebSocket that created it.
 */
#include "engine/net/WebSocket.h"

#include <chrono>
#include <deque>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "engine/core/MainThreadQueue.h"
#include "engine/net/NetThread.h"
#include "engine/net/Url.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// 64 MiB. A larger incoming message makes the read fail, and readNext() then ends the connection
// with a Close event.
constexpr std::size_t kMessageLimit = 64u * 1024u * 1024u;

}  // namespace

// What the network side reports; delivered to the owner on the main thread.
struct WebSocket::Event {
    enum class Kind { Open, Message, Error, Close };
    Kind kind = Kind::Close;
    std::string bytes;
    bool binary = false;
    ErrorCode error = ErrorCode::UNKNOWN;

    static Event of(Kind kind) {
        Event event;
        event.kind = kind;
        return event;
    }
};

// The owner as the posted events see it; cleared (on the main thread) when the owner stops
// listening, so late events find nobody.
struct WebSocket::Link {
    // Set in init() and read by the posted events, both on the main thread, so it needs no lock.
    WebSocket* owner = nullptr;

    virtual ~Link() = default;
    virtual void start() = 0;  // network thread
    virtual void send(std::string bytes, bool binary) = 0;
    virtual void close() = 0;  // ends the connection without reporting it

    static void post(const std::shared_ptr<Link>& link, Event event) {
        // The owner is checked when the event runs, not when it is posted. The captured pointer
        // keeps the link alive until then, even if the WebSocket is already gone.
        MainThreadQueue::instance().postResult([link, event = std::move(event)]() mutable {
            if (link->owner)
                link->owner->deliver(event);
        });
    }
};

namespace {

// One connection, over plain TCP or TLS depending on NextLayer. Handlers of pending operations
// capture a shared pointer to the session, so it lives until the last of them has run. After
// construction its members are used from handlers on the network context only, which is why
// start(), send() and close() merely post.
template <typename NextLayer>
class Session : public WebSocket::Link, public std::enable_shared_from_this<Session<NextLayer>> {
public:
    using Event = WebSocket::Event;

    // The extra arguments go to the layer below the WebSocket stream: the TLS context for wss,
    // nothing for ws.
    template <typename... Args>
    Session(Url url, std::string protocols, bool verifyPeer, std::chrono::seconds connectTimeout,
            Args&&... args)
        : url_(std::move(url)),
          protocols_(std::move(protocols)),
          verifyPeer_(verifyPeer),
          connectTimeout_(connectTimeout),
          resolver_(NetThread::instance().context()),
          timer_(NetThread::instance().context()),
          ws_(NetThread::instance().context(), std::forward<Args>(args)...) {}

    void start() override {
        asio::post(NetThread::instance().context(), [self = this->shared_from_this()] { self->begin(); });
    }

    void send(std::string bytes, bool binary) override {
        asio::post(NetThread::instance().context(),
                   [self = this->shared_from_this(), bytes = std::move(bytes), binary]() mutable {
                       if (self->ended_)
                           return;
                       self->outbox_.emplace_back(std::move(bytes), binary);
                       // A message stays at the front until its write has finished, so a size of 1
                       // means that no write is running. If A is still being written when B
                       // arrives, the size is 2 and B waits; the stream allows only one write at a
                       // time.
                       if (self->outbox_.size() == 1)
                           self->writeNext();
                   });
    }

    void close() override {
        asio::post(NetThread::instance().context(), [self = this->shared_from_this()] {
            if (self->ended_)
                return;
            // Set before the closing handshake, so a read or write that finishes meanwhile reports
            // nothing.
            self->ended_ = true;
            // An open connection says goodbye with a close frame and drops the socket once that
            // exchange ends or fails. Before the handshake there is no peer to tell, so the socket
            // is dropped at once.
            if (self->open_) {
                self->ws_.async_close(websocket::close_code::normal,
                                      [self](beast::error_code) { self->drop(); });
            } else {
                self->drop();
            }
        });
    }

private:
    std::shared_ptr<Link> link() { return this->shared_from_this(); }

    void begin() {
        if (ended_)
            return;
        // Resolving, connecting, the TLS and the WebSocket handshakes: a silent server ends in TIME_OUT.
        timer_.expires_after(connectTimeout_);
        timer_.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            // A cancelled wait arrives with an error and is ignored. The open_ test covers a timer
            // that expired just before the handshake handler could cancel it.
            if (!ec && !self->open_)
                self->failConnect(WebSocket::ErrorCode::TIME_OUT);
        });
        resolver_.async_resolve(
            url_.host, url_.port,
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                if (self->ended_)
                    return;
                if (ec)
                    return self->failConnect(WebSocket::ErrorCode::CONNECTION_FAILURE);
                // Tries the resolved endpoints in turn until one accepts, so an error here means
                // that none did.
                beast::get_lowest_layer(self->ws_).async_connect(
                    r, [self](beast::error_code e, const tcp::endpoint&) { self->onConnect(e); });
            });
    }

    void onConnect(beast::error_code ec) {
        if (ended_)
            return;
        if (ec)
            return failConnect(WebSocket::ErrorCode::CONNECTION_FAILURE);
        if constexpr (std::is_same_v<NextLayer, beast::tcp_stream>) {
            handshake();
        } else {
            auto& tls = ws_.next_layer();
            // Sends the host name in the TLS greeting, so a server with several names can choose
            // the right certificate. It has to be set before the handshake.
            if (!SSL_set_tlsext_host_name(tls.native_handle(), url_.host.c_str())) {
                return failConnect(WebSocket::ErrorCode::CONNECTION_FAILURE);
            }
            // Ties the certificate to the requested host; a valid certificate for another name
            // fails the handshake.
            if (verifyPeer_)
                tls.set_verify_callback(asio::ssl::host_name_verification(url_.host));
            tls.async_handshake(asio::ssl::stream_base::client,
                                [self = this->shared_from_this()](beast::error_code e) {
                                    if (self->ended_)
                                        return;
                                    if (e)
                                        return self->failConnect(WebSocket::ErrorCode::CONNECTION_FAILURE);
                                    self->handshake();
                                });
        }
    }

    void handshake() {
        ws_.read_message_max(kMessageLimit);
        if (!protocols_.empty()) {
            // The decorator edits the upgrade request just before it is sent, and holds its own
            // copy of the offer.
            ws_.set_option(
                websocket::stream_base::decorator([protocols = protocols_](websocket::request_type& request) {
                    request.set(beast::http::field::sec_websocket_protocol, protocols);
                }));
        }
        ws_.async_handshake(url_.hostHeader(), url_.target,
                            [self = this->shared_from_this()](beast::error_code ec) {
                                if (self->ended_)
                                    return;
                                if (ec)
                                    return self->failConnect(WebSocket::ErrorCode::CONNECTION_FAILURE);
                                self->open_ = true;
                                self->timer_.cancel();
                                // Posted before the first read starts, so Open is queued ahead of
                                // the first message.
                                Link::post(self->link(), Event::of(Event::Kind::Open));
                                self->readNext();
                            });
    }

    void readNext() {
        ws_.async_read(inbox_, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (self->ended_)
                return;
            if (ec) {
                // The server closed, or the connection was lost: either way the socket is closed now.
                self->ended_ = true;
                self->drop();
                Link::post(self->link(), Event::of(Event::Kind::Close));
                return;
            }
            Event event = Event::of(Event::Kind::Message);
            event.bytes = beast::buffers_to_string(self->inbox_.data());
            event.binary = self->ws_.got_binary();
            // Reads append to the buffer, so without this the next message would begin with the
            // bytes of this one.
            self->inbox_.consume(self->inbox_.size());
            Link::post(self->link(), std::move(event));
            self->readNext();
        });
    }

    void writeNext() {
        // The write uses these bytes in place. Adding to the end of a deque leaves references to
        // its elements valid, so send() may queue more while the write runs.
        auto& [bytes, binary] = outbox_.front();
        ws_.binary(binary);
        ws_.async_write(asio::buffer(bytes),
                        [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                            if (ec || self->ended_) {
                                self->outbox_.clear();
                                return;  // the read side reports the loss
                            }
                            self->outbox_.pop_front();
                            if (!self->outbox_.empty())
                                self->writeNext();
                        });
    }

    // The first failure wins. When the timer fires, drop() makes the pending resolve or connect
    // finish with an error, but its handler finds ended_ set and reports nothing more.
    void failConnect(WebSocket::ErrorCode error) {
        if (ended_)
            return;
        ended_ = true;
        drop();
        Event failure = Event::of(Event::Kind::Error);
        failure.error = error;
        Link::post(link(), std::move(failure));
        Link::post(link(), Event::of(Event::Kind::Close));
    }

    // Aborts what is pending; the aborted handlers still run, with an error, and let go of the
    // session. The close error is ignored because the socket may never have been opened.
    void drop() {
        timer_.cancel();
        resolver_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    Url url_;
    std::string protocols_;  // the Sec-WebSocket-Protocol offer, empty for none
    bool verifyPeer_;
    std::chrono::seconds connectTimeout_;
    tcp::resolver resolver_;
    asio::steady_timer timer_;
    websocket::stream<NextLayer> ws_;
    beast::flat_buffer inbox_;
    std::deque<std::pair<std::string, bool>> outbox_;
    bool open_ = false;
    // Set once and never cleared. Whoever sets it posts the final events, or none when the owner
    // asked for the close.
    bool ended_ = false;
};

}  // namespace

WebSocket::WebSocket() = default;

WebSocket::~WebSocket() {
    closeSession();
}

bool WebSocket::init(Delegate& delegate, const std::string& url, const std::vector<std::string>* protocols) {
    if (started_)
        return false;
    auto parsed = Url::parse(url);
    if (!parsed || (parsed->scheme != "ws" && parsed->scheme != "wss"))
        return false;
    std::string offer;
    for (const auto& protocol : protocols ? *protocols : std::vector<std::string>{}) {
        // A comma or space would turn one name into several, and a line break would end the
        // header. The names "chat" and "v2" make the offer "chat, v2".
        if (protocol.empty() || protocol.find_first_of(",\r\n ") != std::string::npos)
            return false;
        offer += (offer.empty() ? "" : ", ") + protocol;
    }
    std::shared_ptr<Link> link;
    if (parsed->secure()) {
        link = std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(
            *parsed, offer, verifyPeer_, std::chrono::seconds(connectTimeout_),
            NetThread::instance().tlsContext(verifyPeer_));
    } else {
        link = std::make_shared<Session<beast::tcp_stream>>(*parsed, offer, verifyPeer_,
                                                            std::chrono::seconds(connectTimeout_));
    }
    // Set after the checks, so a refused address leaves the object free for another init(). It is
    // never cleared: one object serves one connection.
    started_ = true;
    delegate_ = &delegate;
    link_ = std::move(link);
    link_->owner = this;
    state_ = State::CONNECTING;
    link_->start();
    return true;
}

void WebSocket::send(const std::string& text) {
    // Text sent before onOpen or after closing is dropped, not kept for later.
    if (state_ == State::OPEN)
        link_->send(text, false);
}

void WebSocket::send(const unsigned char* binary, unsigned int length) {
    // The bytes are copied, so the caller may free the buffer on return.
    if (state_ == State::OPEN)
        link_->send(std::string(reinterpret_cast<const char*>(binary), length), true);
}

void WebSocket::close() {
    // This also covers an object without a successful init(), whose delegate_ is still null, and a
    // close() called again from inside onClose.
    if (state_ == State::CLOSED)
        return;
    state_ = State::CLOSED;
    closeSession();
    // The delegate may delete this object in onClose: nothing touches it afterwards.
    delegate_->onClose(this);
}

void WebSocket::closeSession() {
    if (!link_)
        return;
    // The owner is cleared first, so events already in the queue find nobody. Releasing link_ does
    // not destroy the session yet, as the handler posted by close() still holds it.
    link_->owner = nullptr;
    link_->close();
    link_.reset();
}

// The event belongs to the posted closure and not to this object, so it survives a delegate that
// deletes the WebSocket. For the same reason each case returns right after its callback without
// touching a member.
void WebSocket::deliver(Event& event) {
    switch (event.kind) {
        case Event::Kind::Open:
            if (state_ != State::CONNECTING)
                return;
            state_ = State::OPEN;
            delegate_->onOpen(this);
            return;
        case Event::Kind::Message: {
            if (state_ != State::OPEN)
                return;
            // Points into the event, so the delegate must copy what it wants to keep after
            // onMessage.
            Data data{event.bytes.data(), event.bytes.size(), event.binary};
            delegate_->onMessage(this, data);
            return;
        }
        case Event::Kind::Error:
            if (state_ == State::CLOSED)
                return;
            // The state is left alone here; the Close event that follows sets it. If the delegate
            // calls close() in onError, that later event finds no owner and onClose still comes
            // once.
            delegate_->onError(this, event.error);
            return;
        case Event::Kind::Close:
            if (state_ == State::CLOSED)
                return;
            state_ = State::CLOSED;
            closeSession();
            delegate_->onClose(this);
            return;
    }
}

}  // namespace engine
