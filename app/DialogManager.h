#pragma once

#include <functional>
#include <string>

#include "app/SingletonSeam.h"

// The fatal platform dialogs and the in-game message dialogs. Placeholder: the operations the shell
// calls, showing nothing until the dialog layer is built; the callbacks are never answered.
class DialogManager : public SingletonSeam<DialogManager> {
public:
    using Answer = std::function<void(int button)>;

    // In-game message with a title, a text, a callback taking the pressed button, and a style.
    virtual void showCommonMessage(const std::string& /*title*/, const std::string& /*text*/,
                                   Answer /*answer*/, int /*style*/) {}
    // In-game message without title or callback, style 1.
    virtual void showCommonMessage(const std::string& text) { showCommonMessage("", text, nullptr, 1); }
    // The maintenance notice, whose answer quits.
    virtual void showSystemInRemian(const std::string& /*text*/) {}
    // The quit confirmation of the back key.
    virtual void showConfirmQuitDialog() {}
    // The out-of-step dialog, whose only answer restarts.
    virtual void throwDataNoSync() {}
    // The fatal connection dialog of a site (restart only, or retry and quit).
    virtual void showNetWorkError(bool /*restartOnly*/, int /*site*/) {}
    // The session-expired dialog, whose answer restarts.
    virtual void showSessionTimeout() {}
    // A message from the server: a platform dialog by type, or an in-game message when inGame is set.
    virtual void showMessageFromServer(const std::string& /*text*/, int /*type*/, int /*inGame*/) {}
    // The new-client dialog; the text is the download address.
    virtual void showNeedDownloadNewClient(const std::string& /*text*/) {}
};
