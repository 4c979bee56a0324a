#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class HttpClient;
class HttpResponse;

// One HTTP request for HttpClient: method, address, header lines, body and a tag, and the callback
// that receives the response on the main thread.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    static HttpRequest* create();  // auto-released
    HttpRequest() = default;

    void setRequestType(Type type) { type_ = type; }
    Type getRequestType() const { return type_; }
    void setUrl(std::string url) { url_ = std::move(url); }
    const std::string& getUrl() const { return url_; }
    // Each line is "Name: value"; a line that is not of that form is left out when sending.
    void setHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return headers_; }
    void setRequestData(const char* data, std::size_t length) { data_.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return data_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& getTag() const { return tag_; }

    // The target (may be null) is retained until the request is done, so it is alive for the call.
    void setResponseCallback(Ref* target, Callback callback);
    void setResponseCallback(Callback callback) { setResponseCallback(nullptr, std::move(callback)); }
    const Callback& getCallback() const { return callback_; }
    Ref* getTarget() const { return target_.get(); }

private:
    Type type_ = Type::GET;
    std::string url_;
    std::vector<std::string> headers_;
    std::vector<char> data_;
    std::string tag_;
    Callback callback_;
    RefPtr<Ref> target_;
};

}  // namespace engine
