#include "devserver/DevServer.h"

#include "devserver/FarmKindHandlers.h"

namespace devserver {

DevServer::DevServer(const DevServerOptions& options, GameChannel::Executor channelExecutor)
    : content_(std::make_unique<ContentServer>(options.contentDir, options.contentPort)),
      game_(std::make_unique<GameServer>(options.gamePort)),
      channel_(std::make_unique<GameChannel>(*game_, std::move(channelExecutor))),
      chat_(std::make_unique<ChatServer>(options.chatPort)) {
    // Log-in answers with the sample new player when the content build made it.
    channel_->loadPlayerRecord(options.contentDir + "/players/new.amf");
    // The farm's commands are checked against that record and keep it in step.
    installFarmKindHandlers(*channel_);
}

std::string DevServer::describe() const {
    return "content " + content_->url() + "/\n" + "game " + game_->url() + "/ " + game_->webSocketUrl() +
           "\n" + "chat " + chat_->url() + "/\n";
}

}  // namespace devserver
