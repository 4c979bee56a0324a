/*
 * Builds the account store and the servers, wires the account, farm and rule handlers into the
 * game channel, and finally publishes a server list made from the servers' addresses. After each
 * batch on the channel, the farms are written back to the account store. The content folder feeds
 * several parts: the new player's record, the sample players, and one configuration package used
 * for both purchases and rules.
 */
#include "devserver/DevServer.h"

#include "devserver/AccountHandlers.h"
#include "devserver/FarmKindHandlers.h"
#include "devserver/SamplePlayers.h"

namespace devserver {

namespace {

struct ListedServer {
    const char* id;
    const char* name;
    int status;
    const char* statusName;
};
// Open, busy (taking players) and closed: every start-up path of the server choice.
constexpr ListedServer kListedServers[] = {
    {"1", "Meadow", 1, "Open"},
    {"2", "Orchard", 2, "Busy"},
    {"3", "Harbour", 0, "Off"},
};
constexpr int kSocketTimeout = 30;

// The value goes in unescaped, so it must not hold "&" or "<".
std::string member(const char* key, const std::string& value) {
    return "<key>" + std::string(key) + "</key><string>" + value + "</string>";
}

}  // namespace

// Members are built in the order the class declares them, so game_ exists when channel_ takes it,
// while farms_ and rules_ stay null until the body makes them. Destruction runs in reverse: the
// channel goes before the rules, farms and accounts that its handlers use. Reordering the
// declarations would break this.
DevServer::DevServer(const DevServerOptions& options, GameChannel::Executor channelExecutor)
    : accounts_(std::make_unique<AccountStore>(options.accountsFile)),
      content_(std::make_unique<ContentServer>(options.contentDir, options.contentPort)),
      game_(std::make_unique<GameServer>(options.gamePort)),
      channel_(std::make_unique<GameChannel>(*game_, std::move(channelExecutor))),
      chat_(std::make_unique<ChatServer>(options.chatPort)) {
    // Log-in answers with the sample new player when the content build made it; purchases credit the
    // packs of the configuration it serves.
    channel_->loadPlayerRecord(options.contentDir + "/players/new.amf");
    // The file is named by the game server's configuration version: version 7 reads "amf/7.amf"
    // under the content folder.
    const std::string package =
        options.contentDir + "/amf/" + std::to_string(game_->configVersion()) + ".amf";
    channel_->purchases().loadPacks(package);
    // Zero leaves the channel's own clock in place.
    if (options.fixedClock)
        channel_->setServerTime(options.fixedClock);
    accounts_->setFixedIds(options.fixedDeviceId, options.fixedAccountId);
    seedSamplePlayers(*accounts_, options.contentDir + "/players");
    farms_ = std::make_unique<AccountFarms>(*channel_, *accounts_);
    AccountHandlers::install(*channel_, *accounts_, farms_.get());
    // The callback keeps a plain pointer, valid because farms_ is destroyed after the channel.
    channel_->setAfterEachBatch([farms = farms_.get()] { farms->keep(); });
    // The farm's commands are checked against that record and keep it in step; the account engine
    // applies those it has rules for with the game's own rules.
    installFarmKindHandlers(*channel_);
    rules_ = std::make_unique<AccountRules>(*channel_, package, accounts_.get());
    rules_->install();
    // Needs the content, game and chat servers to exist, since the list embeds their addresses.
    // The text is made once and then served from memory.
    content_->setGeneratedFile(kServerListName, serverList());
    chat_->addSampleRooms(ChatServer::kSampleGuild);
}

std::string DevServer::serverListUrl() const {
    return content_->url() + "/" + kServerListName;
}

std::string DevServer::serverList() const {
    const std::string content = content_->url() + "/";
    std::string list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    list += member("cdnurl", content) + "\n";
    list += "<key>timeout</key><integer>" + std::to_string(kSocketTimeout) + "</integer>\n";
    list += member("helpAndSupportUrl", "help.html") + member("privacyPolicyUrl", "privacy.html") +
            member("lastNewUrl", "news.html") + member("term_of_serviceUrl", "terms.html") + "\n";
    list += "<key>gameserver</key><array>\n";
    for (const ListedServer& server : kListedServers) {
        // The entries differ in id, name and status but share their addresses; "index" repeats the
        // id. The game address gets a closing "/", the chat address does not.
        list += "<dict>" + member("id", server.id) + member("index", server.id) +
                member("name", server.name) + "<key>status</key><integer>" + std::to_string(server.status) +
                "</integer>" + member("statusName", server.statusName) + member("url", game_->url() + "/") +
                member("chaturl", chat_->url()) + member("webviewurl", content + "web/") + "</dict>\n";
    }
    list += "</array>\n</dict></plist>\n";
    return list;
}

std::string DevServer::describe() const {
    return "content " + content_->url() + "/\n" + "game " + game_->url() + "/ " + game_->webSocketUrl() +
           "\n" + "chat " + chat_->url() + "/\n";
}

}  // namespace devserver
