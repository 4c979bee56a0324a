#pragma once

#include <cstddef>
#include <string>

#include "net/MoxClientSocket.h"

namespace mox {

class MoxBuffer;

// An HTTP/1.x request over MoxClientSocket: sends the head (and a POST body), then reads the status
// line, the headers and a body of Content-Length bytes, which stays unread in the receive buffer.
class MoxHttpClient : public MoxClientSocket {
public:
    // A response larger than this is refused rather than buffered.
    static constexpr std::size_t kMaxResponseBytes = 64u << 20;

    // "http://host[:port]/path" (port 80 by default); the caller deletes the client.
    static MoxHttpClient* httpClientWithUrl(const std::string& url);

    MoxHttpClient(std::string host, std::string service);
    ~MoxHttpClient() override;

    virtual const std::string& getMethod() const { return method_; }
    virtual void setMethod(const std::string& method) { method_ = method; }
    virtual const std::string& getUserAgent() const { return userAgent_; }
    virtual void setUserAgent(const std::string& agent) { userAgent_ = agent; }
    virtual const std::string& getContentType() const { return contentType_; }
    virtual void setContentType(const std::string& type) { contentType_ = type; }
    virtual const std::string& getConnectType() const { return connectType_; }
    virtual void setConnectType(const std::string& type) { connectType_ = type; }

    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    void setBody(MoxBuffer* body);  // retained
    // Sends the request line in absolute form to this proxy.
    void setProxy(const std::string& host, const std::string& service);

    int getStatusCode() const { return statusCode_; }
    int getContentLength() const { return contentLength_; }

    int send() override;
    int recv(const char* bytes, int length) override;

protected:
    // The request head, or "" when a field holds a line break (it would add header lines).
    std::string head() const;
    void resetResponse();

private:
    enum Stage { kStatusLine, kHeaders, kBody };

    std::string method_ = "GET";
    std::string userAgent_ = "MoxNet";
    std::string contentType_ = "text/plain";
    std::string connectType_ = "close";
    std::string path_;
    std::string proxyHost_;
    std::string proxyService_;
    MoxBuffer* body_ = nullptr;  // retained
    Stage stage_ = kStatusLine;
    int contentLength_ = -1;
    int statusCode_ = -1;
};

}  // namespace mox
