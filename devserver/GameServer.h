#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/HttpServer.h"
#include "devserver/WsConnection.h"

namespace devserver {

// The game server's two doors: the version-check POST (any path) and the WebSocket command channel
// (an upgrade on any path). Frames are handed over as they arrive; what they mean is the frame
// handler's business. Handlers run on the server's io thread.
class GameServer : public HttpServer {
public:
    struct VersionCheck {
        std::string clientVersion;  // "clientV"
        std::string clientLocale;   // "clientLoacal"
        std::string body;
    };
    using VersionHandler = std::function<Reply(const VersionCheck&)>;
    using FrameHandler = std::function<void(WsConnection&, const std::string& bytes, bool binary)>;
    using OpenHandler = std::function<void(WsConnection&)>;

    explicit GameServer(unsigned short port = 0);
    ~GameServer() override;

    std::string webSocketUrl() const;  // "ws://127.0.0.1:<port>/"

    // The default answer is {"result": 1, "gameConfigVersion": <config version>, "serverUrl":
    // webSocketUrl()}.
    void setConfigVersion(int version);
    int configVersion() const;
    void setVersionHandler(VersionHandler handler);  // empty restores the default
    void setFrameHandler(FrameHandler handler);      // empty drops frames
    void setOpenHandler(OpenHandler handler);

    std::vector<std::shared_ptr<WsConnection>> connections() const;  // the open ones
    void pushAll(const std::string& bytes);                          // one binary message to each
    void closeAll();
    // The latest frames received (at most kFramesKept), oldest first.
    std::vector<std::string> receivedFrames() const;
    static constexpr std::size_t kFramesKept = 4096;

private:
    Reply versionCheck(const Request& request);

    mutable std::mutex mutex_;
    int configVersion_ = 1;
    VersionHandler versionHandler_;
    FrameHandler frameHandler_;
    OpenHandler openHandler_;
    std::vector<std::weak_ptr<WsConnection>> connections_;
    std::deque<std::string> frames_;
};

}  // namespace devserver
