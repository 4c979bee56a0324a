#pragma once

#include <string>

namespace mox {

class MoxBuffer;

// One-shot HTTP/1.0 GET of host/path: appends the body to buffer and returns it, or null (logged)
// when the request failed or the connection did not end cleanly. A time-out in seconds above 0
// bounds the whole transfer; each send and receive waits a fifth of it.
MoxBuffer* recvHttpData(const std::string& host, const std::string& path, MoxBuffer* buffer,
                        const std::string& service = "80", int timeoutSeconds = 0);

}  // namespace mox
