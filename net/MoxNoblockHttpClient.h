#pragma once

#include <string>

#include "net/MoxHttpClient.h"

namespace mox {

// An HTTP client on a kept-alive, non-blocking connection: sendPage sends a request without waiting
// for its answer, reconnecting when the connection was lost.
class MoxNoblockHttpClient : public MoxHttpClient {
public:
    MoxNoblockHttpClient(std::string host, std::string service);

    int init() override;     // makes the socket non-blocking
    int process() override;  // 0: nothing is awaited
    // Drains what arrived, reconnects when the connection failed, then sends a request for the path
    // (reconnecting once when that fails). 0, or -1 when it could not be sent.
    int sendPage(const std::string& path);

private:
    int reconnect();
};

}  // namespace mox
