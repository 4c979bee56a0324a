/*
 * Runs a small HTTP server on one io thread with Boost.Asio and Beast, and can spoil its own
 * replies on request. The constructor binds and listens, startAccepting() launches the thread, and
 * Impl::accept() turns a socket into an HttpSession. The session reads and records one request,
 * then passes the socket to a WsSession or answers through the handler and closes. Pending
 * operations own their session through shared_from_this(), while Impl keeps weak references for
 * stop(). State shared with callers' threads sits in Impl behind its mutex.
 */
#include "devserver/HttpServer.h"

#include <deque>
#include <stdexcept>
#include <thread>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include "devserver/WsSession.h"

namespace devserver {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// Bounds of what one connection may send and how long it may take.
constexpr std::uint32_t kHeaderLimit = 16u * 1024u;
constexpr std::uint64_t kBodyLimit = 1u * 1024u * 1024u;
constexpr std::chrono::seconds kReadTimeout{10};
constexpr std::chrono::seconds kWriteTimeout{30};
// 16 * 1024 + 1 = 16385, so the padding value alone is already longer than 16 KiB.
constexpr std::size_t kOverlongHeaderSize = 16u * 1024u + 1u;

Request toRequest(const http::request<http::string_body>& message) {
    Request request;
    request.method = std::string(message.method_string());
    request.target = std::string(message.target());
    for (const auto& field : message) {
        request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    }
    request.body = message.body();
    return request;
}

}  // namespace

struct HttpServer::Impl {
    // Declared first and so destroyed last: the acceptor refers to it, and handlers still pending
    // in it own their sessions.
    asio::io_context context;
    tcp::acceptor acceptor{context};
    std::thread thread;
    bool stopped = false;

    mutable std::mutex mutex;  // guards everything below
    Handler handler;
    WebSocketHooks hooks;
    std::map<std::string, Fault> pathFaults;
    std::deque<Fault> nextFaults;
    std::deque<Request> requests;
    std::size_t requestCount = 0;

    std::vector<std::weak_ptr<ServerConnection>> connections;  // server thread, or after the join

    void track(const std::shared_ptr<ServerConnection>& connection) {
        // Expired entries are dropped at each new connection, so the list does not grow with every
        // connection ever served.
        std::erase_if(connections, [](const auto& weak) { return weak.expired(); });
        connections.push_back(connection);
    }

    // The fault for this request, if any: a path's own first, else the next queued one.
    std::optional<Fault> takeFault(const std::string& path, bool atAccept) {
        std::lock_guard lock(mutex);
        // No path is known at accept time, so only a Refuse at the head of the queue is taken and
        // other kinds stay queued. With Refuse and Stall queued, the first connection is closed
        // unread and the request on the second is stalled, unless its path has a fault of its own.
        if (atAccept) {
            if (nextFaults.empty() || nextFaults.front().kind != Fault::Kind::Refuse)
                return std::nullopt;
            Fault fault = nextFaults.front();
            nextFaults.pop_front();
            return fault;
        }
        auto found = pathFaults.find(path);
        // A path's fault is returned without being removed and leaves the queue untouched, so
        // queued faults wait for a request to a path without one.
        if (found != pathFaults.end())
            return found->second;
        if (nextFaults.empty())
            return std::nullopt;
        Fault fault = nextFaults.front();
        nextFaults.pop_front();
        return fault;
    }

    void accept();
};

namespace {

// One HTTP exchange: read a request, answer it (or hand it to the WebSocket hooks), close.
class HttpSession : public ServerConnection, public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(HttpServer::Impl& server, tcp::socket socket)
        : server_(server), stream_(std::move(socket)), timer_(stream_.get_executor()) {}

    // The session must already be owned by a shared_ptr, or shared_from_this() throws. The
    // callback's self then keeps it alive until the read ends.
    void start() {
        parser_.emplace();
        parser_->header_limit(kHeaderLimit);
        parser_->body_limit(kBodyLimit);
        // Set once for the whole read, so header and body together have to arrive within this
        // time.
        stream_.expires_after(kReadTimeout);
        http::async_read(
            stream_, buffer_, *parser_,
            [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void abort() override {
        // A cancelled wait reaches dribble()'s callback with an error and ends there, and closing
        // the socket makes a pending read or write fail in the same way.
        timer_.cancel();
        beast::error_code ignored;
        stream_.socket().close(ignored);
    }

private:
    void onRead(beast::error_code ec) {
        if (ec)
            return abort();
        auto message = parser_->release();
        Request request = toRequest(message);
        HttpServer::WebSocketHooks hooks;
        HttpServer::Handler handler;
        {
            std::lock_guard lock(server_.mutex);
            // Recorded before the upgrade and fault checks, so upgraded requests and those refused
            // after reading count too. A connection refused at accept time never gets here.
            server_.requests.push_back(request);
            if (server_.requests.size() > HttpServer::kRequestsKept)
                server_.requests.pop_front();
            ++server_.requestCount;
            hooks = server_.hooks;
            handler = server_.handler;
        }
        // Without an onFrame hook an upgrade request is answered like an ordinary one. Otherwise
        // the stream moves into the WsSession, so this object must not use stream_ again, and the
        // new session is tracked in its own right because this one is about to expire.
        if (beast::websocket::is_upgrade(message) && hooks.onFrame) {
            auto session = std::make_shared<WsSession>(std::move(stream_), std::move(hooks), request.target);
            server_.track(session);
            session->start(std::move(message));
            return;
        }
        auto fault = server_.takeFault(request.path(), false);
        if (fault && fault->kind == Fault::Kind::Refuse)
            return abort();
        // The handler runs even when its reply is replaced by a 404 below, so its side effects
        // still happen. Under a Refuse it is not called.
        Reply reply = answer(handler, request);
        if (fault && fault->kind == Fault::Kind::NotFound)
            reply = Reply::text(404, "not found\n");
        respond(std::move(reply), fault);
    }

    // A handler that throws (a scripted one's mistake, a JSON type error) answers 500 instead of
    // ending the server's thread.
    static Reply answer(const HttpServer::Handler& handler, const Request& request) {
        if (!handler)
            return Reply::text(404, "not found\n");
        try {
            return handler(request);
        } catch (const std::exception& failure) {
            return Reply::text(500, std::string("handler failed: ") + failure.what() + "\n");
        }
    }

    void respond(Reply reply, const std::optional<Fault>& fault) {
        auto kind = fault ? std::optional(fault->kind) : std::nullopt;
        if (kind == Fault::Kind::EmptyBody) {
            reply.status = 200;
            reply.body.clear();
        }
        // The head is built after EmptyBody clears the body but before Truncate cuts it. An
        // emptied body is announced as 0 bytes, while an 11-byte body cut to 5 is still announced
        // as 11.
        head_ = reply.head(kind == Fault::Kind::OverlongHeader
                               ? "X-Padding: " + std::string(kOverlongHeaderSize, 'x') + "\r\n"
                               : std::string());
        body_ = std::move(reply.body);
        if (kind == Fault::Kind::Truncate)
            body_.resize(body_.size() / 2);
        if (kind == Fault::Kind::Stall) {
            pause_ = fault->pause;
            // A piece size of 0 is raised to 1, or sent_ would not advance and dribble() would go
            // on without end.
            pieceSize_ = std::max<std::size_t>(1, fault->pieceSize);
            stalled_ = true;
        } else {
            head_ += body_;
            body_.clear();
        }
        stream_.expires_after(kWriteTimeout);
        // async_write does not copy the bytes, so they live in members that self keeps alive until
        // the write completes.
        asio::async_write(stream_, asio::buffer(head_),
                          [self = shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return self->abort();
                              if (self->stalled_)
                                  return self->dribble();
                              self->finish();
                          });
    }

    // The stalled body: one piece, a pause, the next piece.
    void dribble() {
        // The pause comes before each piece, the first included. A body of 10 bytes with a piece
        // size of 4 goes out as 4, 4 and 2 bytes, and an empty body finishes at once.
        if (sent_ >= body_.size())
            return finish();
        timer_.expires_after(pause_);
        timer_.async_wait([self = shared_from_this()](beast::error_code ec) {
            if (ec)
                return;
            std::size_t size = std::min(self->pieceSize_, self->body_.size() - self->sent_);
            // The time-out starts afresh for each piece, so a long stalled body is not cut off by
            // the sum of its pauses.
            self->stream_.expires_after(kWriteTimeout);
            asio::async_write(self->stream_, asio::buffer(self->body_.data() + self->sent_, size),
                              [self, size](beast::error_code e, std::size_t) {
                                  if (e)
                                      return self->abort();
                                  self->sent_ += size;
                                  self->dribble();
                              });
        });
    }

    void finish() {
        // Shutting down the sending side tells the client that the stream ends after the bytes
        // already written. Errors are ignored because the client may have left already.
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.socket().close(ignored);
    }

    HttpServer::Impl& server_;
    beast::tcp_stream stream_;
    asio::steady_timer timer_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::string head_;
    std::string body_;
    bool stalled_ = false;
    std::chrono::milliseconds pause_{0};
    std::size_t pieceSize_ = 1;
    std::size_t sent_ = 0;
};

}  // namespace

void HttpServer::Impl::accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec)
            return;  // the acceptor was closed
        if (takeFault("", true)) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            auto session = std::make_shared<HttpSession>(*this, std::move(socket));
            track(session);
            session->start();
        }
        // Each completed accept starts the next one, so the early return on an error ends the
        // chain for good.
        accept();
    });
}

HttpServer::HttpServer(unsigned short port) : impl_(std::make_shared<Impl>()) {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    beast::error_code ec;
    // Each step runs only while ec is clear, so the exception carries the message of the first
    // step that failed.
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec)
        impl_->acceptor.bind(endpoint, ec);
    if (!ec)
        impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port) + ": " + ec.message());
    // With port 0 the system picks the port, so the real number is read back from the socket.
    port_ = impl_->acceptor.local_endpoint().port();
}

HttpServer::~HttpServer() {
    stop();
}

void HttpServer::startAccepting() {
    if (impl_->thread.joinable() || impl_->stopped)
        return;
    // The first accept is queued before the thread starts, because run() returns at once when the
    // context has no work.
    impl_->accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->context.run(); });
}

void HttpServer::stop() {
    if (impl_->stopped)
        return;
    impl_->stopped = true;
    // Makes run() return without waiting for pending operations, whose handlers then no longer
    // run. Only after the join may this thread touch the acceptor and the connections, which the
    // io thread uses without a lock. A handler must not call stop(), as a thread cannot join
    // itself.
    impl_->context.stop();
    if (impl_->thread.joinable())
        impl_->thread.join();
    // The io thread is gone: close what it left behind from here.
    beast::error_code ignored;
    impl_->acceptor.close(ignored);
    for (auto& weak : impl_->connections) {
        if (auto connection = weak.lock())
            connection->abort();
    }
}

std::string HttpServer::url() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

void HttpServer::setHandler(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handler = std::move(handler);
}

void HttpServer::setWebSocketHooks(WebSocketHooks hooks) {
    std::lock_guard lock(impl_->mutex);
    impl_->hooks = std::move(hooks);
}

void HttpServer::injectFault(const std::string& path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    // Replaces an earlier fault of the same path. The key is compared with Request::path(), so it
    // has to be given without a query.
    impl_->pathFaults[path] = fault;
}

void HttpServer::injectFaultNext(int count, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    // A count of zero or less queues nothing.
    for (int i = 0; i < count; ++i)
        impl_->nextFaults.push_back(fault);
}

void HttpServer::clearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->pathFaults.clear();
    impl_->nextFaults.clear();
}

std::vector<Request> HttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return {impl_->requests.begin(), impl_->requests.end()};
}

std::size_t HttpServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requestCount;
}

}  // namespace devserver
