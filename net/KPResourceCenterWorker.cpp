/*
 * Carries one HTTP GET at a time over a non-blocking socket and gathers the reply in a growing
 * memory buffer. A transfer runs in the order reset, open, send with the text from buildRequest,
 * then receive, repeated while it answers Pending. Each block read goes through addData, which
 * collects the header, cuts it off once its end is in and leaves just the body at the start of the
 * buffer. The parsed status and length then decide when receive reports Complete. The received
 * length and the header flag are shared by these steps, so a slot that is used again needs a reset
 * first.
 */
#include "net/KPResourceCenterWorker.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

constexpr std::string_view kHeaderEnd = "\r\n\r\n";
constexpr std::string_view kContentLength = "Content-Length:";

// The decimal number at the start of text; false when there is none or it does not fit.
bool leadingNumber(std::string_view text, long long& value) {
    // from_chars skips no leading spaces, so callers strip them first; it stops at the first
    // non-digit and accepts a minus sign, which is why both callers also check the range.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end != text.data();
}

}  // namespace

KPResourceCenter::Worker::Worker(int index) : index_(index), buffer_(kBufferStep) {}

KPResourceCenter::Worker::~Worker() {
    closeSocket();
}

void KPResourceCenter::Worker::reset() {
    requestSent_ = false;
    receivedLength_ = 0;
    headerComplete_ = false;
    finished_ = false;
    contentLength_ = 0;
    idleReads_ = 0;
    completion_ = nullptr;
    // A leftover offset would start the next reply's search too far in and could miss the end of
    // its header.
    headerScanned_ = 0;
}

// The view points into the buffer, so it holds only until more data is added or the slot is
// reused.
std::string_view KPResourceCenter::Worker::body() const {
    return headerComplete_ ? std::string_view(buffer_.data(), receivedLength_) : std::string_view();
}

bool KPResourceCenter::Worker::addData(const char* bytes, std::size_t count) {
    // The extra byte is for the closing zero, which receivedLength_ does not count.
    std::size_t needed = receivedLength_ + count + 1;
    if (needed > capacity_) {
        // Grows by whole steps: with 10000 bytes held and 1024 arriving, 11025 are needed, 785
        // over 10240, so one step is added and the capacity becomes 20480.
        capacity_ += (needed - capacity_ + kBufferStep - 1) / kBufferStep * kBufferStep;
        buffer_.resize(capacity_);
    }
    std::memcpy(buffer_.data() + receivedLength_, bytes, count);
    receivedLength_ += count;
    buffer_[receivedLength_] = '\0';
    if (headerComplete_)
        return true;

    // The header is read as C text: it ends at the first zero byte.
    std::string_view text(buffer_.data(), receivedLength_);
    text = text.substr(0, std::min(text.size(), text.find('\0')));
    // Steps back four bytes so that an end mark split between two reads is still found: after 100
    // scanned bytes the search resumes at 96.
    std::size_t from = headerScanned_ > kHeaderEnd.size() ? headerScanned_ - kHeaderEnd.size() : 0;
    std::size_t end = text.find(kHeaderEnd, from);
    if (end == std::string_view::npos) {
        headerScanned_ = text.size();
        return receivedLength_ <= kMaxHeader;
    }
    headerComplete_ = true;
    std::string header(text.substr(0, end));
    std::size_t bodyStart = end + kHeaderEnd.size();
    // The ranges may overlap, hence memmove. From here on receivedLength_ counts body bytes alone,
    // which lets receive compare it with contentLength_.
    std::memmove(buffer_.data(), buffer_.data() + bodyStart, receivedLength_ - bodyStart);
    receivedLength_ -= bodyStart;
    buffer_[receivedLength_] = '\0';
    return parseHeader(header);
}

bool KPResourceCenter::Worker::parseHeader(std::string_view header) {
    std::size_t http = header.find("HTTP/");
    if (http == std::string_view::npos)
        return false;
    // The status follows the first space after the version: "HTTP/1.1 200 OK" gives 200.
    std::size_t space = header.find(' ', http);
    long long status = 0;
    if (space == std::string_view::npos || !leadingNumber(header.substr(space + 1), status) || status < 0 ||
        status > 999) {
        return false;
    }
    status_ = static_cast<int>(status);
    if (status_ != 200) {
        // Nothing of the body is kept: the transfer completes at once.
        contentLength_ = 0;
        // With both lengths at zero, the test in receive (0 >= 0) reports Complete, and the caller
        // tells a 304 or 404 apart by status().
        receivedLength_ = 0;
        return true;
    }
    std::size_t field = header.find(kContentLength);
    if (field == std::string_view::npos)
        return false;
    std::string_view value = header.substr(field + kContentLength.size());
    value = value.substr(0, value.find("\r\n"));
    // A value of spaces only becomes empty here, and leadingNumber then refuses it.
    value.remove_prefix(std::min(value.size(), value.find_first_not_of(' ')));
    long long length = 0;
    if (!leadingNumber(value, length) || length <= 0 || length > kMaxBody)
        return false;
    contentLength_ = length;
    return true;
}

KPResourceCenter::Worker::OpenResult KPResourceCenter::Worker::open(const std::string& host, int port,
                                                                    std::chrono::milliseconds timeout,
                                                                    std::string& error, int& errorNumber) {
    closeSocket();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
        if (rc != 0 || !found) {
            error = gai_strerror(rc);
            errorNumber = rc;
            return OpenResult::Unresolved;
        }
        // The address is copied out before the list that owns it is freed; only the first result
        // is used, and the port set above stays.
        address.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        freeaddrinfo(found);
    }
    // Non-blocking from the start: a blocking connect to a host that drops packets waits until the
    // kernel gives up (minutes), stopping the whole worker pass.
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket_ < 0)
        return OpenResult::Failed;
    // EINPROGRESS is the normal answer of a non-blocking connect; any other error fails at once
    // without waiting.
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 &&
        (errno != EINPROGRESS || !awaitConnection(timeout))) {
        closeSocket();
        return OpenResult::Failed;
    }
    return OpenResult::Opened;
}

bool KPResourceCenter::Worker::awaitConnection(std::chrono::milliseconds timeout) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // The remaining time is worked out anew on each round, so an interrupted poll does not
        // restart the full timeout. It is clamped to zero below because a negative value would
        // make poll wait forever.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd waiting{socket_, POLLOUT, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(std::max<long long>(0, left.count())));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;  // timed out, or poll failed
        int failure = 0;
        socklen_t size = sizeof failure;
        // A refused connection also wakes poll, so the socket's pending error decides whether the
        // connect succeeded.
        return getsockopt(socket_, SOL_SOCKET, SO_ERROR, &failure, &size) == 0 && failure == 0;
    }
}

bool KPResourceCenter::Worker::send(const std::string& request) {
    // MSG_NOSIGNAL: a peer that went away is a failed send, not a signal that ends the process.
    ssize_t sent = ::send(socket_, request.data(), request.size(), MSG_NOSIGNAL);
    // A partly sent request counts as failed; no remainder is kept for a later call.
    if (sent < 0 || static_cast<std::size_t>(sent) < request.size()) {
        closeSocket();
        return false;
    }
    requestSent_ = true;
    receivedLength_ = 0;
    return true;
}

KPResourceCenter::Worker::ReadResult KPResourceCenter::Worker::receive(int idleLimit) {
    char block[kReadBlock];
    for (;;) {
        ssize_t count = ::recv(socket_, block, sizeof block, 0);
        if (count > 0) {
            idleReads_ = 0;
            if (!addData(block, static_cast<std::size_t>(count)))
                return ReadResult::Failed;
            // Tested after each block, because a server that keeps the connection open gives no
            // other sign that the body has ended.
            if (headerComplete_ && static_cast<long long>(receivedLength_) >= contentLength_) {
                return ReadResult::Complete;
            }
            continue;
        }
        if (count == 0)
            return ReadResult::ClosedEarly;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return ReadResult::Failed;
        // The count lasts across calls and restarts when data comes. With a limit of 11, eleven
        // empty reads in a row answer Pending and the twelfth fails; the empty read that ends a
        // call which did bring data is already the first of them.
        if (idleReads_ >= idleLimit)
            return ReadResult::Failed;
        ++idleReads_;
        return ReadResult::Pending;
    }
}

void KPResourceCenter::Worker::closeSocket() {
    if (socket_ >= 0)
        ::close(socket_);
    // Marks the slot as having no socket, so closing again, as open and the destructor may do, has
    // no effect.
    socket_ = -1;
}

std::string KPResourceCenter::Worker::buildRequest(const std::string& host, int port,
                                                   const std::string& basePath, const std::string& name,
                                                   const std::string& localDigest) {
    std::string request;
    request.reserve(kMaxRequest);
    request.append("GET ").append(basePath).append(name).append(" HTTP/1.1\r\n");
    request.append("Connection: Keep-Alive\r\nUser-Agent: Mozilla/4.0\r\n");
    // With the digest sent, the server can answer 304 without a body when the local copy is
    // current.
    if (!localDigest.empty())
        request.append("If-None-Match: ").append(localDigest).append("\r\n");
    request.append("HOST: ").append(host);
    // Port 80 is the HTTP default and is left out; 8080 would add ":8080" to the host.
    if (port != 80)
        request.append(":").append(std::to_string(port));
    request.append("\r\n\r\n");
    if (request.size() >= kMaxRequest)
        return {};
    return request;
}
