// Writes the seed corpus of fuzz_amf_packet: the packet shapes the codec tests use (references,
// traits, mixed arrays, an AMF0 header value, two bodies) and packets written by the codec.
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "fuzz/seeds/SeedFiles.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"

using seeds::text;

namespace {

// Shared start of the packets built from kValues: a row is appended as text and the joined string
// goes through hex() once, so this part must hold whole bytes or the row's digits would pair up
// wrongly.
constexpr std::string_view kBody = "00 03 00 00 00 01 00 00 00 02 2f 31 00 00 00 00 11 ";

// Each row becomes a packet of its own, so a reference can only point back to something earlier in
// the same row, and adding a row adds one seed.
const char* const kValues[] = {
    "09 0b 01 06 05 61 62 06 01 06 00 06 05 63 64 06 02",           // strings and references
    "09 09 01 0a 0b 01 03 6b 04 05 01 0a 02 09 03 01 04 01 09 04",  // object and array references
    "09 05 01 0a 13 03 43 03 61 04 01 0a 01 04 02",                 // traits reference
    "0a 1b 01 03 61 04 01 03 62 04 02 01",                          // sealed and dynamic members
    "09 05 01 09 03 03 6b 04 07 01 04 09 04 05",                    // mixed array
    "09 09 01 04 ff ff ff ff 05 3f f0 00 00 00 00 00 00 08 01 00 00 00 00 00 00 00 00 0c 03 ff",
};

// Turns spaced hex digits into bytes: "0a 1b" gives 0x0a from index 0, skips the space at 2, then
// gives 0x1b from index 3. Spaces between pairs are optional, a single digit left at the end is
// dropped, and text that is not hex makes std::stoi throw.
std::vector<std::uint8_t> hex(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == ' ')
            continue;
        bytes.push_back(static_cast<unsigned char>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        // Steps over the pair's second digit; the loop's own increment passes the first.
        ++i;
    }
    return bytes;
}

// The request is an array of four values whose order is their position in the packet, sent with
// one header so that the codec's header writing is covered too.
mox::MoxAMFMessage* keepAlive() {
    mox::MoxASObject* request = mox::MoxASObject::objectArrayWithCapacity(4);
    request->getChildren()->addObject(mox::MoxASObject::objectWithString("token"));
    request->getChildren()->addObject(mox::MoxASObject::objectWithInt(1));
    request->getChildren()->addObject(mox::MoxASObject::objectWithInt(2));
    request->getChildren()->addObject(mox::MoxASObject::objectWithString(""));
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    message->addHeader(
        mox::MoxAMFMessageHeader::messageHeaderWithName("h", mox::MoxASObject::objectWithString("v"), false));
    message->addBody(mox::MoxAMFMessageBody::messageBodyWithTarget("", 1, request));
    return message;
}

}  // namespace

// Gives eight seeds: one for each of the six rows, the packet with a header and two bodies, then
// the codec's own.
std::vector<std::string> seeds::amfPacket(const std::string&) {
    std::vector<std::string> out;
    for (const char* value : kValues)
        out.push_back(text(hex(std::string(kBody) + value)));
    // Written out whole, since kBody opens a packet with a single body and no header.
    out.push_back(text(hex(
        "00 03 00 01 00 01 68 00 00 00 00 00 02 00 02 68 69 00 02 00 01 61 00 02 2f 31 00 00 00 00 11 04 01"
        " 00 01 62 00 02 2f 32 00 00 00 00 11 04 02")));
    mox::MoxAMFCodec* writer = mox::MoxAMFCodec::create();
    writer->inputMessage(keepAlive());
    // The length is passed because a packet holds zero bytes, which would cut a plain C string
    // short; inputMessage() has to run first to fill the buffer.
    out.emplace_back(reinterpret_cast<const char*>(writer->getData()), writer->getLength());
    return out;
}
