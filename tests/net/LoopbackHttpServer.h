/*
 * Serves scripted answers to the network tests from a background thread while the test drives its
 * client on its own thread. The constructor binds, learns the port and starts the thread; for each
 * connection the thread reads, records, calls the handler, answers and closes. The handler
 * therefore runs on the server thread, and what it captures must outlive the server. Recorded
 * requests are shared under a mutex, and join() makes them final.
 */
#pragma once

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <arpa/inet.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A one-thread HTTP peer on 127.0.0.1 and a free port: it takes the given number of connections in
// turn, reads one request from each (head and Content-Length body), records it and writes back what
// the handler returns, then closes. A handler that returns kHold keeps the connection silent until the
// client gives up. Every wait is bounded, so a failing test cannot hang.
class LoopbackHttpServer {
public:
    using Handler = std::function<std::string(const std::string& request)>;
    // The handler's result is compared with this as a whole, and the leading control byte keeps it
    // apart from an HTTP answer.
    static inline const std::string kHold = "\x01hold";

    // With 0 connections the thread ends at once, which gives tests a port that refuses
    // connections after the server is destroyed.
    explicit LoopbackHttpServer(Handler handler, int connections = 1) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 asks for a free port, so servers in parallel test runs do not collide;
        // getsockname below fetches the number.
        address.sin_port = 0;
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        // Started in the body, not the initializer list: the thread uses the mutex, the request
        // list and the counter, which are declared after thread_ and so are initialised later than
        // it.
        thread_ = std::thread([this, connections] {
            for (int i = 0; i < connections; ++i)
                serveOne();
        });
    }
    ~LoopbackHttpServer() {
        // The thread uses the listener and the members, so it must end before they go. Destroying
        // a thread that is still joinable would also terminate the program.
        join();
        ::close(listener_);
    }

    int port() const { return port_; }
    std::string service() const { return std::to_string(port_); }
    void join() {
        // Tests may join early and the destructor joins again; the check makes the second call do
        // nothing.
        if (thread_.joinable())
            thread_.join();
    }
    int served() const { return served_; }  // connections answered and closed
    std::vector<std::string> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

private:
    static constexpr int kWaitMs = 5000;

    // True when data, a new connection or the peer's close is waiting; false after the time limit
    // or on an error. On a close the following recv returns 0.
    static bool wait(int fd) {
        pollfd entry{fd, POLLIN, 0};
        return ::poll(&entry, 1, kWaitMs) == 1;
    }

    void serveOne() {
        if (!wait(listener_))
            return;
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0)
            return;
        std::string request;
        // npos means that the head is not complete yet, so the loop goes on reading until the
        // blank line sets the real size.
        std::size_t wanted = std::string::npos;
        char chunk[4096];
        while (request.size() < wanted && wait(fd)) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n <= 0)
                break;
            request.append(chunk, static_cast<std::size_t>(n));
            const std::size_t headEnd = request.find("\r\n\r\n");
            if (headEnd != std::string::npos && wanted == std::string::npos) {
                std::size_t length = 0;
                const std::size_t field = request.find("Content-Length: ");
                // "Content-Length: " is 16 characters long, and a match inside the body does not
                // count. With the head ending at 40 and a length of 4, wanted becomes 40 + 4 + 4 =
                // 48.
                if (field != std::string::npos && field < headEnd)
                    length = std::stoul(request.substr(field + 16));
                wanted = headEnd + 4 + length;
            }
        }
        {
            // Recorded before the answer goes out, so a client that has its answer can count on
            // the entry. A client that closes without sending leaves an empty string.
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back(request);
        }
        const std::string response = handler_(request);
        if (response == kHold) {
            // Reads and discards until the client closes, an error occurs or one wait runs out.
            while (wait(fd) && ::recv(fd, chunk, sizeof chunk, 0) > 0) {
            }
        } else {
            std::size_t sent = 0;
            while (sent < response.size()) {
                // send may take only part of the data, so the loop continues from the count
                // reached. A client that has left gives an error here, not a signal.
                const ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += static_cast<std::size_t>(n);
            }
        }
        ::close(fd);
        ++served_;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> requests_;
    std::atomic<int> served_{0};
};

// An HTTP/1.1 200 answer with a Content-Length.
inline std::string okResponse(const std::string& body) {
    // The length field is in lower case here, so a client that reads it has to match field names
    // without regard to case.
    return "HTTP/1.1 200 OK\r\nContent-Type: application/x-amf\r\ncontent-length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}
