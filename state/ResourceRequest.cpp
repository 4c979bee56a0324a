/*
 * Routes resource requests and discards to an installed handler, or to KPResourceCenter while none
 * is set.
 */
#include "state/ResourceRequest.h"

#include "net/KPResourceCenter.h"

namespace {
ResourceRequestHandler& handler() {
    // Built on first call, so it is usable even during static initialisation.
    static ResourceRequestHandler installed;
    return installed;
}
ResourceDiscardHandler& discardHandler() {
    static ResourceDiscardHandler installed;
    return installed;
}
}  // namespace

void requestResource(const std::string& name, int mode, ResourceCallback callback) {
    if (handler()) {
        handler()(name, mode, std::move(callback));
    } else {
        KPResourceCenter::sharedInstance()->loadResource(name, mode, std::move(callback), nullptr);
    }
}

void discardResource(const std::string& name) {
    // With a request handler but no discard handler, nothing happens: the resource center is not
    // touched.
    if (handler()) {
        if (discardHandler())
            discardHandler()(name);
    } else {
        KPResourceCenter::sharedInstance()->discardLocalCopy(name);
    }
}

// Replaces both together; an empty replacement restores the resource center.
void setResourceRequestHandler(ResourceRequestHandler replacement, ResourceDiscardHandler discard) {
    handler() = std::move(replacement);
    discardHandler() = std::move(discard);
}
