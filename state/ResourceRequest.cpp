#include "state/ResourceRequest.h"

#include "net/KPResourceCenter.h"

namespace {
ResourceRequestHandler& handler() {
    static ResourceRequestHandler installed;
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

void setResourceRequestHandler(ResourceRequestHandler replacement) {
    handler() = std::move(replacement);
}
