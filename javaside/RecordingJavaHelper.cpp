/*
 * Stands in for the Java side by appending each call to one list, which tests read back whole or
 * by method name. Answers come from values scripted beforehand, and the recorded dialog requests
 * also serve as input: answering a dialog looks up the newest one and calls the game back with its
 * event.
 */
#include "javaside/RecordingJavaHelper.h"

#include "javaside/NativeDialogRequest.h"

namespace javaside {

RecordingJavaHelper::RecordingJavaHelper() {
    setCurrent(this);
}

RecordingJavaHelper::~RecordingJavaHelper() {
    // Steps down only while still current, so a helper that was made current later is not
    // displaced when this one dies.
    if (&current() == this)
        setCurrent(nullptr);
}

bool RecordingJavaHelper::hasStaticMethod(const std::string& className, const std::string& name,
                                          const std::string& signature) const {
    // Removal goes by name alone and so hides the method for every class and signature; otherwise
    // the base class decides.
    return removed_.count(name) == 0 && JavaHelper::hasStaticMethod(className, name, signature);
}

std::string RecordingJavaHelper::thirdpartOpt(int code, const std::string& text) {
    // Recorded before the answer is looked up, so a call with no scripted answer is in the list
    // too.
    calls_.push_back({"thirdpartOpt", code, text, {}, 0, 0});
    if (code == kCopyToClipboard)
        clipboard_ = text;
    if (auto exact = textAnswers_.find({code, text}); exact != textAnswers_.end())
        return exact->second;
    auto found = answers_.find(code);
    return found == answers_.end() ? std::string() : found->second;
}

void RecordingJavaHelper::velquornLogEvent(const std::string& name, const std::string& parameters) {
    calls_.push_back({"velquornLogEvent", 0, name, parameters, 0, 0});
}

void RecordingJavaHelper::onPlayerLoginSucc(const std::string& accountId) {
    calls_.push_back({"onPlayerLoginSucc", 0, accountId, {}, 0, 0});
}

void RecordingJavaHelper::pushLocalNotify(const std::string& text, int action, int id, int seconds) {
    calls_.push_back({"pushLocalNotify", action, text, {}, id, seconds});
}

void RecordingJavaHelper::closeWeb(int tag) {
    calls_.push_back({"closeWeb", tag, {}, {}, 0, 0});
}

void RecordingJavaHelper::updateWebUrl(const std::string& url, int tag) {
    calls_.push_back({"updateWebUrl", tag, url, {}, 0, 0});
}

void RecordingJavaHelper::showWebUrl(const std::string& url, int x, int y, int width, int height, int tag) {
    calls_.push_back({"showWebUrl", tag, url, {}, 0, 0, x, y, width, height});
}

void RecordingJavaHelper::restartCurGame() {
    calls_.push_back({"restartCurGame", 0, {}, {}, 0, 0});
}

void RecordingJavaHelper::openExtWebUrl(const std::string& url) {
    calls_.push_back({"openExtWebUrl", 0, url, {}, 0, 0});
}

void RecordingJavaHelper::exitCurGame() {
    calls_.push_back({"exitCurGame", 0, {}, {}, 0, 0});
}

int RecordingJavaHelper::isWifi() {
    calls_.push_back({"isWifi", 0, {}, {}, 0, 0});
    return wifi_;
}

bool RecordingJavaHelper::answerDialog(int button) {
    // Searches from the newest call backwards and stops at the first dialog request. If that one
    // cannot be parsed the answer is false, and older requests are not tried.
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
        if (it->method != "thirdpartOpt" || it->code != NativeDialogRequest::kOperationCode)
            continue;
        auto request = NativeDialogRequest::parse(it->text);
        if (!request)
            return false;
        // The parsed request owns its strings, and the iterator is not used after this call, so
        // the game may make new recorded calls from the callback even though they can reallocate
        // the list. True means that a readable request was found, whether or not the callback was.
        postDialogAnswer(request->event, button);
        return true;
    }
    return false;
}

std::vector<RecordingJavaHelper::Call> RecordingJavaHelper::callsOf(const std::string& method) const {
    std::vector<Call> out;
    for (const Call& call : calls_) {
        if (call.method == method)
            out.push_back(call);
    }
    return out;
}

}  // namespace javaside
