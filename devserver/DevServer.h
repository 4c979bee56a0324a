#pragma once

#include <memory>
#include <string>

#include "devserver/ChatServer.h"
#include "devserver/ContentServer.h"
#include "devserver/DevServerOptions.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"

namespace devserver {

// The three loopback servers together, as farm-devserver and the game's scenarios run them.
class DevServer {
public:
    // The game channel's work runs on the executor (see GameChannel): inline for a server process of
    // its own, GameChannel::postToMainThread() in-process beside the game.
    explicit DevServer(const DevServerOptions& options, GameChannel::Executor channelExecutor = {});

    ContentServer& content() { return *content_; }
    GameServer& game() { return *game_; }
    GameChannel& channel() { return *channel_; }
    ChatServer& chat() { return *chat_; }

    // One line per server: "content http://127.0.0.1:P/", "game http://127.0.0.1:P/
    // ws://127.0.0.1:P/", "chat http://127.0.0.1:P/".
    std::string describe() const;

private:
    std::unique_ptr<ContentServer> content_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<GameChannel> channel_;
    std::unique_ptr<ChatServer> chat_;
};

}  // namespace devserver
