/*
 * Hands out requests through autorelease() and stores a callback together with the target it
 * relies on.
 */
#include "engine/net/HttpRequest.h"

namespace engine {

HttpRequest* HttpRequest::create() {
    return static_cast<HttpRequest*>((new HttpRequest())->autorelease());
}

void HttpRequest::setResponseCallback(Ref* target, Callback callback) {
    target_ = target;
    callback_ = std::move(callback);
}

}  // namespace engine
