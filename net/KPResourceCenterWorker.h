#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "net/KPResourceCenter.h"

// One download slot: a plain HTTP/1.1 GET over a non-blocking TCP socket, the reply header parsed as
// it arrives and the body kept in memory until it is complete. Runs on the center's worker thread.
class KPResourceCenter::Worker {
public:
    enum class ReadResult {
        Pending,      // the transfer goes on; more data may come on a later pass
        Complete,     // header and the whole body (Content-Length bytes) are in
        Failed,       // read error, idle limit or a reply that cannot be used: a failed attempt
        ClosedEarly,  // the server closed the connection before the transfer was complete
    };
    enum class OpenResult { Opened, Unresolved, Failed };

    static constexpr std::size_t kBufferStep = 10240;
    static constexpr std::size_t kMaxHeader = 10240;
    static constexpr std::size_t kReadBlock = 1024;
    // Requests are built in a buffer of this size; a longer request is refused.
    static constexpr std::size_t kMaxRequest = 1024;
    // A larger announced body is refused rather than held in memory.
    static constexpr long long kMaxBody = 256LL * 1024 * 1024;

    explicit Worker(int index);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Clears the transfer state (request sent, lengths, flags, idle reads, completion callback); the
    // socket, buffer, name and status stay.
    void reset();
    // Appends received bytes and parses the header once its end is in. False when the transfer cannot
    // go on (over-long or unusable header, missing or non-positive Content-Length).
    bool addData(const char* bytes, std::size_t count);

    // Connects to host:port (a dotted address or a name, IPv4) on a non-blocking socket, waiting at
    // most `timeout` for the connection to come up (Failed after that). On Unresolved, error holds the
    // resolver's message and number.
    OpenResult open(const std::string& host, int port, std::chrono::milliseconds timeout, std::string& error,
                    int& errorNumber);
    // Sends the whole request in one call; false (socket closed) when it was not all sent.
    bool send(const std::string& request);
    // Reads blocks until none is waiting. idleLimit = reads without data tolerated in a row.
    ReadResult receive(int idleLimit);
    void closeSocket();

    // The request text for the resource, with the local copy's digest as validator when known; empty
    // when it would not fit the request buffer.
    static std::string buildRequest(const std::string& host, int port, const std::string& basePath,
                                    const std::string& name, const std::string& localDigest);

    int index() const { return index_; }
    int socket() const { return socket_; }
    bool requestSent() const { return requestSent_; }
    bool headerComplete() const { return headerComplete_; }
    bool finished() const { return finished_; }
    void setFinished() { finished_ = true; }
    int status() const { return status_; }
    long long contentLength() const { return contentLength_; }
    std::size_t receivedLength() const { return receivedLength_; }
    std::string_view body() const;
    int idleReads() const { return idleReads_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::function<void(const std::string&)>& completion() const { return completion_; }
    void setCompletion(std::function<void(const std::string&)> completion) {
        completion_ = std::move(completion);
    }

private:
    bool parseHeader(std::string_view header);
    // Waits for a connect in progress to finish; false when it failed or did not finish in time.
    bool awaitConnection(std::chrono::milliseconds timeout) const;

    int index_;
    int socket_ = -1;
    bool requestSent_ = false;
    std::vector<char> buffer_;
    std::size_t capacity_ = kBufferStep;
    std::size_t receivedLength_ = 0;
    std::string name_;
    bool headerComplete_ = false;
    bool finished_ = false;
    long long contentLength_ = 0;
    int status_ = 0;
    int idleReads_ = 0;
    std::function<void(const std::string&)> completion_;
    // Where the search for the header end resumes (bytes before it hold no "\r\n\r\n").
    std::size_t headerScanned_ = 0;
};
