#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "net/MoxWebSocketManager.h"

namespace mox {
class MoxASObject;
}

// The command queue held by the global state: collects command texts, sends them as one batch when
// the submit timer runs out (or at once for an urgent command), keeps one batch in flight, runs the
// waiting overlay, the reply time-out and the keep-alive, and dispatches the replies.
class DataManager : public engine::Ref {
public:
    static DataManager* create() { return new DataManager(); }  // owned by the caller

    static constexpr int kKeepAliveCommand = 2;
    static constexpr int kBatchReplyCommand = MoxWebSocketManager::kBatchCommand;
    static constexpr int kServerMessageCommand = 10;
    static constexpr int kDefaultRestartWaitTime = 30;
    static constexpr int kDefaultShowReqTime = 3;
    static constexpr int kDefaultCommitTime = 3;
    // The operation a farm name the server accepted counts (the level-1 tutorial reads it).
    static constexpr int kRenameOperation = 19;

    virtual void initialize() {}

    // Queues "<type>|<args>". While no reply is awaited, immediate > 0 sends the queue at once;
    // otherwise the first command of an empty queue starts the submit timer.
    void addCommand(int type, const char* args, int immediate);
    // Sends the whole queue as one batch.
    void commitToServer();
    // The queue's clock: submit timer, reply time-out and keep-alive; first in every frame.
    virtual void tickForSubmitCommand();
    // Takes the queue timings from the configuration's system row.
    virtual void onConfigReadSucc();

    // One reply object from the channel.
    void handleSocketReply(mox::MoxASObject* reply);
    // 1 when the payload is an error (or missing) and has been handled, else 0.
    int checkIsErrorObject(mox::MoxASObject* payload, int type);
    void handleResponseCommand(int type, mox::MoxASObject* payload);
    // The keys any reply may carry after dispatch: "getExtItem" and "playerInfo".
    void handNormalDataBack(mox::MoxASObject* payload);
    // Reads a log-in answer: session token, password and player; 1 when a player became the host.
    static int onPlayerInfoRead(mox::MoxASObject* object);

    // Whether the command number is an event the server pushes on its own (never a batch's reply).
    static bool isPushedEvent(int type);

    const std::vector<std::string>& getQueue() const { return queue_; }
    bool isAwaitingReply() const { return awaitingReply_; }
    int getSequence() const { return sequence_; }

protected:
    DataManager() = default;

private:
    // Intervals run on the monotonic clock: a new server clock offset must not move the timers.
    static double now();
    // "needDownLoad", "gameConfig", "flash"; false when the dispatch ends here.
    bool applyCommonKeys(mox::MoxASObject* payload);
    void dispatchBatch(mox::MoxASObject* payload);
    // The purchase report a 2002 reply answers: the next one of the batch being answered, in send
    // order; nothing when there is none.
    std::optional<std::string> takeAnsweredPurchase();
    void onPurchaseReported(mox::MoxASObject* payload);
    // Replies 60010 (the day's record), 60014 (a new farm name) and 60018 (the activities).
    static void applyDailyInfo(mox::MoxASObject* payload);
    static void applyNameChange(mox::MoxASObject* payload);
    static void applyActivities(mox::MoxASObject* payload);

    std::vector<std::string> queue_;
    // Purchase data of the 2002 reports of the batch in flight, and of the batch whose reply is being
    // dispatched.
    std::vector<std::string> sentPurchases_;
    std::deque<std::string> answeredPurchases_;
    double lastSendTime_ = 0;
    int sequence_ = 0;
    bool awaitingReply_ = false;
    bool overlayPending_ = false;
    bool timeoutReported_ = false;
    int restartWaitTime_ = kDefaultRestartWaitTime;
    int showReqTime_ = kDefaultShowReqTime;
    int commitTime_ = kDefaultCommitTime;
    int tickTime_ = 0;
};
