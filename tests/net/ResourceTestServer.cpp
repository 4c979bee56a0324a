/*
 * Serves files over plain sockets. The constructor binds a loopback port and starts the accepting
 * thread, which gives each client a thread running serve: it reads one request, records it, looks
 * up the fault for its path and answers, after which the connection is closed. The mutex guards
 * the fault and request maps, which a test may use while connections are being served. Clearing
 * running_ ends the accept loop and cuts a stall short.
 */
#include "tests/net/ResourceTestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "net/KPResourceDigest.h"

namespace {

void sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string headerValue(const std::string& request, const std::string& name) {
    // The leading line break ties the match to the start of a header line. The 4 added below skips
    // that break and the colon with its blank.
    std::size_t at = request.find("\r\n" + name + ": ");
    if (at == std::string::npos)
        return {};
    at += name.size() + 4;
    return request.substr(at, request.find("\r\n", at) - at);
}

}  // namespace

ResourceTestServer::ResourceTestServer(std::filesystem::path root) : root_(std::move(root)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 16);
    // The port was left 0, so bind picked a free one, which is read back here. Listening has
    // already begun, so a client may connect as soon as the constructor returns.
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
        while (running_.load()) {
            pollfd waiting{listener_, POLLIN, 0};
            // The 5 ms limit lets the loop notice a cleared running_; a bare accept would block
            // until another client came.
            if (::poll(&waiting, 1, 5) <= 0)
                continue;
            int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            connections_.emplace_back([this, client] {
                serve(client);
                ::close(client);
            });
        }
        // Joined here so that no connection thread outlives the server object it uses.
        for (std::thread& connection : connections_)
            connection.join();
    });
}

ResourceTestServer::~ResourceTestServer() {
    stop();
}

void ResourceTestServer::stop() {
    // The destructor calls this again after an explicit stop; the exchange keeps the thread from
    // being joined twice.
    if (!running_.exchange(false))
        return;
    // The thread polls the listener until it ends, so the descriptor is closed only afterwards.
    thread_.join();
    ::close(listener_);
}

void ResourceTestServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = fault;
}

std::vector<std::string> ResourceTestServer::requestsFor(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = requests_.find(path);
    return found == requests_.end() ? std::vector<std::string>() : found->second;
}

void ResourceTestServer::serve(int client) {
    std::string request;
    char block[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        pollfd waiting{client, POLLIN, 0};
        // A client silent for a second is dropped without an answer or a record.
        if (::poll(&waiting, 1, 1000) <= 0)
            return;
        ssize_t n = ::recv(client, block, sizeof block, 0);
        if (n <= 0)
            return;
        request.append(block, static_cast<std::size_t>(n));
    }
    // In "GET /a.bin HTTP/1.1" the path starts at 4 and runs to the next blank.
    std::size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    Fault fault;
    {
        // Held only for the maps, so a stalled connection does not block the others. Recording
        // before answering means a client that has its reply finds its request listed.
        std::lock_guard lock(mutex_);
        requests_[path].push_back(request);
        fault = faults_.count(path) ? faults_[path] : Fault::None;
    }
    // The leading slash must go, since joining an absolute path would replace root_.
    std::ifstream file(root_ / path.substr(1), std::ios::binary);
    if (!file || fault == Fault::NotFound) {
        sendAll(client, "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
        return;
    }
    std::string body((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // Compared before the body is altered, so a matching digest gets 304 even with EmptyBody,
    // Truncate or Stall set.
    if (headerValue(request, "If-None-Match") == KPResourceDigest::ofData(body.data(), body.size())) {
        sendAll(client, "HTTP/1.1 304 Not Modified\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    if (fault == Fault::EmptyBody)
        body.clear();
    std::string header =
        "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    // Cut after the header was built: a file of 100 bytes announces 100 and sends 50, whereas
    // EmptyBody announces 0.
    if (fault == Fault::Truncate)
        body.resize(body.size() / 2);
    sendAll(client, header);
    if (fault == Fault::Stall) {
        auto until = std::chrono::steady_clock::now() + stall_.load();
        // Sleeping in short steps keeps stop from waiting out the whole pause.
        while (running_.load() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    sendAll(client, body);
}
