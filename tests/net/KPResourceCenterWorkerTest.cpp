/*
 * Exercises a download worker at three levels: parsing of HTTP replies, waiting on a socket, and
 * the request text. The parser tests need no network: feed() hands bytes to addData in chosen
 * piece sizes, and the header, status and body state is then read back from the same worker. The
 * socket tests must open a connection before they send or receive, and they use loopback peers
 * that stay silent or answer on demand. Results are judged through the worker's return codes, so
 * an idle wait (Pending) and a given-up one (Failed) are told apart.
 */
#include "net/KPResourceCenterWorker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>

#include <string>
#include <vector>

#include "tests/support/SilentHost.h"

namespace {

using Worker = KPResourceCenter::Worker;

// Loopback connections come up at once; this only bounds a broken machine.
constexpr std::chrono::milliseconds kConnectTimeout{5000};

// Feeds the reply in pieces of `piece` bytes; false as soon as addData refuses.
bool feed(Worker& worker, const std::string& reply, std::size_t piece) {
    // std::min trims the last piece to what is left: the 11 bytes of "garbage\r\n\r\n" in pieces
    // of 7 go in as 7 and 4. An empty reply makes no call and counts as accepted.
    for (std::size_t at = 0; at < reply.size(); at += piece) {
        if (!worker.addData(reply.data() + at, std::min(piece, reply.size() - at)))
            return false;
    }
    return true;
}

TEST(KPResourceCenterWorkerTest, ReplyHeaders) {
    struct Case {
        const char* what;
        std::string reply;
        bool accepted;
        int status;
        long long contentLength;
    };
    // Status and length are compared only for accepted rows, so those two values in refused rows
    // have no effect. The 404 row is accepted but expects length 0 although its header says 9,
    // because only the 200 rows carry a body to store.
    const std::vector<Case> cases = {
        {"200 with body", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", true, 200, 5},
        {"spaces before digits", "HTTP/1.1 200 OK\r\nContent-Length:    12\r\nX: y\r\n\r\n", true, 200, 12},
        {"304 without body", "HTTP/1.1 304 Not Modified\r\n\r\n", true, 304, 0},
        {"404 body ignored", "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found", true, 404, 0},
        {"Content-Length 0", "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", false, 200, 0},
        {"negative length", "HTTP/1.1 200 OK\r\nContent-Length: -4\r\n\r\n", false, 200, 0},
        {"missing length", "HTTP/1.1 200 OK\r\nServer: x\r\n\r\nbody", false, 200, 0},
        {"length field is case sensitive", "HTTP/1.1 200 OK\r\ncontent-length: 4\r\n\r\nbody", false, 200, 0},
        {"huge length", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\n", false, 200, 0},
        {"no status line", "garbage\r\n\r\n", false, 0, 0},
        {"no status number", "HTTP/1.1 OK\r\n\r\n", false, 0, 0},
    };
    for (const Case& c : cases) {
        // One byte at a time splits each token and the blank line, 7 cuts at uneven places, and
        // the full size is a single call. The verdict must be the same for all three.
        for (std::size_t piece : {std::size_t{1}, std::size_t{7}, c.reply.size()}) {
            // Parse state builds up across addData calls, so each piece size needs a fresh worker.
            Worker worker(0);
            EXPECT_EQ(feed(worker, c.reply, piece), c.accepted) << c.what << " piece " << piece;
            // This holds for refused replies too. Since feed() stops at the first refusal, it
            // shows that the verdict is reached once the blank line has arrived and not before.
            EXPECT_TRUE(worker.headerComplete()) << c.what;
            if (!c.accepted)
                continue;
            EXPECT_EQ(worker.status(), c.status) << c.what;
            EXPECT_EQ(worker.contentLength(), c.contentLength) << c.what;
        }
    }
}

TEST(KPResourceCenterWorkerTest, HeaderSplitAcrossReadBlocksParsesOnceItsEndArrives) {
    std::string header =
        "HTTP/1.1 200 OK\r\nContent-Length: 3\r\nX-Pad: " + std::string(3000, 'p') + "\r\n\r\n";
    Worker worker(1);
    // The first part ends in one "\r\n" and the second starts with the other, so a search that
    // looked only at newly added bytes would miss the marker.
    std::size_t cut = header.size() - 2;  // the end marker itself is split
    ASSERT_TRUE(feed(worker, header.substr(0, cut), Worker::kReadBlock));
    EXPECT_FALSE(worker.headerComplete());
    ASSERT_TRUE(feed(worker, header.substr(cut) + "abc", Worker::kReadBlock));
    ASSERT_TRUE(worker.headerComplete());
    // These three bytes came in behind the end of the header in the same feed, so they must be
    // carried over into the body and not dropped with the header.
    EXPECT_EQ(worker.body(), "abc");
}

TEST(KPResourceCenterWorkerTest, OverlongHeaderIsRefused) {
    Worker worker(0);
    // The padding alone is as long as the limit and the 24 characters before it push the header
    // over. There is no blank line, so only the size limit can end the parse.
    std::string header = "HTTP/1.1 200 OK\r\nX-Pad: " + std::string(Worker::kMaxHeader, 'p');
    EXPECT_FALSE(feed(worker, header, Worker::kReadBlock));
    // Unlike the refusals in ReplyHeaders, this one happens while the header is still open.
    EXPECT_FALSE(worker.headerComplete());
}

TEST(KPResourceCenterWorkerTest, LargeBodyGrowsTheBufferAndResetKeepsNameAndStatus) {
    std::string body(100000, 'b');
    // A single odd byte gives the uniform body a position, so data shifted or copied to the wrong
    // place while the buffer grows shows up in the comparison.
    body[54321] = 'x';
    Worker worker(2);
    worker.setName("big.bin");
    ASSERT_TRUE(feed(worker, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + body, Worker::kReadBlock));
    // The count covers the body alone; header bytes are not part of it.
    EXPECT_EQ(worker.receivedLength(), body.size());
    EXPECT_EQ(worker.body(), body);
    // Clears the received data and the header state, while the name and the last status stay
    // readable for whoever reuses the worker.
    worker.reset();
    EXPECT_FALSE(worker.headerComplete());
    EXPECT_EQ(worker.receivedLength(), 0u);
    EXPECT_EQ(worker.name(), "big.bin");
    EXPECT_EQ(worker.status(), 200);
}

// A loopback listener that accepts one connection and answers only what the test writes.
class SilentPeer {
public:
    SilentPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing leaves the port at 0, which makes bind pick a free one; getsockname then reports
        // which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // If one of the three calls fails, port_ keeps its 0, and the tests assert on that before
        // they connect.
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            ::listen(listener_, 1) == 0 &&
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SilentPeer() {
        // No connection exists until accept() has run, so there may be nothing to close here.
        if (peer_ >= 0)
            ::close(peer_);
        ::close(listener_);
    }
    int port() const { return port_; }
    // Blocks until a client has connected, so call it after the worker's open. The backlog
    // completes the connection before this runs.
    void accept() { peer_ = ::accept(listener_, nullptr, nullptr); }
    bool write(const std::string& bytes) {
        // MSG_NOSIGNAL turns a closed connection into an error return instead of a SIGPIPE that
        // would end the test program. A partial send counts as failure.
        return ::send(peer_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
    }

private:
    int listener_ = -1;
    int peer_ = -1;
    int port_ = 0;
};

// A host that drops connection attempts fails the open within its time-out, instead of the minutes
// the kernel would wait; a host that lets the connection up and then says nothing fails the reads.
TEST(KPResourceCenterWorkerTest, SilentHostsFailWithinTheirWaits) {
    testsupport::SilentHost dropping(testsupport::SilentHost::Mode::NeverAccepts);
    ASSERT_NE(dropping.port(), 0);
    Worker worker(0);
    std::string error;
    int errorNumber = 0;
    EXPECT_EQ(worker.open("127.0.0.1", dropping.port(), std::chrono::milliseconds(200), error, errorNumber),
              Worker::OpenResult::Failed);
    // A failed open leaves no descriptor behind, and the same worker is opened again below.
    EXPECT_EQ(worker.socket(), -1);

    testsupport::SilentHost mute(testsupport::SilentHost::Mode::NeverAnswers);
    ASSERT_NE(mute.port(), 0);
    ASSERT_EQ(worker.open("127.0.0.1", mute.port(), kConnectTimeout, error, errorNumber),
              Worker::OpenResult::Opened);
    ASSERT_TRUE(worker.send("GET / HTTP/1.1\r\n\r\n"));
    // With a limit of 1 the first silent read is still tolerated and the second one fails.
    EXPECT_EQ(worker.receive(1), Worker::ReadResult::Pending);
    EXPECT_EQ(worker.receive(1), Worker::ReadResult::Failed);
}

TEST(KPResourceCenterWorkerTest, ExactlyTheIdleReadLimitIsToleratedAndDataStartsTheCountAgain) {
    // Limit 0 skips the data step and the loop, so the very first silent read must fail. Limit 3
    // expects Pending, then data, then three more Pending results and a failure on the next read.
    for (int limit : {0, 3}) {
        SilentPeer peer;
        ASSERT_NE(peer.port(), 0);
        Worker worker(0);
        std::string error;
        int errorNumber = 0;
        ASSERT_EQ(worker.open("127.0.0.1", peer.port(), kConnectTimeout, error, errorNumber),
                  Worker::OpenResult::Opened);
        peer.accept();
        ASSERT_TRUE(worker.send("GET / HTTP/1.1\r\n\r\n"));
        if (limit > 0) {
            EXPECT_EQ(worker.receive(limit), Worker::ReadResult::Pending);
            // Data starts the count again.
            ASSERT_TRUE(peer.write("HTTP/1.1 200 OK\r\n"));
            // Waits until the bytes have really arrived; otherwise the next receive could meet
            // another silence instead of the data that restarts the count.
            pollfd waiting{worker.socket(), POLLIN, 0};
            ASSERT_EQ(::poll(&waiting, 1, 5000), 1);
        }
        for (int read = 0; read < limit; ++read)
            EXPECT_EQ(worker.receive(limit), Worker::ReadResult::Pending) << limit << " read " << read;
        EXPECT_EQ(worker.receive(limit), Worker::ReadResult::Failed) << limit;
    }
}

TEST(KPResourceCenterWorkerTest, RequestText) {
    // Port 80 is left out of the HOST field, while 8080 in the next case is appended. The last
    // argument becomes the If-None-Match field in that case.
    EXPECT_EQ(Worker::buildRequest("cdn.example", 80, "/res/", "ui/a.png", ""),
              "GET /res/ui/a.png HTTP/1.1\r\nConnection: Keep-Alive\r\nUser-Agent: Mozilla/4.0\r\n"
              "HOST: cdn.example\r\n\r\n");
    EXPECT_EQ(Worker::buildRequest("127.0.0.1", 8080, "/", "md5_en.txt", "0123abcd"),
              "GET /md5_en.txt HTTP/1.1\r\nConnection: Keep-Alive\r\nUser-Agent: Mozilla/4.0\r\n"
              "If-None-Match: 0123abcd\r\nHOST: 127.0.0.1:8080\r\n\r\n");
    // A name too long for the request gives no text at all, not a request cut short.
    EXPECT_EQ(Worker::buildRequest("h", 80, "/", std::string(1000, 'n'), ""), "");
}

}  // namespace
