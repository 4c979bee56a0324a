#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/StorePurchases.h"

namespace mox {
class MoxASObject;
}

namespace devserver {

class GameServer;
class WsConnection;

// The game server's command channel on top of GameServer's WebSocket frames: deciphers and decodes
// each binary frame, splits a single command or a batch, passes each command to its handler and
// answers the batch with one reply; pushes events only while no batch is unanswered. The purchase
// report 2002 is answered by the server's store purchases (purchases()): {"succ": 1} with the player
// record, credited once per order id, or {"succ": 0}; a withheld report leaves its whole batch
// unanswered (counted as answered, so pushes go on).
//
// Value trees use the engine's autorelease pool, which belongs to one thread. The work therefore
// runs on an executor: by default inline on the server's io thread, inside a pool of that thread
// (engine::AutoreleasePool::LocalScope, released after each frame), or, in-process beside the game,
// on the game's main thread (postToMainThread). Handlers and scripts run there too. The
// setters may be called from any thread; what takes or makes value trees (push, pushNow,
// setPlayerRecord and the builders) belongs on the executor's thread.
class GameChannel {
public:
    // One command of a request.
    struct Command {
        std::string token;
        int sequence = 0;
        int type = 0;
        std::string args;
    };
    // One request frame as received.
    struct Batch {
        std::string token;
        int sequence = 0;
        bool isBatch = false;  // sent as [token, sequence, 1, texts...]
        std::vector<Command> commands;
    };
    // The payload of a command's reply (auto-released), or null for a sub-reply of AMF null.
    using Handler = std::function<mox::MoxASObject*(const Command&)>;
    // The whole reply envelope of a request, in place of the handlers' answer; null uses the handlers.
    using ReplyScript = std::function<mox::MoxASObject*(const Batch&)>;
    using Executor = std::function<void(std::function<void()>)>;

    static constexpr int kBatchType = 1;
    static constexpr const char* kErrorClass = "com.velquorn.zelk.model.GameError";

    explicit GameChannel(GameServer& server, Executor executor = {});
    ~GameChannel();
    GameChannel(const GameChannel&) = delete;
    GameChannel& operator=(const GameChannel&) = delete;

    // Runs the work on the game's main thread (engine::MainThreadQueue).
    static Executor postToMainThread();

    // Replaces the handler of a command number; an empty handler restores the default.
    void setHandler(int type, Handler handler);
    void setReplyScript(ReplyScript script);
    // The player record the log-in commands answer with (copied as AMF bytes); null restores the
    // built-in minimal record.
    void setPlayerRecord(const mox::MoxASObject* record);
    // The stored record from a player packet file (the content build's players/<name>.amf: an AMF
    // packet whose first body is the record); false, and the record unchanged, when it cannot be read.
    bool loadPlayerRecord(const std::string& path);
    // The record of a player packet file (auto-released), or null when it cannot be read or is no object.
    static mox::MoxASObject* readPlayerPacket(const std::string& path);
    // A record as the AMF value bytes the channel and the account store keep.
    static std::string recordBytes(const mox::MoxASObject* record);
    // The record of such bytes (auto-released), or null when they cannot be read.
    static mox::MoxASObject* recordFromBytes(const std::string& bytes);
    // Reads the stored record and, when the edit answers true, keeps the edited record (handlers on
    // the executor's thread keep the account in step with the commands they take).
    void editPlayerRecord(const std::function<bool(mox::MoxASObject* record)>& edit);
    // A copy of the stored record (auto-released; the built-in minimal one when none is stored), for
    // handlers that answer with a record of their own.
    mox::MoxASObject* playerRecordCopy() const;
    // The record a log-in answers with: the stored one, first brought up to the server's time by the
    // catch-up when one is set (the account engine grows the farm as the map's first tick would).
    mox::MoxASObject* logInRecord();
    void setLogInCatchUp(std::function<void()> catchUp);
    // The stored record as AMF value bytes (empty: the built-in one), and its replacement by such bytes.
    std::string playerRecordBytes() const;
    void setPlayerRecordBytes(std::string bytes);
    // Runs on the executor's thread after each request is answered (the accounts keep the farm).
    void setAfterEachBatch(std::function<void()> hook);
    // A session token not handed out before ("loopback-session-<n>").
    std::string nextSessionToken();
    // The "s" of every reply; unset, the wall clock.
    void setServerTime(std::optional<double> seconds);
    double serverTime() const;
    // While held, requests are recorded but not answered; releaseReplies answers them in order.
    void holdReplies(bool hold);
    void releaseReplies();
    // Queues an event (its "c" and payload) for every open connection; sent as soon as no batch is
    // unanswered. pushNow sends at once, unanswered batches or not.
    void push(int type, const mox::MoxASObject* payload);
    void pushNow(int type, const mox::MoxASObject* payload);
    // Sends an undecodable binary frame, or a text frame, to every open connection.
    void pushRaw(const std::string& bytes, bool binary);

    // The store purchases the default 2002 handler answers with; they credit the stored player record.
    StorePurchases& purchases() { return purchases_; }
    // The stored player record's premium money (the "money" member).
    int playerMoney() const;

    std::vector<Batch> batches() const;  // every request so far, in order
    std::vector<Command> commands() const;
    std::size_t batchesAnswered() const;
    std::size_t unanswered() const;

    // Building blocks for handlers and scripts (all auto-released).
    static mox::MoxASObject* object(std::size_t capacity = 4);
    static void add(mox::MoxASObject* parent, const char* name, mox::MoxASObject* value);
    static mox::MoxASObject* errorObject(int code, const std::string& message);
    // {"s", "o", "ci", "c"}; a null payload leaves "o" out.
    static mox::MoxASObject* envelope(int type, mox::MoxASObject* payload, int sequence, double serverTime);
    // The enciphered packet of a reply value, as the client reads it.
    static std::string encodeReply(const mox::MoxASObject* value);
    // The deciphered, decoded request of a frame; nothing when it cannot be read.
    static std::optional<Batch> decodeRequest(const std::string& frame);

private:
    struct Held {
        std::weak_ptr<WsConnection> connection;
        Batch batch;
    };

    void onFrame(WsConnection& connection, const std::string& bytes, bool binary);
    void answer(const std::shared_ptr<WsConnection>& connection, const Batch& batch);
    mox::MoxASObject* payloadFor(const Command& command);
    mox::MoxASObject* defaultPayload(const Command& command);
    mox::MoxASObject* purchasePayload(const Command& command);
    // The stored player record as a value tree (the built-in one when none was stored).
    mox::MoxASObject* playerRecord() const;
    mox::MoxASObject* buildReply(const Batch& batch);
    void flushPushes();
    void run(std::function<void()> work);

    GameServer& server_;
    Executor executor_;
    mutable std::mutex mutex_;
    std::map<int, Handler> handlers_;
    ReplyScript script_;
    std::function<void()> afterEachBatch_;
    std::function<void()> logInCatchUp_;
    std::string playerRecord_;  // AMF3 value bytes; empty: the built-in record
    std::optional<double> serverTime_;
    bool hold_ = false;
    std::deque<Held> held_;
    std::deque<std::string> pushes_;  // enciphered packets waiting for an idle channel
    std::vector<Batch> batches_;
    std::size_t answered_ = 0;
    int sessions_ = 0;
    StorePurchases purchases_;
    bool withholdReply_ = false;  // set while a batch is answered (on the executor's thread)
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace devserver
