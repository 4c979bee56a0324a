#pragma once

#include <string>

#include "platform/Seam.h"

namespace mox {
class MoxASObject;
}

// What the services (net/, platform/) ask of the game state above them. The game state
// (state/GameData) installs its implementation when it is made; alone, the services see an empty save
// folder and session token, no socket time-out, the English strings file, and drop replies, network
// errors and usage logs.
class GameStateSeam : public Seam<GameStateSeam> {
public:
    // The save folder of every local file (GameData::getSavePath).
    virtual std::string getSavePath() const { return {}; }
    // The strings file of the current language (GameData::getI18File).
    virtual std::string getI18File() const { return "en/var/i18/Localizable.strings"; }
    // The session token every request carries first.
    virtual std::string sessionToken() const { return {}; }
    // Seconds of the socket time-out from the server list; 0 when not set.
    virtual int socketTimeout() const { return 0; }
    // One reply object from the command channel, for the command queue's dispatcher.
    virtual void handleSocketReply(mox::MoxASObject* /*reply*/) {}
    // The connection failure dialog of a site (DialogManager::showNetWorkError).
    virtual void showNetWorkError(bool /*restartOnly*/, int /*site*/) {}
    // The usage log command of an event (PlayerManager::logPlayerOtpInfo).
    virtual void logPlayerOtpInfo(int /*event*/, int /*value*/) {}
};
