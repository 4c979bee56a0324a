#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The parts of an absolute http, https, ws or wss address that the network clients need.
struct Url {
    std::string scheme;  // lower case: "http", "https", "ws" or "wss"
    std::string host;    // name or address; an IPv6 address without its brackets
    std::string port;    // decimal; the scheme's default when the address names none
    std::string target;  // path and query, always starting with "/"

    bool secure() const { return scheme == "https" || scheme == "wss"; }
    // "host" or "host:port" as the Host header wants it (port left out when it is the default).
    std::string hostHeader() const;

    // Refuses what it cannot read: other schemes, an empty host, a bad port, control characters.
    static std::optional<Url> parse(std::string_view text);
};

}  // namespace engine
