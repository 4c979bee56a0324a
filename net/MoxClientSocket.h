#pragma once

#include <functional>
#include <string>

namespace mox {

class MoxBuffer;

// A blocking TCP client over IPv4: connect, initialise, send, then receive until the subclass's recv
// says it has all, the peer closes, or an error or time-out ends it.
class MoxClientSocket {
public:
    static constexpr int kChunkSize = 1024;  // bytes per receive call

    MoxClientSocket(std::string host, std::string service);
    MoxClientSocket(const MoxClientSocket&) = delete;
    MoxClientSocket& operator=(const MoxClientSocket&) = delete;

    // 0 on success, -1 on failure (logged "Connect error").
    virtual int connect();
    virtual int init();  // 0
    virtual int send();  // 0
    // Takes a received chunk: -1 fails the exchange, 0 ends it, anything else goes on.
    virtual int recv(const char* bytes, int length);
    // The peer closed after total bytes; -1 fails the exchange.
    virtual int finish(int total);
    // A receive timed out; opens the connection dialog through the installed handler.
    virtual void timeoutHandler();
    virtual void ioExceptionHandler(int error);  // nothing
    virtual ~MoxClientSocket();

    // connect, init, send and receive; the bytes received, or -1.
    virtual int process();

    // Send and receive time-out (0 and 0: none).
    void setTimeout(int seconds, int microseconds);
    void close();
    int getSocket() const { return socket_; }
    const std::string& getHost() const { return host_; }
    const std::string& getService() const { return service_; }
    // Everything received, unread part first; null before the first data.
    MoxBuffer* getReceiveBuffer() const { return received_; }

    // What timeoutHandler opens (the start-up installs the connection dialog for site 0).
    static void setTimeoutDialog(std::function<void()> dialog);

protected:
    // Sends all bytes; false after a send error (the socket is then closed).
    bool sendAll(const char* bytes, std::size_t length);
    MoxBuffer* receiveBuffer();  // made on first use

    std::string host_;
    std::string service_;
    int socket_ = -1;
    int timeoutSeconds_ = 0;
    int timeoutMicroseconds_ = 0;
    MoxBuffer* received_ = nullptr;  // retained
};

}  // namespace mox
