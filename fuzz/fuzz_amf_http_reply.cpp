// Replies to the AMF-over-HTTP call and to the one-shot GET come from a server: the status line,
// headers and body as the HTTP client reads them in chunks, then the call's enciphered answer packet,
// and the same bytes split into head and body as the GET reads them. Input: a byte that picks the
// chunk size and whether the answer body is enciphered as the server sends it, then the reply.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "fuzz/FuzzSupport.h"
#include "net/MoxAMFCall.h"
#include "net/MoxHttpClient.h"
#include "net/MoxHttpGet.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxBuffer.h"
#include "net/codec/Xxtea.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    if (size == 0)
        return 0;
    const std::size_t chunk = 1 + (data[0] & 0x7F) * 8;  // up to the client's own 1024 bytes
    const bool plainBody = (data[0] & 0x80) != 0;
    const char* reply = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;

    mox::MoxHttpClient client("fuzz", "80");
    int result = 1;  // "go on" until the client says otherwise
    for (std::size_t at = 0; at < length && result > 0; at += chunk) {
        const std::size_t count = std::min(chunk, length - at);
        result = client.recv(reply + at, static_cast<int>(count));
    }
    if (result == 0 && client.getStatusCode() != 200)
        __builtin_trap();  // only a 200 answer is complete
    if (result >= 0 && client.getReceiveBuffer()) {
        if (plainBody) {
            // Encipher what the server would have, so that the packet reader sees these bytes.
            mox::MoxBuffer* body = client.getReceiveBuffer();
            std::size_t answerLength = body->getAvailable();
            if (client.getContentLength() >= 0)
                answerLength = std::min(answerLength, static_cast<std::size_t>(client.getContentLength()));
            std::vector<std::uint8_t> bytes(body->getReadPointer(), body->getReadPointer() + answerLength);
            mox::xxtea(bytes.data(), static_cast<int>(bytes.size()), true,
                       mox::CipherKeys::shared().getIncomingKey());
            body->clear();
            body->writeBytes(bytes.data(), bytes.size());
        }
        if (mox::MoxAMFMessage* answer = mox::MoxAMFCall::readAnswer(client)) {
            for (std::size_t i = 0; i < answer->getBodyCount(); ++i)
                (void)(*answer)[i]->getValue();
        }
    }

    engine::RefPtr<mox::MoxBuffer> body(mox::MoxBuffer::create());
    mox::HttpGetReceiver get(body.get());
    for (std::size_t at = 0; at < length; at += chunk) {
        if (!get.add(reply + at, std::min(chunk, length - at)))
            break;
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
