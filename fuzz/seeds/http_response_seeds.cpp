// Seeds of fuzz_http_response: replies as the loopback content server writes them (its reply head)
// around the built sample content, a not-modified and a not-found reply, each read in blocks of a few
// sizes (the first byte picks the block size).
#include <string>
#include <vector>

#include "devserver/HttpTypes.h"
#include "fuzz/seeds/SeedFiles.h"

std::vector<std::string> seeds::httpResponse(const std::string& input) {
    std::vector<devserver::Reply> replies;
    for (const char* file : {"amf/1.amf", "players/new.amf"}) {
        devserver::Reply reply;
        reply.headers = {{"Content-Type", "application/octet-stream"},
                         {"ETag", "\"d41d8cd98f00b204e9800998ecf8427e\""}};
        reply.body = seeds::contentFile(input + "/" + file);
        replies.push_back(reply);
    }
    devserver::Reply notModified;
    notModified.status = 304;
    replies.push_back(notModified);
    replies.push_back(devserver::Reply::text(404, "not found\n"));
    std::vector<std::string> out;
    for (const devserver::Reply& reply : replies) {
        for (char block : {'\x00', '\x0f', '\xff'})
            out.push_back(block + reply.head() + reply.body);
    }
    return out;
}
