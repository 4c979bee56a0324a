#pragma once

// The engine's clients as the peers of the loopback servers: small helpers shared by the tests of
// this folder.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <json/json.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "tests/support/MainThreadPump.h"

namespace devserver::testing {

struct Outcome {
    bool done = false;
    bool onMainThread = false;
    bool succeed = false;
    int code = -1;
    std::string error;
    std::string body;
    std::string tag;
};

// Sends one request through the engine's client; the outcome fills in when the callback runs.
inline std::shared_ptr<Outcome> send(engine::HttpRequest::Type type, const std::string& url,
                                     const std::string& body = "", std::vector<std::string> headers = {},
                                     const std::string& tag = "") {
    auto outcome = std::make_shared<Outcome>();
    auto* request = engine::HttpRequest::create();
    request->setRequestType(type);
    request->setUrl(url);
    request->setHeaders(std::move(headers));
    request->setRequestData(body.data(), body.size());
    request->setTag(tag);
    request->setResponseCallback(
        [outcome, main = std::this_thread::get_id()](engine::HttpClient*, engine::HttpResponse* response) {
            outcome->done = true;
            outcome->onMainThread = std::this_thread::get_id() == main;
            outcome->succeed = response->isSucceed();
            outcome->code = response->getResponseCode();
            outcome->error = response->getErrorBuffer();
            outcome->body.assign(response->getResponseData().begin(), response->getResponseData().end());
            outcome->tag = response->getHttpRequest()->getTag();
        });
    engine::HttpClient::getInstance()->send(request);
    return outcome;
}

inline Outcome fetch(engine::HttpRequest::Type type, const std::string& url, const std::string& body = "",
                     std::vector<std::string> headers = {}) {
    auto outcome = send(type, url, body, std::move(headers));
    testsupport::pumpUntil([&] { return outcome->done; });
    return *outcome;
}

inline Outcome get(const std::string& url) {
    return fetch(engine::HttpRequest::Type::GET, url);
}

// A plain socket connected to 127.0.0.1:port whose reads time out after 5 s (-1 when it cannot
// connect). A receive buffer above 0 is set before connecting (a small window keeps a large reply
// in flight on the server).
inline int connectLoopback(unsigned short port, int receiveBuffer = 0) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (receiveBuffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Sends exact request text over a plain socket and returns everything the server sent back.
inline std::string rawExchange(unsigned short port, const std::string& request) {
    int fd = connectLoopback(port);
    std::string reply;
    if (fd >= 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
        char block[4096];
        ssize_t got;
        while ((got = ::recv(fd, block, sizeof block, 0)) > 0)
            reply.append(block, static_cast<std::size_t>(got));
    }
    if (fd >= 0)
        ::close(fd);
    return reply;
}

// Per-test clean-up of the engine client and the frame's auto-released objects.
// The JSON value of a reply body (null when it does not parse).
inline Json::Value parseJson(const std::string& text) {
    Json::Value value;
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string errors;
    reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    return value;
}

class ClientTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }
};

}  // namespace devserver::testing
