#pragma once

#include <string>

#include <cstddef>

namespace mox {

class MoxBuffer;

// The receiving half of recvHttpData: what comes before the first blank line is the head, the rest
// is appended to the body buffer. A head or body larger than the reply may be is refused.
class HttpGetReceiver {
public:
    explicit HttpGetReceiver(MoxBuffer* body) : body_(body) {}
    // Takes the next bytes of the reply; false once it cannot be taken.
    bool add(const char* bytes, std::size_t length);
    // The blank line has been seen: the body has begun.
    bool inBody() const { return inBody_; }

private:
    MoxBuffer* body_;
    std::string head_;  // bytes before the body, until the blank line is found
    bool inBody_ = false;
};

// One-shot HTTP/1.0 GET of host/path: appends the body to buffer and returns it, or null (logged)
// when the request failed or the connection did not end cleanly. A time-out in seconds above 0
// bounds the whole transfer; each send and receive waits a fifth of it.
MoxBuffer* recvHttpData(const std::string& host, const std::string& path, MoxBuffer* buffer,
                        const std::string& service = "80", int timeoutSeconds = 0);

}  // namespace mox
