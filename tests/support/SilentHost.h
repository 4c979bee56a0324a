#pragma once

#include <vector>

namespace testsupport {

// A loopback listener that never serves. NeverAccepts fills its accept queue, so that the kernel drops
// further connection attempts as a firewall that drops packets would (a connect waits until it gives
// up); NeverAnswers lets connections complete and then reads and writes nothing.
class SilentHost {
public:
    enum class Mode { NeverAccepts, NeverAnswers };

    explicit SilentHost(Mode mode);
    ~SilentHost();
    SilentHost(const SilentHost&) = delete;
    SilentHost& operator=(const SilentHost&) = delete;

    // 0 when the listener could not be set up (or, for NeverAccepts, its queue could not be filled).
    unsigned short port() const { return port_; }

private:
    int listener_ = -1;
    unsigned short port_ = 0;
    std::vector<int> fillers_;  // connections that fill the queue
};

}  // namespace testsupport
