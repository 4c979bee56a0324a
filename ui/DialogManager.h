#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "platform/SingletonSeam.h"
#include "state/ScreenSeams.h"

class DialogLayer;

// The player's messages that are not a feature's window: in-game message dialogs in the dialog layer,
// and the fatal and system dialogs the Java side shows natively. A native dialog pauses the director
// until its answer (an event with the pressed button's index, handled by the root layer) resumes it;
// while one waits, every further native request is dropped. It is the core's DialogManagerSeam
// (installed by the app's wiring), which also holds the button styles.
class DialogManager : public SingletonSeam<DialogManager>, public DialogManagerSeam {
public:
    // Touch priority of every in-game message dialog (all share it: the latest added is on top).
    static constexpr int kMessagePriority = -2201000;

    DialogManager();

    // Dialogs now in the dialog layer.
    int getChildCount() const;

    // --- In-game messages; the answer gets 1 for OK or Retry, 0 for Cancel or Back ---------------------
    void showCommonMessage(const std::string& title, const std::string& text, Answer answer,
                           int style) override;
    // No title, no answer, style 1.
    void showCommonMessage(const std::string& text) override {
        showCommonMessage("", text, nullptr, kStyleOk);
    }
    // Style 1; pressing the button posts the named notification.
    void showCommonMessage(const std::string& text, const std::string& notificationName);
    // Title "UI:N:TISHI".
    void showCommonMessage(const std::string& text, Answer answer, int style);
    // A member callback of an engine object, which is held while the dialog is open.
    template <typename T>
    void showCommonMessage(const std::string& title, const std::string& text, T* target,
                           void (T::*callback)(int), int style = kStyleOk) {
        showCommonMessage(title, text, memberAnswer(target, callback), style);
    }
    template <typename T>
    void showCommonMessage(const std::string& text, T* target, void (T::*callback)(int),
                           int style = kStyleOk) {
        showCommonMessage("", text, memberAnswer(target, callback), style);
    }
    // Style 1; pressing the button ends the application.
    void showCommonCloseMessage(const std::string& text);

    // --- Native dialogs -------------------------------------------------------------------------------
    // The connection failure of a site (shown as ",code:<site>"): Restart only, or Retry and Quit.
    void showNetWorkError(bool restartOnly, int site) override;
    void showSaveFolderBlocked(int site, const std::string& name) override;
    // State that contradicts the server: Restart only.
    void throwDataNoSync() override;
    void showSessionTimeout() override;
    // Maintenance notice with the given text: Quit.
    void showSystemInRemian(const std::string& text) override;
    // Type 0 Okay, 1 Restart, 2 Quit, other types no button; inGame shows it as an in-game message.
    void showMessageFromServer(const std::string& text, int type, int inGame) override;
    // The text (the download address) is not shown; the answer opens the download page.
    void showNeedDownloadNewClient(const std::string& text) override;
    virtual void showNeedChangeGameSku(const std::string& text);
    // The back key: Back or Quit.
    virtual void showConfirmQuitDialog();

private:
    template <typename T>
    static Answer memberAnswer(T* target, void (T::*callback)(int)) {
        return [held = engine::RefPtr<T>(target), callback](int button) { (held.get()->*callback)(button); };
    }
    // Pauses the director and hands the dialog to the Java side; nothing while one is waiting.
    void showNative(const std::string& title, const std::string& message, const std::string& button1,
                    const std::string& button2, const std::string& event);

    DialogLayer* dialogLayer_;
};
