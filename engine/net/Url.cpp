/*
 * Splits an absolute address into scheme, host, port and target, and builds the Host header value
 * from those parts. Parsing works from left to right on views of the input: the scheme is cut at
 * "://", the authority ends at the first "/", "?" or "#", and the remainder becomes the target. A
 * rejected part ends the parse with an empty optional, so a caller never sees a half-filled Url.
 */
#include "engine/net/Url.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string defaultPort(const std::string& scheme) {
    return (scheme == "https" || scheme == "wss") ? "443" : "80";
}

bool hasControlOrSpace(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the bytes of UTF-8 text are negative and would pass for control
        // characters without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

}  // namespace

std::string Url::hostHeader() const {
    // parse() leaves a colon in the host only for IPv6, and the brackets keep it apart from the
    // port: "::1" with port 8080 gives "[::1]:8080".
    std::string name = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return port == defaultPort(scheme) ? name : name + ":" + port;
}

std::optional<Url> Url::parse(std::string_view text) {
    if (hasControlOrSpace(text))
        return std::nullopt;
    auto schemeEnd = text.find("://");
    if (schemeEnd == std::string_view::npos)
        return std::nullopt;
    Url url;
    url.scheme.assign(text.substr(0, schemeEnd));
    std::transform(url.scheme.begin(), url.scheme.end(), url.scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (url.scheme != "http" && url.scheme != "https" && url.scheme != "ws" && url.scheme != "wss") {
        return std::nullopt;
    }
    std::string_view rest = text.substr(schemeEnd + 3);
    auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view target = authorityEnd == std::string_view::npos ? "" : rest.substr(authorityEnd);
    // Credentials are refused; in "user:pw@host" the first colon would otherwise be taken for the
    // port separator.
    if (authority.find('@') != std::string_view::npos)
        return std::nullopt;

    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos)
            return std::nullopt;
        url.host.assign(authority.substr(1, close - 1));
        // Brackets hold an IPv6 address; anything else there would come back as another address.
        if (url.host.find(':') == std::string::npos ||
            !std::all_of(url.host.begin(), url.host.end(),
                         [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; })) {
            return std::nullopt;
        }
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':')
                return std::nullopt;
            portText = after.substr(1);
        }
    } else {
        auto colon = authority.find(':');
        url.host.assign(authority.substr(0, colon));
        if (colon != std::string_view::npos)
            portText = authority.substr(colon + 1);
    }
    if (url.host.empty())
        return std::nullopt;
    // A bare trailing colon, as in "host:", also ends up here and gets the default.
    if (portText.empty()) {
        url.port = defaultPort(url.scheme);
    } else {
        // Five digits at most keep std::stoi within int, so it cannot throw here.
        if (portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return std::nullopt;
        }
        int port = std::stoi(std::string(portText));
        if (port < 1 || port > 65535)
            return std::nullopt;
        // Writing the number back drops leading zeros: "0080" becomes "80", which hostHeader() can
        // compare as text.
        url.port = std::to_string(port);
    }
    auto fragment = target.find('#');
    url.target.assign(target.substr(0, fragment));
    if (url.target.empty() || url.target.front() != '/')
        url.target.insert(url.target.begin(),
                          '/');  // a character: GCC 12 at -O3 reports a false overlap for "/"
    return url;
}

}  // namespace engine
