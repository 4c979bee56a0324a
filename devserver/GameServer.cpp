/*
 * Answers version-check POSTs and runs the WebSocket channel on top of HttpServer. The constructor
 * registers lambdas that run on the io thread and share the config version, the handlers, the
 * frame log and the weak connection list with callers on other threads, under mutex_. A handler is
 * copied under the lock and called after its release, so it may call back into the server without
 * a deadlock.
 */
#include "devserver/GameServer.h"

#include <json/json.h>

namespace devserver {

namespace {

// The value of one field of a form body "a=1&b=2"; empty when absent.
std::string formField(const std::string& body, const std::string& name) {
    std::size_t start = 0;
    // The test is <= so that an empty last piece gets its turn as well. It still ends: for "a=1"
    // end becomes 3 and start 4, past the size of 3.
    while (start <= body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos)
            end = body.size();
        std::string pair = body.substr(start, end - start);
        auto equals = pair.find('=');
        // Splitting comes before decoding, so an escaped "&" or "=" stays inside its value:
        // "a=1%262" gives "1&2" for "a". The first match wins, and a piece without "=" is skipped.
        if (equals != std::string::npos && urlDecode(pair.substr(0, equals)) == name) {
            return urlDecode(pair.substr(equals + 1));
        }
        start = end + 1;
    }
    return {};
}

}  // namespace

GameServer::GameServer(unsigned short port) : HttpServer(port) {
    setHandler([this](const Request& request) { return versionCheck(request); });
    WebSocketHooks hooks;
    hooks.onOpen = [this](const std::shared_ptr<WsConnection>& connection) {
        OpenHandler handler;
        {
            std::lock_guard lock(mutex_);
            std::erase_if(connections_, [](const auto& weak) { return weak.expired(); });
            connections_.push_back(connection);
            handler = openHandler_;
        }
        if (handler)
            handler(*connection);
    };
    hooks.onFrame = [this](WsConnection& connection, const std::string& bytes, bool binary) {
        FrameHandler handler;
        {
            std::lock_guard lock(mutex_);
            // Logged before the handler is looked at, so receivedFrames() shows frames even when
            // no handler is set. Frame 4097 pushes out the oldest.
            frames_.push_back(bytes);
            if (frames_.size() > kFramesKept)
                frames_.pop_front();
            handler = frameHandler_;
        }
        if (handler)
            handler(connection, bytes, binary);
    };
    setWebSocketHooks(std::move(hooks));
    startAccepting();
}

GameServer::~GameServer() {
    // The base destructor also stops the server, but it runs after this class's members are gone,
    // while the io thread could still be inside a lambda using mutex_ or frames_.
    stop();
}

std::string GameServer::webSocketUrl() const {
    return "ws://127.0.0.1:" + std::to_string(port()) + "/";
}

int GameServer::configVersion() const {
    std::lock_guard lock(mutex_);
    return configVersion_;
}

void GameServer::setConfigVersion(int version) {
    std::lock_guard lock(mutex_);
    configVersion_ = version;
}

void GameServer::setVersionHandler(VersionHandler handler) {
    std::lock_guard lock(mutex_);
    versionHandler_ = std::move(handler);
}

void GameServer::setFrameHandler(FrameHandler handler) {
    std::lock_guard lock(mutex_);
    frameHandler_ = std::move(handler);
}

void GameServer::setOpenHandler(OpenHandler handler) {
    std::lock_guard lock(mutex_);
    openHandler_ = std::move(handler);
}

std::vector<std::shared_ptr<WsConnection>> GameServer::connections() const {
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<WsConnection>> open;
    for (const auto& weak : connections_) {
        if (auto connection = weak.lock(); connection && connection->isOpen())
            open.push_back(connection);
    }
    return open;
}

void GameServer::pushAll(const std::string& bytes) {
    // connections() returns owning pointers and has released mutex_ by now, so each connection
    // outlives its send and no send runs under the lock.
    for (const auto& connection : connections())
        connection->send(bytes);
}

void GameServer::closeAll() {
    for (const auto& connection : connections())
        connection->close();
}

std::vector<std::string> GameServer::receivedFrames() const {
    std::lock_guard lock(mutex_);
    return {frames_.begin(), frames_.end()};
}

Reply GameServer::versionCheck(const Request& request) {
    if (request.method != "POST")
        return Reply::text(404, "not found\n");
    VersionCheck check{formField(request.body, "clientV"), formField(request.body, "clientLoacal"),
                       request.body};
    VersionHandler handler;
    int version = 0;
    {
        std::lock_guard lock(mutex_);
        handler = versionHandler_;
        version = configVersion_;
    }
    if (handler)
        return handler(check);
    Json::Value reply;
    reply["result"] = 1;
    reply["gameConfigVersion"] = version;
    reply["serverUrl"] = webSocketUrl();
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Reply::text(200, Json::writeString(writer, reply), "application/json");
}

}  // namespace devserver
