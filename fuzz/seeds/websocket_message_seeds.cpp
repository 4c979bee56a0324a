// Seeds of fuzz_websocket_message: the reply packets of fuzz_socket_reply, enciphered as the server
// sends them (first byte 0) and as packets the target enciphers itself (first byte 1).
#include <string>
#include <vector>

#include "fuzz/seeds/SeedFiles.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/Xxtea.h"

std::vector<std::string> seeds::websocketMessage(const std::string& players) {
    std::vector<std::string> out;
    for (const std::string& packet : socketReply(players)) {
        std::string frame = packet;
        mox::xxtea(frame.data(), static_cast<int>(frame.size()), true,
                   mox::CipherKeys::shared().getIncomingKey());
        out.push_back('\0' + frame);
        out.push_back('\1' + packet);
    }
    return out;
}
