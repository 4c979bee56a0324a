#pragma once

#include <memory>
#include <string>

#include "devserver/ChatServer.h"
#include "devserver/ContentServer.h"
#include "devserver/DevServerOptions.h"
#include "devserver/GameServer.h"

namespace devserver {

// The three loopback servers together, as farm-devserver and the game's scenarios run them.
class DevServer {
public:
    explicit DevServer(const DevServerOptions& options);

    ContentServer& content() { return *content_; }
    GameServer& game() { return *game_; }
    ChatServer& chat() { return *chat_; }

    // One line per server: "content http://127.0.0.1:P/", "game http://127.0.0.1:P/
    // ws://127.0.0.1:P/", "chat http://127.0.0.1:P/".
    std::string describe() const;

private:
    std::unique_ptr<ContentServer> content_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<ChatServer> chat_;
};

}  // namespace devserver
