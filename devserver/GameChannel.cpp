/*
 * Deciphers each binary frame into a batch of commands, gathers a payload for each one and sends a
 * single enciphered reply. A frame goes from onFrame through run to decodeRequest, then answer,
 * buildReply and payloadFor, where a set handler goes before the defaults. The player record is
 * kept as bytes and decoded anew for each use, so no value tree has to outlive its autorelease
 * pool. mutex_ guards the shared state and is released before a handler, script or hook is called,
 * since these may call back into the channel. Queued pushes leave only when as many batches are
 * answered as received.
 */
#include "devserver/GameChannel.h"

#include <charconv>
#include <chrono>

#include "devserver/FarmObjects.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/ReadFile.h"
#include "net/codec/CipherKeys.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"

namespace devserver {

namespace {

// The log-in commands, answered with a session and the stored player record.
constexpr int kLoginCommand = 1001;
constexpr int kCreateGuestCommand = 1002;
constexpr int kCreateThirdPartCommand = 1003;
constexpr const char* kPassword = "loopback-password";
constexpr int kPurchaseCommand = 2002;

// Reads digits up to the first other character, so "12ab" gives 12. Text with no number at its
// start, or one too large for an int, leaves the 0.
int leadingNumber(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Cuts at the first bar only: "2002|a|b" becomes type 2002 with the arguments "a|b". Without a bar
// the whole text is read as the number and the arguments stay empty.
GameChannel::Command splitCommand(std::string_view text, const std::string& token, int sequence) {
    std::size_t bar = text.find('|');
    GameChannel::Command command{token, sequence, leadingNumber(text.substr(0, bar)), {}};
    if (bar != std::string_view::npos)
        command.args = std::string(text.substr(bar + 1));
    return command;
}

// Copies the encoded bytes out of the codec, so the result does not depend on the codec's
// lifetime.
std::string valueBytes(const mox::MoxASObject* value) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->inputASObject(value);
    return std::string(reinterpret_cast<const char*>(codec->getData()), codec->getLength());
}

mox::MoxASObject* valueFromBytes(const std::string& bytes) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(bytes.data(), bytes.size());
    return codec->getASObject();
}

// Has no "money" member: playerMoney reads 0 from it, and a first purchase credit has to append
// the member.
mox::MoxASObject* minimalPlayer() {
    mox::MoxASObject* player = GameChannel::object(4);
    GameChannel::add(player, "gid", mox::MoxASObject::objectWithInt(1));
    GameChannel::add(player, "uuid", mox::MoxASObject::objectWithString("loopback-uuid"));
    GameChannel::add(player, "name", mox::MoxASObject::objectWithString("loopback-player"));
    GameChannel::add(player, "level", mox::MoxASObject::objectWithInt(1));
    return player;
}

// Seconds since the clock's epoch with the fraction kept, so 1500 ms after it is 1.5.
double wallClock() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

GameChannel::GameChannel(GameServer& server, Executor executor)
    : server_(server), executor_(std::move(executor)) {
    server_.setFrameHandler([this](WsConnection& connection, const std::string& bytes, bool binary) {
        onFrame(connection, bytes, binary);
    });
}

// The frame handler captures this, so it is taken off first and no new frame is led here. Clearing
// the flag then makes work still queued on the executor return without running.
GameChannel::~GameChannel() {
    server_.setFrameHandler({});
    *alive_ = false;
}

GameChannel::Executor GameChannel::postToMainThread() {
    return [](std::function<void()> work) { engine::MainThreadQueue::instance().post(std::move(work)); };
}

void GameChannel::run(std::function<void()> work) {
    if (executor_) {
        // The executor may run the work after the channel is gone. The work captures the channel's
        // bare pointer, so it runs only if the flag can still be locked and is true.
        executor_([alive = std::weak_ptr<bool>(alive_), work = std::move(work)] {
            if (auto live = alive.lock(); live && *live)
                work();
        });
        return;
    }
    // On the server's own thread: its value trees live in a pool of that thread.
    engine::AutoreleasePool::LocalScope pool;
    // Runs before run returns, and the pool ends right after it. Whatever must last longer has to
    // be turned into bytes or plain values within the work.
    work();
}

void GameChannel::onFrame(WsConnection& connection, const std::string& bytes, bool binary) {
    if (!binary)
        return;
    // Queued work holds the connection weakly: work still queued when the server has gone must not
    // be the last owner of a session whose I/O context is destroyed.
    std::weak_ptr<WsConnection> sender;
    // The handler gets only a reference, so the owning pointer is found by address. If none
    // matches, sender stays empty: the request is still recorded and counted, but no reply is
    // sent.
    for (const auto& open : server_.connections()) {
        if (open.get() == &connection)
            sender = open;
    }
    // The bytes are captured by copy because the caller's reference need not last until queued
    // work runs.
    run([this, sender, bytes] {
        const std::shared_ptr<WsConnection> connection = sender.lock();
        std::optional<Batch> batch = decodeRequest(bytes);
        // An unreadable frame is dropped before it is counted, so it cannot keep pushes waiting.
        if (!batch)
            return;
        bool hold = false;
        {
            std::lock_guard lock(mutex_);
            // From here until answer raises answered_, the batch counts as unanswered and holds
            // the queued pushes back.
            batches_.push_back(*batch);
            hold = hold_;
            if (hold)
                held_.push_back({connection, *batch});
        }
        // Called with the lock released, because answer locks mutex_ itself and the mutex is not
        // recursive.
        if (!hold)
            answer(connection, *batch);
    });
}

void GameChannel::answer(const std::shared_ptr<WsConnection>& connection, const Batch& batch) {
    mox::MoxASObject* reply = nullptr;
    ReplyScript script;
    {
        std::lock_guard lock(mutex_);
        script = script_;
    }
    // Must be reset before the payloads are built: purchasePayload may set it during buildReply,
    // and a value left from an earlier batch would suppress this reply.
    withholdReply_ = false;
    if (script)
        reply = script(batch);
    // When the script supplies a reply, no handler runs for this batch, so its purchases are not
    // reported or credited either.
    if (!reply)
        reply = buildReply(batch);
    if (connection && !withholdReply_)
        connection->send(encodeReply(reply));
    std::function<void()> afterEachBatch;
    {
        std::lock_guard lock(mutex_);
        // Counted even when nothing was sent, and before flushPushes, which would otherwise still
        // see this batch as open and leave the queue waiting.
        ++answered_;
        afterEachBatch = afterEachBatch_;
    }
    // The hook runs after the reply is handed to the connection and before the queued pushes go
    // out.
    if (afterEachBatch)
        afterEachBatch();
    flushPushes();
}

mox::MoxASObject* GameChannel::buildReply(const Batch& batch) {
    // A lone command is answered under its own number with its payload directly in "o". A batch
    // frame takes the list form below even if it holds one command.
    if (!batch.isBatch && batch.commands.size() == 1) {
        const Command& command = batch.commands.front();
        return envelope(command.type, payloadFor(command), batch.sequence, serverTime());
    }
    mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(batch.commands.size());
    for (const Command& command : batch.commands) {
        mox::MoxASObject* sub = payloadFor(command);
        if (!sub) {
            // An empty value keeps the place, so replies match commands by position: if the second
            // of three has no payload, the list is still three long.
            list->getChildren()->addObject(mox::MoxASObject::create());
            continue;
        }
        // A handler that set its own "c" keeps it, and a payload that is not a plain object is
        // passed on without one.
        if (sub->getType() == mox::kAmfObject && !sub->valueForKey("c"))
            add(sub, "c", mox::MoxASObject::objectWithInt(command.type));
        list->getChildren()->addObject(sub);
    }
    mox::MoxASObject* payload = object(1);
    add(payload, "seqCommand", list);
    return envelope(kBatchType, payload, batch.sequence, serverTime());
}

// Works on a copy of the handler, so the handler may set the record or even replace itself without
// blocking on the mutex.
mox::MoxASObject* GameChannel::payloadFor(const Command& command) {
    Handler handler;
    {
        std::lock_guard lock(mutex_);
        if (auto found = handlers_.find(command.type); found != handlers_.end())
            handler = found->second;
    }
    return handler ? handler(command) : defaultPayload(command);
}

// Tries the purchase first, then farm commands, then the log-ins. Any other number gets an empty
// object, which differs from null in that it still carries a "c" within a batch.
mox::MoxASObject* GameChannel::defaultPayload(const Command& command) {
    if (command.type == kPurchaseCommand)
        return purchasePayload(command);
    if (FarmObjects::isAnimalCommand(command.type) || FarmObjects::isObjectCommand(command.type))
        return FarmObjects(playerRecord()).answerFarmCommand(command);
    if (command.type != kLoginCommand && command.type != kCreateGuestCommand &&
        command.type != kCreateThirdPartCommand) {
        return object(0);  // acknowledged
    }
    mox::MoxASObject* answer = object(3);
    add(answer, "sessionToken", mox::MoxASObject::objectWithString(nextSessionToken().c_str()));
    // Only the two commands that create an account also return a password.
    if (command.type != kLoginCommand)
        add(answer, "password", mox::MoxASObject::objectWithString(kPassword));
    add(answer, "player", logInRecord());
    return answer;
}

// The counter is raised before use, so the first token ends in 1. It belongs to this channel and
// starts again with a new one.
std::string GameChannel::nextSessionToken() {
    std::lock_guard lock(mutex_);
    return "loopback-session-" + std::to_string(++sessions_);
}

// Each call decodes a fresh tree, so changes to it are not stored until setPlayerRecord is called.
// Stored bytes that cannot be decoded also give the minimal record.
mox::MoxASObject* GameChannel::playerRecordCopy() const {
    std::string record;
    {
        std::lock_guard lock(mutex_);
        record = playerRecord_;
    }
    mox::MoxASObject* player = record.empty() ? nullptr : valueFromBytes(record);
    return player ? player : minimalPlayer();
}

mox::MoxASObject* GameChannel::playerRecord() const {
    std::string record;
    {
        std::lock_guard lock(mutex_);
        record = playerRecord_;
    }
    mox::MoxASObject* player = record.empty() ? nullptr : valueFromBytes(record);
    return player ? player : minimalPlayer();
}

// Brings its own pool, so it can be called outside the executor's work; the number is read before
// the pool releases the tree.
int GameChannel::playerMoney() const {
    engine::AutoreleasePool::LocalScope pool;
    mox::MoxASObject* money = playerRecord()->valueForKey("money");
    return money ? money->getIntValue() : 0;
}

// Success answers with the whole record under "playerInfo", failure with the error text.
// Withholding only sets a flag: the rest still runs, so a credit is stored even though the client
// gets no reply.
mox::MoxASObject* GameChannel::purchasePayload(const Command& command) {
    StorePurchases::Decision decision = purchases_.report(command.args);
    if (!decision.reply)
        withholdReply_ = true;
    mox::MoxASObject* answer = object(2);
    add(answer, "succ", mox::MoxASObject::objectWithInt(decision.succ ? 1 : 0));
    if (!decision.succ) {
        add(answer, "error", mox::MoxASObject::objectWithString(decision.error.c_str()));
        return answer;
    }
    mox::MoxASObject* player = playerRecord();
    // A success with no credit answers the record as it stands and stores nothing.
    if (decision.credit > 0) {
        // The credited money replaces the record's "money" member; the record is stored again.
        mox::MoxASObject* money = player->valueForKey("money");
        // With 50 stored and a credit of 30 the new value is 80; without a "money" member it is
        // 30.
        mox::MoxASObject* credited =
            mox::MoxASObject::objectWithInt((money ? money->getIntValue() : 0) + decision.credit);
        credited->setMemberName("money");
        engine::Array* members = player->getChildren();
        if (money) {
            // Replacing in place keeps the position of the member and avoids a second "money"
            // beside the old one.
            members->replaceObjectAtIndex(members->indexOfObject(money), credited);
        } else {
            members->addObject(credited);
        }
        setPlayerRecord(player);
    }
    add(answer, "playerInfo", player);
    return answer;
}

// Locks mutex_, so it must not be called while that is held.
double GameChannel::serverTime() const {
    std::lock_guard lock(mutex_);
    return serverTime_ ? *serverTime_ : wallClock();
}

void GameChannel::setHandler(int type, Handler handler) {
    std::lock_guard lock(mutex_);
    if (handler) {
        handlers_[type] = std::move(handler);
    } else {
        handlers_.erase(type);
    }
}

void GameChannel::setReplyScript(ReplyScript script) {
    std::lock_guard lock(mutex_);
    script_ = std::move(script);
}

// The record is encoded before the lock is taken, and only bytes are kept, so the caller's tree
// may be released afterwards.
void GameChannel::setPlayerRecord(const mox::MoxASObject* record) {
    std::string bytes = record ? valueBytes(record) : std::string();
    std::lock_guard lock(mutex_);
    playerRecord_ = std::move(bytes);
}

std::string GameChannel::playerRecordBytes() const {
    std::lock_guard lock(mutex_);
    return playerRecord_;
}

// The bytes are not checked here. If they cannot be decoded, readers fall back to the minimal
// record and editPlayerRecord does nothing.
void GameChannel::setPlayerRecordBytes(std::string bytes) {
    std::lock_guard lock(mutex_);
    playerRecord_ = std::move(bytes);
}

mox::MoxASObject* GameChannel::logInRecord() {
    std::function<void()> catchUp;
    {
        std::lock_guard lock(mutex_);
        catchUp = logInCatchUp_;
    }
    // Runs before the copy is taken, so what it changes in the stored record is part of the log-in
    // answer.
    if (catchUp)
        catchUp();
    return playerRecordCopy();
}

void GameChannel::setLogInCatchUp(std::function<void()> catchUp) {
    std::lock_guard lock(mutex_);
    logInCatchUp_ = std::move(catchUp);
}

void GameChannel::setAfterEachBatch(std::function<void()> hook) {
    std::lock_guard lock(mutex_);
    afterEachBatch_ = std::move(hook);
}

// The file is decoded as it is, without the deciphering that decodeRequest applies to frames.
mox::MoxASObject* GameChannel::readPlayerPacket(const std::string& path) {
    std::string bytes;
    if (!engine::readFile(path, bytes))
        return nullptr;
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(bytes.data(), bytes.size());
    mox::MoxAMFMessage* message = codec->outputMessage();
    mox::MoxAMFMessageBody* body = message ? (*message)[0] : nullptr;
    mox::MoxASObject* record = body ? body->getValue() : nullptr;
    return record && record->getType() == mox::kAmfObject ? record : nullptr;
}

std::string GameChannel::recordBytes(const mox::MoxASObject* record) {
    return valueBytes(record);
}

mox::MoxASObject* GameChannel::recordFromBytes(const std::string& bytes) {
    return valueFromBytes(bytes);
}

bool GameChannel::loadPlayerRecord(const std::string& path) {
    mox::MoxASObject* record = readPlayerPacket(path);
    if (!record)
        return false;
    setPlayerRecord(record);
    return true;
}

// Unlike playerRecordCopy, stored bytes that cannot be decoded end the edit, so they are not
// overwritten with a minimal record. The lock is not held during the edit: a record set in the
// meantime is replaced by the edited one.
void GameChannel::editPlayerRecord(const std::function<bool(mox::MoxASObject* record)>& edit) {
    std::string bytes;
    {
        std::lock_guard lock(mutex_);
        bytes = playerRecord_;
    }
    mox::MoxASObject* record = bytes.empty() ? minimalPlayer() : valueFromBytes(bytes);
    if (!record || !edit(record))
        return;
    setPlayerRecord(record);
}

void GameChannel::setServerTime(std::optional<double> seconds) {
    std::lock_guard lock(mutex_);
    serverTime_ = seconds;
}

// Switching the hold off does not answer what is already held; that takes releaseReplies, which in
// turn leaves the hold as it is.
void GameChannel::holdReplies(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

void GameChannel::releaseReplies() {
    run([this] {
        std::deque<Held> held;
        {
            std::lock_guard lock(mutex_);
            // The queue is moved out because answer needs the mutex, and so that no held batch is
            // answered twice.
            held.swap(held_);
        }
        for (const Held& entry : held)
            answer(entry.connection.lock(), entry.batch);
    });
}

void GameChannel::push(int type, const mox::MoxASObject* payload) {
    // Encoded at once, so "s" is the time of queueing, not of sending, and the payload need not
    // outlive the call. The cast is needed because envelope names the payload "o", which alters
    // the caller's object.
    std::string packet = encodeReply(envelope(type, const_cast<mox::MoxASObject*>(payload), 0, serverTime()));
    {
        std::lock_guard lock(mutex_);
        pushes_.push_back(std::move(packet));
    }
    // On an idle channel this sends the packet; otherwise it stays queued until answer closes the
    // last open batch.
    run([this] { flushPushes(); });
}

void GameChannel::pushNow(int type, const mox::MoxASObject* payload) {
    server_.pushAll(encodeReply(envelope(type, const_cast<mox::MoxASObject*>(payload), 0, serverTime())));
}

// Sends the bytes as given, with no envelope, cipher or wait for open batches.
void GameChannel::pushRaw(const std::string& bytes, bool binary) {
    for (const auto& connection : server_.connections()) {
        if (binary) {
            connection->send(bytes);
        } else {
            connection->sendText(bytes);
        }
    }
}

void GameChannel::flushPushes() {
    std::deque<std::string> ready;
    {
        std::lock_guard lock(mutex_);
        // Held batches count as open too: with three received and two answered, nothing leaves.
        if (batches_.size() != answered_)
            return;
        ready.swap(pushes_);
    }
    for (const std::string& packet : ready)
        server_.pushAll(packet);
}

std::vector<GameChannel::Batch> GameChannel::batches() const {
    std::lock_guard lock(mutex_);
    return batches_;
}

std::vector<GameChannel::Command> GameChannel::commands() const {
    std::lock_guard lock(mutex_);
    std::vector<Command> all;
    for (const Batch& batch : batches_)
        all.insert(all.end(), batch.commands.begin(), batch.commands.end());
    return all;
}

std::size_t GameChannel::batchesAnswered() const {
    std::lock_guard lock(mutex_);
    return answered_;
}

std::size_t GameChannel::unanswered() const {
    std::lock_guard lock(mutex_);
    // Cannot drop below zero, since a batch is recorded before it can be answered.
    return batches_.size() - answered_;
}

mox::MoxASObject* GameChannel::object(std::size_t capacity) {
    return mox::MoxASObject::objectWithoutClassName(capacity);
}

// The name is set on the value itself, so adding one value to a second parent under another name
// renames it in the first as well.
void GameChannel::add(mox::MoxASObject* parent, const char* name, mox::MoxASObject* value) {
    value->setMemberName(name);
    parent->getChildren()->addObject(value);
}

mox::MoxASObject* GameChannel::errorObject(int code, const std::string& message) {
    mox::MoxASObject* error = mox::MoxASObject::objectWithClassname(kErrorClass, 2);
    add(error, "errorCode", mox::MoxASObject::objectWithInt(code));
    add(error, "errorMessage", mox::MoxASObject::objectWithString(message.c_str()));
    return error;
}

// The sequence goes back as "ci", which lets a reply be matched to its request; pushes pass 0.
mox::MoxASObject* GameChannel::envelope(int type, mox::MoxASObject* payload, int sequence,
                                        double serverTime) {
    mox::MoxASObject* reply = object(4);
    mox::MoxASObject* time = mox::MoxASObject::create();
    time->setValue(serverTime);
    add(reply, "s", time);
    if (payload)
        add(reply, "o", payload);
    add(reply, "ci", mox::MoxASObject::objectWithInt(sequence));
    add(reply, "c", mox::MoxASObject::objectWithInt(type));
    return reply;
}

std::string GameChannel::encodeReply(const mox::MoxASObject* value) {
    mox::MoxAMFMessage* message = mox::MoxAMFMessage::create();
    message->addBody(
        mox::MoxAMFMessageBody::messageBodyWithTarget("", 1, const_cast<mox::MoxASObject*>(value)));
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->inputMessage(message);
    // Enciphers the codec's buffer in place, so it must come after the encoding and before the
    // copy. The keys are named from the client's side: replies use the incoming one, requests the
    // outgoing one.
    mox::xxtea(codec->getData(), static_cast<int>(codec->getLength()), true,
               mox::CipherKeys::shared().getIncomingKey());
    return std::string(reinterpret_cast<const char*>(codec->getData()), codec->getLength());
}

std::optional<GameChannel::Batch> GameChannel::decodeRequest(const std::string& frame) {
    mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
    codec->writeBytes(frame.data(), frame.size());
    mox::xxtea(codec->getData(), static_cast<int>(codec->getLength()), false,
               mox::CipherKeys::shared().getOutgoingKey());
    mox::MoxAMFMessage* message = codec->outputMessage();
    mox::MoxAMFMessageBody* body = message ? (*message)[0] : nullptr;
    mox::MoxASObject* request = body ? body->getValue() : nullptr;
    // A request is an array of token, sequence and type, followed by the command texts or
    // arguments.
    if (!request || request->getType() != mox::kAmfArray || request->getChildCount() < 3)
        return std::nullopt;
    Batch batch;
    batch.token = request->getChildAt(0)->getStringValue();
    batch.sequence = request->getChildAt(1)->getIntValue();
    int type = request->getChildAt(2)->getIntValue();
    if (type == kBatchType) {
        batch.isBatch = true;
        // For [t, 7, 1, "1001|a", "2002|b"] this gives two commands, both with token t and
        // sequence 7. A batch with no texts is still valid and is answered with an empty list.
        for (std::size_t i = 3; i < request->getChildCount(); ++i)
            batch.commands.push_back(
                splitCommand(request->getChildAt(i)->getStringValue(), batch.token, batch.sequence));
        return batch;
    }
    // A single command has exactly one argument text, which is kept whole: [t, 8, 2002, "a|b"]
    // gives the arguments "a|b".
    if (request->getChildCount() != 4)
        return std::nullopt;
    batch.commands.push_back({batch.token, batch.sequence, type, request->getChildAt(3)->getStringValue()});
    return batch;
}

}  // namespace devserver
