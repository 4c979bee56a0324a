#pragma once

// The in-process loopback game server, its command channel run on the main thread, and a fresh
// command queue of the global state connected to it. Header only: the suites that use it link the
// game and the loopback servers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "net/MoxWebSocketManager.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/support/MainThreadPump.h"

namespace testsupport {

class LoopbackGame {
public:
    LoopbackGame() : server(0), channel(server, devserver::GameChannel::postToMainThread()) {}

    // A fresh command queue, and the channel opened to the server; false when it does not open.
    bool connect() {
        MoxWebSocketManager::setNextPacketNumber(1);
        DataManager* queue = DataManager::create();
        GameData::getInstance()->replaceDataManager(queue);
        queue->release();  // held by the global state
        if (!MoxWebSocketManager::getInstance()->startConnect(server.webSocketUrl().c_str()))
            return false;
        return pumpUntil([&] {
            return MoxWebSocketManager::getInstance()->getReadyState() == 1 && !server.connections().empty();
        });
    }

    // Every command text the server received so far ("<type>|<args>").
    std::vector<std::string> received() const {
        std::vector<std::string> texts;
        for (const devserver::GameChannel::Command& command : channel.commands())
            texts.push_back(std::to_string(command.type) + "|" + command.args);
        return texts;
    }

    devserver::GameServer server;
    devserver::GameChannel channel;
};

}  // namespace testsupport
