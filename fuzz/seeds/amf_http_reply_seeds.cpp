// Seeds of fuzz_amf_http_reply: answers of the AMF-over-HTTP call as a server sends them (the
// loopback servers' reply head and enciphered reply packets), with the answer body enciphered and,
// for the packet reader, plain (first byte: the chunk size, high bit set for a plain body).
#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "devserver/HttpTypes.h"
#include "fuzz/seeds/SeedFiles.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

std::vector<std::string> seeds::amfHttpReply(const std::string&) {
    using devserver::GameChannel;
    mox::MoxASObject* payload = GameChannel::object(2);
    GameChannel::add(payload, "sessionToken", mox::MoxASObject::objectWithString("token"));
    GameChannel::add(payload, "level", mox::MoxASObject::objectWithInt(3));
    const std::string answers[] = {
        GameChannel::encodeReply(GameChannel::envelope(3, payload, 1, 1700000000.0)),
        GameChannel::encodeReply(GameChannel::errorObject(64, "session expired")),
    };
    std::vector<std::string> out;
    for (const std::string& enciphered : answers) {
        std::string plain = enciphered;
        mox::xxtea(plain.data(), static_cast<int>(plain.size()), false,
                   mox::CipherKeys::shared().getIncomingKey());
        devserver::Reply reply;
        reply.headers = {{"Content-Type", "application/x-amf"}};
        reply.body = enciphered;
        out.push_back('\x7f' + reply.head() + reply.body);
        out.push_back('\x01' + reply.head() + reply.body);
        reply.body = plain;
        out.push_back('\xff' + reply.head() + reply.body);
    }
    out.push_back('\x7f' + devserver::Reply::text(404, "not found\n").head());
    return out;
}
