/*
 * Checks Url::parse against two tables: addresses with the parts each must yield, and texts that
 * must yield no Url.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(UrlTest, ReadsTheParts) {
    struct Case {
        const char* text;
        const char* scheme;
        const char* host;
        const char* port;
        const char* target;
        const char* hostHeader;
    };
    const Case cases[] = {
        {"http://example.org", "http", "example.org", "80", "/", "example.org"},
        {"HTTP://127.0.0.1:8080/a/b?x=1#frag", "http", "127.0.0.1", "8080", "/a/b?x=1", "127.0.0.1:8080"},
        {"https://h/p", "https", "h", "443", "/p", "h"},
        {"ws://127.0.0.1:9000", "ws", "127.0.0.1", "9000", "/", "127.0.0.1:9000"},
        {"wss://h:443/s", "wss", "h", "443", "/s", "h"},
        {"http://[::1]:81/x", "http", "::1", "81", "/x", "[::1]:81"},
        {"http://h?q", "http", "h", "80", "/?q", "h"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->scheme, c.scheme);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->target, c.target);
        EXPECT_EQ(url->hostHeader(), c.hostHeader);
    }
}

TEST(UrlTest, RefusesWhatItCannotUse) {
    // The port cases 0 and 65536 lie just outside the usable range of 1 to 65535.
    for (const char* text :
         {"", "example.org/x", "ftp://h/", "http://", "http://:80/", "http://h:0/", "http://h:65536/",
          "http://h:12a/", "http://user@h/", "http://h/a b", "http://h/a\r\nX: y", "http://[::1/",
          "https://[[]//12", "http://[]/", "http://[host]/"}) {
        EXPECT_FALSE(Url::parse(text)) << text;
    }
}

}  // namespace
}  // namespace engine
