/*
 * Shows messages by two routes. In-game ones become CommonInfoDialog children of the dialog layer
 * and may pile up; native ones go through showNative, which pauses the director and hands over the
 * texts with the name of the event that will carry the answer. The paused director doubles as the
 * mark that a native dialog is waiting, so no separate flag is kept. The public native methods
 * differ only in texts, buttons and event.
 */
#include "ui/DialogManager.h"

#include "engine/core/Director.h"
#include "platform/I18nLocal.h"
#include "platform/LocalizedFormat.h"
#include "platform/ThirdPartyManager.h"
#include "ui/CommonInfoDialog.h"
#include "ui/DialogLayer.h"
#include "ui/GameView.h"

namespace {

// Events the root layer answers.
constexpr const char* kRestartEvent = "GAME_RESTART_EVENT";
constexpr const char* kReconnectEvent = "RECONNECT_EVENT";
constexpr const char* kQuitEvent = "QUIT_GAME";
constexpr const char* kQuitConfirmEvent = "QUIT_GAME_CONFIRM";
constexpr const char* kDismissEvent = "NAVITE_DIALOG_CALLBACK";
constexpr const char* kDownloadClientEvent = "NEED_DOWNLOAD_CLIENT_ERROR";

// Server message types of the native form.
constexpr int kServerMessageOkay = 0;
constexpr int kServerMessageRestart = 1;
constexpr int kServerMessageQuit = 2;

// The shared texts are functions rather than constants, so the lookup happens when a dialog is
// shown and not at program start.
std::string cautionTitle() {
    return getLocalizedString("TiShi", "Catuion");
}
std::string restartButton() {
    return getLocalizedString("restart", "Restart");
}
std::string quitButton() {
    return getLocalizedString("quitgame", "Quit");
}
std::string okayButton() {
    return getLocalizedString("sureBtn", "Okay");
}
std::string systemPromptTitle() {
    return getLocalizedString("SYS_SystemTipMsg", "System prompt");
}

}  // namespace

// The layer is read once, here, so GameView must already hold its dialog layer when the manager is
// made. Without one, in-game messages are dropped silently and the count stays 0.
DialogManager::DialogManager() : dialogLayer_(GameView::getInstance()->getDialogLayer()) {}

int DialogManager::getChildCount() const {
    return dialogLayer_ ? static_cast<int>(dialogLayer_->getChildrenCount()) : 0;
}

void DialogManager::showCommonMessage(const std::string& title, const std::string& text, Answer answer,
                                      int style) {
    if (!dialogLayer_)
        return;
    if (CommonInfoDialog* dialog = CommonInfoDialog::create(kMessagePriority)) {
        // The dialog is filled before it joins the layer, so it is never attached without its text
        // and answer.
        dialog->initDialog(title, text, std::move(answer), style);
        dialogLayer_->addChild(dialog);
    }
}

// The second string is a notification name, not a title: two strings select this overload, while a
// title needs the four-argument one.
void DialogManager::showCommonMessage(const std::string& text, const std::string& notificationName) {
    if (!dialogLayer_)
        return;
    if (CommonInfoDialog* dialog = CommonInfoDialog::create(kMessagePriority)) {
        dialog->initDialog(text, notificationName, kStyleOk);
        dialogLayer_->addChild(dialog);
    }
}

void DialogManager::showCommonMessage(const std::string& text, Answer answer, int style) {
    showCommonMessage(CommonInfoDialog::defaultTitle(), text, std::move(answer), style);
}

void DialogManager::showCommonCloseMessage(const std::string& text) {
    if (!dialogLayer_)
        return;
    if (CommonInfoDialog* dialog = CommonInfoDialog::create(kMessagePriority)) {
        dialog->initWithCloseMessage(text);
        dialogLayer_->addChild(dialog);
    }
}

void DialogManager::showNative(const std::string& title, const std::string& message,
                               const std::string& button1, const std::string& button2,
                               const std::string& event) {
    engine::Director* director = engine::Director::getInstance();
    // Any pause blocks the request, whoever caused it. The request is not queued, so a caller that
    // must be heard has to ask again later.
    if (director->isPaused())
        return;
    // A dialog without an answer event could never resume the game, so it leaves the director running.
    if (!event.empty())
        director->pause();
    ThirdPartyManager::getInstance()->showNaviteDialog(title, message, button1, button2, "", event);
}

void DialogManager::showNetWorkError(bool restartOnly, int site) {
    // Site 7 puts ",code:7" after the localized words, which lets a report be traced to the call
    // that failed.
    std::string title =
        getLocalizedString("connectionFail", "Connection failed") + ",code:" + std::to_string(site);
    if (restartOnly) {
        showNative(title,
                   getLocalizedString("connectionFailReStart",
                                      "Unable to connect with the server,\nPlease restart the game"),
                   restartButton(), "", kRestartEvent);
    } else {
        // Both buttons answer through the same event and are told apart by index, so Retry must
        // stay first and Quit second.
        showNative(title, getLocalizedString("cannotConectionToServer", "Unable to connect with the server"),
                   getLocalizedString("retry", "Retry"), quitButton(), kReconnectEvent);
    }
}

void DialogManager::showSaveFolderBlocked(int site, const std::string& name) {
    std::string title =
        getLocalizedString("connectionFail", "Connection failed") + ",code:" + std::to_string(site);
    std::string text = getLocalizedFormat(
        "saveFolderBlocked", "%s cannot be saved: something in the save folder stands in its place", {name});
    // Uses the same event and button order as the two-button connection failure, so the root layer
    // handles both answers alike.
    showNative(title, text, getLocalizedString("retry", "Retry"), quitButton(), kReconnectEvent);
}

void DialogManager::throwDataNoSync() {
    showNative(cautionTitle(), getLocalizedString("userDataNoSync", "User data unsynchronized"),
               restartButton(), "", kRestartEvent);
}

void DialogManager::showSessionTimeout() {
    showNative(cautionTitle(), getLocalizedString("SessionValidate", "Session invalid"), restartButton(), "",
               kRestartEvent);
}

void DialogManager::showSystemInRemian(const std::string& text) {
    showNative(cautionTitle(), text, quitButton(), "", kQuitEvent);
}

void DialogManager::showMessageFromServer(const std::string& text, int type, int inGame) {
    // showNative checks this as well, but the in-game branch does not go through it; the test here
    // makes both branches drop the message while the director is paused.
    if (engine::Director::getInstance()->isPaused())
        return;
    // Any non-zero value takes this branch, and the type is then ignored: the player gets one OK
    // button and no restart or quit follows.
    if (inGame != 0) {
        showCommonMessage(text);
        return;
    }
    switch (type) {
        case kServerMessageOkay:
            showNative(cautionTitle(), text, okayButton(), "", kDismissEvent);
            break;
        case kServerMessageRestart:
            showNative(cautionTitle(), text, restartButton(), "", kRestartEvent);
            break;
        case kServerMessageQuit:
            showNative(cautionTitle(), text, quitButton(), "", kQuitEvent);
            break;
        default:
            // An unknown type has no event, so the director keeps running and later native dialogs
            // are not held back by this one.
            showNative(cautionTitle(), text, "", "", "");
            break;
    }
}

void DialogManager::showNeedDownloadNewClient(const std::string& /*text*/) {
    showNative(systemPromptTitle(),
               getLocalizedString("SYS_LatestClientForUpdate", "Please update to the latest version"),
               okayButton(), "", kDownloadClientEvent);
}

// Shares its event with showNeedDownloadNewClient, so the answer is handled the same way; only the
// message differs.
void DialogManager::showNeedChangeGameSku(const std::string& /*text*/) {
    showNative(
        systemPromptTitle(),
        getLocalizedString(
            "SYS_LatestClientForUpdate1",
            "For some reasons \"Quellmoor Vale\" has temporarily stopped services in GooglePlay. Your game "
            "data have been kept in your account of Facebook/G+. Please tap \"Okay\" to download "
            "\"Quellmoor Acres\" from Googleplay to continue you games. Thank you."),
        okayButton(), "", kDownloadClientEvent);
}

// Back is the first button and Quit the second. Either press sends kQuitConfirmEvent, unlike
// kQuitEvent, which is used where Quit is the sole choice.
void DialogManager::showConfirmQuitDialog() {
    showNative(cautionTitle(), getLocalizedString("quitgame1", "Are you sure to quit"),
               getLocalizedString("UI:N:Back", "Back"), quitButton(), kQuitConfirmEvent);
}
