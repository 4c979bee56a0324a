/*
 * Runs one accepted WebSocket as two chains of asynchronous steps: a finished read starts the next
 * read, and a finished write starts the next queued message. Pending steps hold a shared pointer
 * to the session, so a shared pointer must own it before start() is called. Sends and closes are
 * posted to the stream's executor, and a failed read ends the session.
 */
#include "devserver/WsSession.h"

#include <boost/asio/post.hpp>

namespace devserver {

namespace beast = boost::beast;
namespace websocket = beast::websocket;

WsSession::WsSession(beast::tcp_stream stream, HttpServer::WebSocketHooks hooks, std::string target)
    : ws_(std::move(stream)), hooks_(std::move(hooks)), target_(std::move(target)) {}

void WsSession::start(beast::http::request<beast::http::string_body> upgrade) {
    // The WebSocket layer brings its own timeouts, set on the next line; the timer of the TCP
    // stream beneath is turned off so that the two do not conflict.
    beast::get_lowest_layer(ws_).expires_never();
    ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    ws_.read_message_max(kMessageLimit);
    ws_.async_accept(upgrade, [self = shared_from_this()](beast::error_code ec) {
        if (ec)
            return;
        self->open_ = true;
        if (self->hooks_.onOpen)
            self->hooks_.onOpen(self);
        self->readNext();
    });
}

void WsSession::readNext() {
    ws_.async_read(inbox_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
        if (ec)
            return self->ended();
        std::string bytes = beast::buffers_to_string(self->inbox_.data());
        // Reads append to the buffer, so a message left here would show up again in front of the
        // next one.
        self->inbox_.consume(self->inbox_.size());
        if (self->hooks_.onFrame) {
            try {
                self->hooks_.onFrame(*self, bytes, self->ws_.got_binary());
            } catch (const std::exception&) {
                // A frame handler that throws drops the connection, as a failing server would.
                return self->abort();
            }
        }
        self->readNext();
    });
}

void WsSession::ended() {
    open_ = false;
    // The message being written stays until its write has finished: the write still reads it.
    outbox_.erase(writing_ ? std::next(outbox_.begin()) : outbox_.begin(), outbox_.end());
    // A failed read leaves nobody to close the connection: it ends here, and a write under way
    // stops.
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().close(ignored);
    // Both abort() and the read it cancels can lead here, yet onClose must run once.
    if (reported_)
        return;
    reported_ = true;
    if (hooks_.onClose)
        hooks_.onClose(*this);
}

void WsSession::send(std::string bytes) {
    queue(std::move(bytes), true);
}

void WsSession::sendText(std::string text) {
    queue(std::move(text), false);
}

void WsSession::queue(std::string bytes, bool binary) {
    boost::asio::post(ws_.get_executor(),
                      [self = shared_from_this(), bytes = std::move(bytes), binary]() mutable {
                          if (!self->open_ || self->closing_)
                              return;
                          self->outbox_.emplace_back(std::move(bytes), binary);
                          // The stream takes one write at a time: of three quick sends, the first
                          // starts writing and the other two wait for its handler.
                          if (!self->writing_)
                              self->writeNext();
                      });
}

void WsSession::writeNext() {
    // The write refers to the queued string itself, so the front stays until the handler pops it;
    // appending to a deque leaves this reference valid.
    auto& [bytes, binary] = outbox_.front();
    ws_.binary(binary);
    writing_ = true;
    ws_.async_write(boost::asio::buffer(bytes),
                    [self = shared_from_this()](beast::error_code ec, std::size_t) {
                        self->writing_ = false;
                        if (ec) {
                            self->outbox_.clear();
                            return;
                        }
                        self->outbox_.pop_front();
                        if (!self->outbox_.empty())
                            self->writeNext();
                    });
}

void WsSession::close() {
    boost::asio::post(ws_.get_executor(), [self = shared_from_this()] {
        if (!self->open_ || self->closing_)
            return;
        self->closing_ = true;
        // The handler has nothing to do: the pending read then fails, and ended() reports the
        // close.
        self->ws_.async_close(websocket::close_code::normal, [self](beast::error_code) {});
    });
}

void WsSession::abort() {
    ended();
}

}  // namespace devserver
