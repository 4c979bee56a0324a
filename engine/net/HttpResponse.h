#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

namespace engine {

// The outcome of one HttpRequest. Succeeded means a complete reply with a 2xx status; any other
// reply, a time-out or a transport failure has an error text. The body is whatever arrived.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : request_(request) {}

    HttpRequest* getHttpRequest() const { return request_.get(); }
    bool isSucceed() const { return succeed_; }
    int getResponseCode() const { return code_; }  // 0 when no reply arrived
    const std::string& getErrorBuffer() const { return error_; }
    const std::vector<char>& getResponseData() const { return data_; }
    const std::vector<std::string>& getResponseHeaders() const { return headers_; }  // "Name: value"

    void setSucceed(bool succeed) { succeed_ = succeed; }
    void setResponseCode(int code) { code_ = code; }
    void setErrorBuffer(std::string error) { error_ = std::move(error); }
    void setResponseData(std::vector<char> data) { data_ = std::move(data); }
    void setResponseHeaders(std::vector<std::string> headers) { headers_ = std::move(headers); }

private:
    RefPtr<HttpRequest> request_;
    bool succeed_ = false;
    int code_ = 0;
    std::string error_;
    std::vector<char> data_;
    std::vector<std::string> headers_;
};

}  // namespace engine
