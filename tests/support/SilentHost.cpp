#include "tests/support/SilentHost.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

// Connections past which a queue of backlog 0 is surely full.
constexpr int kMostFillers = 8;
// How long a filler may take to connect before it counts as dropped.
constexpr int kConnectWaitMs = 300;

}  // namespace

SilentHost::SilentHost(Mode mode) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    const int backlog = mode == Mode::NeverAccepts ? 0 : 16;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, backlog) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        return;
    }
    if (mode == Mode::NeverAnswers) {
        port_ = ntohs(address.sin_port);
        return;
    }
    // Connect until one attempt hangs: from then on the kernel drops every attempt.
    for (int i = 0; i < kMostFillers; ++i) {
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (filler < 0)
            return;
        fillers_.push_back(filler);
        if (::connect(filler, reinterpret_cast<sockaddr*>(&address), size) == 0)
            continue;
        pollfd waiting{filler, POLLOUT, 0};
        if (::poll(&waiting, 1, kConnectWaitMs) == 0) {
            port_ = ntohs(address.sin_port);
            return;
        }
    }
}

SilentHost::~SilentHost() {
    for (int filler : fillers_)
        ::close(filler);
    if (listener_ >= 0)
        ::close(listener_);
}

}  // namespace testsupport
