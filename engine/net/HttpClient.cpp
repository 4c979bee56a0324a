/*
 * Runs each HTTP request as an exchange on the network thread while the client itself stays on the
 * main thread. send() copies what is needed into a Job and posts the exchange, which goes through
 * resolve, connect, a TLS handshake for https, write and read, and delivers at most one result.
 * That result travels through MainThreadQueue to the client's finish(), which finds the request by
 * id and calls its callback. Shared links the two sides and can outlive the client, so late
 * results meet a null client pointer and are dropped.
 */
#include "engine/net/HttpClient.h"

#include <chrono>
#include <optional>
#include <unordered_map>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/NetThread.h"
#include "engine/net/Url.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

// Plain data that can move between threads, so the reference-counted request and response are
// handled on the main thread alone.
struct HttpClient::Result {
    int code = 0;
    bool succeed = false;
    std::string error;
    std::vector<char> body;
    std::vector<std::string> headers;
};

namespace {

// Bounds on what a server may make us hold.
constexpr std::uint64_t kBodyLimit = 64u * 1024u * 1024u;
constexpr std::uint32_t kHeaderLimit = 64u * 1024u;
constexpr const char* kUserAgent = "farm-engine";

bool isTokenChar(char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// "Name: value" with a valid field name and no line breaks; the caller's lines go out only so.
bool splitHeaderLine(const std::string& line, std::string& name, std::string& value) {
    auto colon = line.find(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    name = line.substr(0, colon);
    for (char c : name) {
        if (!isTokenChar(c))
            return false;
    }
    // The value may be empty: "X-A:" gives "", and "X-A:  b " gives "b".
    auto start = line.find_first_not_of(" \t", colon + 1);
    value = start == std::string::npos ? "" : line.substr(start);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.pop_back();
    // The length 3 makes the NUL one of the characters searched for. A line break inside a value
    // would start another header line in the request.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// These headers decide where the message goes and how its end is found, so the client's own values
// stand and the caller's lines for them are left out.
bool isFramingHeader(const std::string& name) {
    return beast::iequals(name, "Host") || beast::iequals(name, "Content-Length") ||
           beast::iequals(name, "Transfer-Encoding") || beast::iequals(name, "Connection");
}

// What the network thread needs of a request, copied on the main thread.
struct Job {
    Url url;
    http::request<http::string_body> message;
    std::chrono::seconds connectTimeout;
    std::chrono::seconds readTimeout;
    bool verifyPeer = true;
};

}  // namespace

// State shared by the client (main thread) and its exchanges (network thread).
struct HttpClient::Shared {
    // Hands a result to the main thread, where the client (if still there) calls back.
    static void deliver(const std::shared_ptr<Shared>& shared, std::uint64_t id, Result result);

    HttpClient* client = nullptr;  // main thread only; null once the client is gone

    struct Exchange {
        virtual ~Exchange() = default;
        virtual void cancel() = 0;
    };
    // Weak, so being listed does not keep an exchange alive; its outstanding asynchronous handlers
    // do that, and it is destroyed when the last of them is gone.
    std::unordered_map<std::uint64_t, std::weak_ptr<Exchange>> active;  // network thread only
};

namespace {

// One request/response over its own connection, on the network thread.
template <typename Stream>
class Exchange : public HttpClient::Shared::Exchange, public std::enable_shared_from_this<Exchange<Stream>> {
public:
    template <typename... StreamArgs>
    Exchange(std::shared_ptr<HttpClient::Shared> shared, std::uint64_t id, Job job, StreamArgs&&... args)
        : shared_(std::move(shared)),
          id_(id),
          job_(std::move(job)),
          resolver_(NetThread::instance().context()),
          timer_(NetThread::instance().context()),
          stream_(NetThread::instance().context(), std::forward<StreamArgs>(args)...) {}

    // The exchange must already be owned by a shared_ptr, as shared_from_this() needs one. The
    // deadline armed here covers resolve, connect and TLS together, until sendRequest() replaces
    // it.
    void start() {
        arm(job_.connectTimeout, "Timed out while connecting");
        resolver_.async_resolve(
            job_.url.host, job_.url.port,
            [self = this->shared_from_this()](beast::error_code ec, tcp::resolver::results_type r) {
                self->onResolve(ec, r);
            });
    }

    void cancel() override { fail("Cancelled"); }

private:
    void arm(std::chrono::seconds limit, const char* message) {
        // Setting a new expiry cancels the old wait, but a handler already queued still runs
        // without an error. If the connect deadline queued its handler as phase 1 and
        // sendRequest() has since armed phase 2, the numbers differ and the stale handler does
        // nothing.
        int phase = ++phase_;
        timer_.expires_after(limit);
        timer_.async_wait([self = this->shared_from_this(), message, phase](beast::error_code ec) {
            if (!ec && phase == self->phase_)
                self->fail(message);
        });
    }

    void onResolve(beast::error_code ec, const tcp::resolver::results_type& results) {
        // A time-out or cancel may have finished the exchange while this step was outstanding;
        // going on would open a connection for a result already delivered.
        if (done_)
            return;
        if (ec)
            return fail("Could not resolve host: " + ec.message());
        beast::get_lowest_layer(stream_).async_connect(
            results, [self = this->shared_from_this()](beast::error_code e, const tcp::endpoint&) {
                self->onConnect(e);
            });
    }

    void onConnect(beast::error_code ec) {
        if (done_)
            return;
        if (ec)
            return fail("Could not connect: " + ec.message());
        if constexpr (std::is_same_v<Stream, beast::tcp_stream>) {
            sendRequest();
        } else {
            // The name goes out in the first handshake message, so that a server with several
            // hosts can pick the matching certificate; it has to be set before the handshake
            // starts.
            if (!SSL_set_tlsext_host_name(stream_.native_handle(), job_.url.host.c_str())) {
                return fail("TLS: could not set the server name");
            }
            // The trust store check alone would accept a valid certificate issued for another
            // host; this ties it to the name in the address.
            if (job_.verifyPeer)
                stream_.set_verify_callback(asio::ssl::host_name_verification(job_.url.host));
            stream_.async_handshake(asio::ssl::stream_base::client,
                                    [self = this->shared_from_this()](beast::error_code e) {
                                        if (self->done_)
                                            return;
                                        if (e)
                                            return self->fail("TLS handshake failed: " + e.message());
                                        self->sendRequest();
                                    });
        }
    }

    void sendRequest() {
        arm(job_.readTimeout, "Timed out while reading the reply");
        // The message, buffer and parser are members because the asynchronous operations only
        // refer to them and need them until they complete.
        http::async_write(stream_, job_.message,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (self->done_)
                                  return;
                              if (ec)
                                  return self->fail("Could not send the request: " + ec.message());
                              self->parser_.body_limit(kBodyLimit);
                              self->parser_.header_limit(kHeaderLimit);
                              http::async_read(self->stream_, self->buffer_, self->parser_,
                                               [self](beast::error_code e, std::size_t) { self->onRead(e); });
                          });
    }

    void onRead(beast::error_code ec) {
        if (done_)
            return;
        if (ec)
            return fail("Reply incomplete: " + ec.message());
        auto& reply = parser_.get();
        HttpClient::Result result;
        result.code = static_cast<int>(reply.result_int());
        // Redirects are not followed: a 302 is a complete reply with succeed false and the error
        // "HTTP status 302".
        result.succeed = result.code >= 200 && result.code < 300;
        if (!result.succeed)
            result.error = "HTTP status " + std::to_string(result.code);
        result.body = std::move(reply.body());
        for (const auto& field : reply) {
            result.headers.push_back(std::string(field.name_string()) + ": " + std::string(field.value()));
        }
        finish(std::move(result));
    }

    void fail(std::string error) {
        if (done_)
            return;
        HttpClient::Result result;
        // Keeps what arrived before the failure: a 200 reply cut off in its body is delivered with
        // code 200, the partial body and succeed still false. Without a full header the code stays
        // 0.
        if (parser_.is_header_done()) {
            result.code = static_cast<int>(parser_.get().result_int());
            result.body = std::move(parser_.get().body());
        }
        result.error = std::move(error);
        finish(std::move(result));
    }

    void finish(HttpClient::Result result) {
        // Set first, because closing the socket makes outstanding operations complete with an
        // error; their handlers then see done_ and return, letting go of the exchange.
        done_ = true;
        timer_.cancel();
        resolver_.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(stream_).socket().close(ignored);
        HttpClient::Shared::deliver(shared_, id_, std::move(result));
    }

    std::shared_ptr<HttpClient::Shared> shared_;
    std::uint64_t id_;
    Job job_;
    tcp::resolver resolver_;
    asio::steady_timer timer_;
    Stream stream_;
    beast::flat_buffer buffer_;
    http::response_parser<http::vector_body<char>> parser_;
    bool done_ = false;
    int phase_ = 0;  // which deadline is armed: a stale expiry must not fail a later phase
};

HttpClient* s_instance = nullptr;

}  // namespace

// Runs on the network thread. The queued function holds shared and reads client only on the main
// thread, where it is also set and cleared, so no lock is needed.
void HttpClient::Shared::deliver(const std::shared_ptr<Shared>& shared, std::uint64_t id, Result result) {
    shared->active.erase(id);
    MainThreadQueue::instance().postResult([shared, id, result = std::move(result)]() mutable {
        if (shared->client)
            shared->client->finish(id, result);
    });
}

HttpClient* HttpClient::getInstance() {
    if (!s_instance)
        s_instance = new HttpClient();
    return s_instance;
}

void HttpClient::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
    shared_->client = this;
}

HttpClient::~HttpClient() {
    // Results already queued are dropped from here on. The posted task holds Shared itself, since
    // it may run after this client is gone, and the "Cancelled" results it causes meet the null
    // pointer too.
    shared_->client = nullptr;
    asio::post(NetThread::instance().context(), [shared = shared_] {
        auto active = shared->active;  // cancel() removes entries
        for (auto& [id, exchange] : active) {
            if (auto live = exchange.lock())
                live->cancel();
        }
    });
}

void HttpClient::send(HttpRequest* request) {
    if (!request)
        return;
    std::uint64_t id = nextId_++;
    pending_[id] = request;

    auto url = Url::parse(request->getUrl());
    if (!url || url->scheme == "ws" || url->scheme == "wss") {
        Result result;
        result.error = "Unusable address: " + request->getUrl();
        // Queued rather than called here, so a callback does not run inside send(), even for an
        // address that fails at once.
        MainThreadQueue::instance().postResult([shared = shared_, id, result = std::move(result)]() mutable {
            if (shared->client)
                shared->client->finish(id, result);
        });
        return;
    }

    // The settings are copied now, so changing the time-outs or verification later affects only
    // later requests.
    Job job{*url, {}, std::chrono::seconds(connectTimeout_), std::chrono::seconds(readTimeout_), verifyPeer_};
    auto& message = job.message;
    message.version(11);
    message.method(request->getRequestType() == HttpRequest::Type::POST ? http::verb::post : http::verb::get);
    message.target(url->target);
    message.set(http::field::host, url->hostHeader());
    message.set(http::field::connection, "close");
    bool agentGiven = false;
    for (const auto& line : request->getHeaders()) {
        std::string name, value;
        if (!splitHeaderLine(line, name, value)) {
            // Not logged as text: header values may carry what must not reach a log.
            log("HttpClient: a header line that is not \"Name: value\" was left out (tag %s)",
                request->getTag().c_str());
            continue;
        }
        if (isFramingHeader(name))
            continue;
        agentGiven = agentGiven || beast::iequals(name, "User-Agent");
        // insert() keeps repeated names as separate lines, where set() would replace the earlier
        // one.
        message.insert(name, value);
    }
    if (!agentGiven)
        message.set(http::field::user_agent, kUserAgent);
    const auto& data = request->getRequestData();
    message.body().assign(data.begin(), data.end());
    // An empty POST still states Content-Length: 0; a GET without a body gets no such header.
    if (message.method() == http::verb::post || !message.body().empty())
        message.prepare_payload();

    auto& context = NetThread::instance().context();
    std::shared_ptr<Shared::Exchange> exchange;
    std::function<void()> start;
    if (url->secure()) {
        auto tls = std::make_shared<Exchange<beast::ssl_stream<beast::tcp_stream>>>(
            shared_, id, std::move(job), NetThread::instance().tlsContext(verifyPeer_));
        exchange = tls;
        start = [tls] { tls->start(); };
    } else {
        auto plain = std::make_shared<Exchange<beast::tcp_stream>>(shared_, id, std::move(job));
        exchange = plain;
        start = [plain] { plain->start(); };
    }
    // The active map belongs to the network thread, so the entry is added there, before the start,
    // for deliver() to erase later. The start function holds the strong reference until the
    // exchange's own handlers take over.
    asio::post(context, [shared = shared_, id, weak = std::weak_ptr(exchange), start = std::move(start)] {
        shared->active[id] = weak;
        start();
    });
}

void HttpClient::finish(std::uint64_t id, Result& result) {
    auto it = pending_.find(id);
    if (it == pending_.end())
        return;
    // The entry is removed before the callback, which may send again or destroy the client; this
    // local reference keeps the request and its target alive for the call.
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);

    auto* response = new HttpResponse(request.get());
    response->setResponseCode(result.code);
    response->setSucceed(result.succeed);
    response->setErrorBuffer(std::move(result.error));
    response->setResponseData(std::move(result.body));
    response->setResponseHeaders(std::move(result.headers));
    // The callback may destroy this client: touch no member after it.
    HttpRequest::Callback callback = request->getCallback();
    if (callback)
        callback(this, response);
    // Gives up the reference held since creation; a callback that keeps the response needs a
    // reference of its own.
    response->release();
}

}  // namespace engine
