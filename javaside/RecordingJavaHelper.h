#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "javaside/JavaHelper.h"

namespace javaside {

// The Java side for tests: every call is recorded in order; thirdpartOpt answers what the test
// scripted for the code (empty text otherwise) and keeps the text of a clipboard copy; a method can
// be taken away, so that the bridge's look-up of it fails. Becomes current while it lives.
class RecordingJavaHelper : public JavaHelper {
public:
    struct Call {
        std::string method;  // "thirdpartOpt", "velquornLogEvent", "pushLocalNotify", ...
        int code = 0;        // operation code; for pushLocalNotify the action; the web view's tag
        std::string text;    // first text argument
        std::string extra;   // second text argument (event parameters)
        int id = 0;          // notification id
        int seconds = 0;     // notification delay
        int x = 0, y = 0, width = 0, height = 0;  // web view rectangle
    };

    RecordingJavaHelper();
    ~RecordingJavaHelper() override;

    bool hasStaticMethod(const std::string& className, const std::string& name,
                         const std::string& signature) const override;

    std::string thirdpartOpt(int code, const std::string& text) override;
    void velquornLogEvent(const std::string& name, const std::string& parameters) override;
    void onPlayerLoginSucc(const std::string& accountId) override;
    void pushLocalNotify(const std::string& text, int action, int id, int seconds) override;
    void closeWeb(int tag) override;
    void updateWebUrl(const std::string& url, int tag) override;
    void showWebUrl(const std::string& url, int x, int y, int width, int height, int tag) override;
    void openExtWebUrl(const std::string& url) override;
    void exitCurGame() override;
    void restartCurGame() override;
    int isWifi() override;

    // The Java side no longer has the static method of that name.
    void removeMethod(const std::string& name) { removed_.insert(name); }
    // The answer to every call with the code; one for a code and a text comes first.
    void setAnswer(int code, std::string answer) { answers_[code] = std::move(answer); }
    void setAnswer(int code, const std::string& text, std::string answer) {
        textAnswers_[{code, text}] = std::move(answer);
    }
    void setWifi(int wifi) { wifi_ = wifi; }
    // The player presses the button of the last native dialog: its event is posted with the index.
    // False when no readable dialog request was made.
    bool answerDialog(int button);

    const std::vector<Call>& calls() const { return calls_; }
    std::vector<Call> callsOf(const std::string& method) const;
    void clear() { calls_.clear(); }
    // What the last clipboard copy (thirdpartOpt kCopyToClipboard) put there.
    const std::string& clipboard() const { return clipboard_; }

private:
    std::vector<Call> calls_;
    std::map<int, std::string> answers_;
    std::map<std::pair<int, std::string>, std::string> textAnswers_;
    std::set<std::string> removed_;
    int wifi_ = 0;
    std::string clipboard_;
};

}  // namespace javaside
