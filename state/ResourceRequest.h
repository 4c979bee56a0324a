#pragma once

#include <functional>
#include <string>

// How the shell asks the download center for a file (the configuration package, the strings file).
// By default the request goes to KPResourceCenter::loadResource without a target; tests install a
// handler that records the requests and answers them.
using ResourceCallback = std::function<void(const std::string& path, int error, bool updated)>;
using ResourceRequestHandler =
    std::function<void(const std::string& name, int mode, ResourceCallback callback)>;
using ResourceDiscardHandler = std::function<void(const std::string& name)>;

void requestResource(const std::string& name, int mode, ResourceCallback callback);
// The cached copy of a name proved damaged: it is removed, so that the next request downloads it.
void discardResource(const std::string& name);
// Installs handlers in place of the download center; an empty request handler restores the center.
void setResourceRequestHandler(ResourceRequestHandler handler, ResourceDiscardHandler discard = {});
