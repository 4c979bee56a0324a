#pragma once

#include <functional>
#include <string>

// How the shell asks the download center for a file (the configuration package, the strings file).
// By default the request goes to KPResourceCenter::loadResource without a target; tests install a
// handler that records the requests and answers them.
using ResourceCallback = std::function<void(const std::string& path, int error, bool updated)>;
using ResourceRequestHandler =
    std::function<void(const std::string& name, int mode, ResourceCallback callback)>;

void requestResource(const std::string& name, int mode, ResourceCallback callback);
// Installs a handler in place of the download center; an empty one restores the center.
void setResourceRequestHandler(ResourceRequestHandler handler);
