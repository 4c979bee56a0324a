#pragma once

#include <memory>
#include <string>

#include "devserver/AccountFarms.h"
#include "devserver/AccountRules.h"
#include "devserver/AccountStore.h"
#include "devserver/ChatServer.h"
#include "devserver/ContentServer.h"
#include "devserver/DevServerOptions.h"
#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"

namespace devserver {

// The three loopback servers together, as farm-devserver and the game's scenarios run them. The
// content server also serves "serverlist.plist", made with the servers' own ports: three game
// servers (ids "1", "2", "3" with status 1, 2 and 0) that are all this game server. The game channel
// answers log-in from the accounts (AccountHandlers), kept in the options' accounts file with
// their farms (AccountFarms: written after every batch).
class DevServer {
public:
    static constexpr const char* kServerListName = "serverlist.plist";

    // The game channel's work runs on the executor (see GameChannel): inline for a server process of
    // its own, GameChannel::postToMainThread() in-process beside the game.
    explicit DevServer(const DevServerOptions& options, GameChannel::Executor channelExecutor = {});

    ContentServer& content() { return *content_; }
    GameServer& game() { return *game_; }
    GameChannel& channel() { return *channel_; }
    ChatServer& chat() { return *chat_; }
    AccountStore& accounts() { return *accounts_; }
    // The server list's address ("http://127.0.0.1:<content port>/serverlist.plist").
    std::string serverListUrl() const;
    // The server list of these servers, as served.
    std::string serverList() const;

    // One line per server: "content http://127.0.0.1:P/", "game http://127.0.0.1:P/
    // ws://127.0.0.1:P/", "chat http://127.0.0.1:P/".
    std::string describe() const;

private:
    std::unique_ptr<AccountStore> accounts_;
    std::unique_ptr<AccountFarms> farms_;  // made after the channel, gone after it
    std::unique_ptr<AccountRules> rules_;  // likewise
    std::unique_ptr<ContentServer> content_;
    std::unique_ptr<GameServer> game_;
    std::unique_ptr<GameChannel> channel_;
    std::unique_ptr<ChatServer> chat_;
};

}  // namespace devserver
