// The command channel over loopback: the round trip of a batch of 50 commands from the queue through
// the WebSocket channel to the loopback game server and back through the dispatcher (wall time, and
// CPU of the whole process, both ends included), and the dispatch of a batch reply with 50
// sub-replies, alone and with its decipher and decode.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "devserver/GameChannel.h"
#include "devserver/GameServer.h"
#include "engine/base/Array.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/core/MainThreadQueue.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/MoxAMFCodec.h"
#include "net/codec/MoxAMFMessage.h"
#include "net/codec/MoxASObject.h"
#include "net/codec/Xxtea.h"
#include "state/DataManager.h"
#include "state/GameData.h"

namespace {

constexpr int kCommands = 50;

using devserver::GameChannel;

// Drains the main-thread queue until done holds (the game's frames without the rest of the frame);
// sleeps between polls so that the process CPU measures the work, not the polling.
template <typename Done>
bool pumpUntil(Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        engine::MainThreadQueue::instance().drain();
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    return true;
}

void BM_BatchRoundTrip50(benchmark::State& state) {
    devserver::GameServer server;
    GameChannel channel(server, GameChannel::postToMainThread());
    GameData::getInstance()->initialize();
    DataManager* queue = GameData::getInstance()->getDataManager();
    MoxWebSocketManager* socket = MoxWebSocketManager::getInstance();
    socket->startConnect(server.webSocketUrl().c_str());
    if (!pumpUntil([&] { return socket->getReadyState() == 1; })) {
        state.SkipWithError("the channel did not open");
        return;
    }
    std::string args[kCommands];
    for (int i = 0; i < kCommands; ++i)
        args[i] = std::to_string(1000 + i);
    for (auto _ : state) {
        for (int i = 0; i < kCommands; ++i)
            queue->addCommand(30001, args[i].c_str(), 0);
        queue->commitToServer();
        if (!pumpUntil([&] { return !queue->isAwaitingReply(); })) {
            state.SkipWithError("no reply");
            break;
        }
        engine::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kCommands);
    GameData::purgeGameState();
    engine::MainThreadQueue::instance().drain();
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(BM_BatchRoundTrip50)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// A batch reply as the server sends it: 50 acknowledged harvests, each with an extra item.
mox::MoxASObject* batchReply() {
    mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(kCommands);
    for (int i = 0; i < kCommands; ++i) {
        mox::MoxASObject* sub = GameChannel::object(2);
        mox::MoxASObject* items = GameChannel::object(1);
        GameChannel::add(items, "110", mox::MoxASObject::objectWithInt(1));
        GameChannel::add(sub, "getExtItem", items);
        GameChannel::add(sub, "c", mox::MoxASObject::objectWithInt(30001));
        list->getChildren()->addObject(sub);
    }
    mox::MoxASObject* payload = GameChannel::object(1);
    GameChannel::add(payload, "seqCommand", list);
    return GameChannel::envelope(GameChannel::kBatchType, payload, 1, 1700000000.5);
}

void BM_DispatchBatchReply50(benchmark::State& state) {
    GameData::getInstance()->initialize();
    DataManager* queue = GameData::getInstance()->getDataManager();
    engine::RefPtr<mox::MoxASObject> reply(batchReply());
    engine::AutoreleasePool::current().drain();
    for (auto _ : state) {
        queue->handleSocketReply(reply.get());
        engine::AutoreleasePool::current().drain();
    }
    state.SetItemsProcessed(state.iterations() * kCommands);
    GameData::purgeGameState();
}
BENCHMARK(BM_DispatchBatchReply50)->Unit(benchmark::kMicrosecond);

void BM_DecodeAndDispatchBatchReply50(benchmark::State& state) {
    GameData::getInstance()->initialize();
    DataManager* queue = GameData::getInstance()->getDataManager();
    std::string frame = GameChannel::encodeReply(batchReply());
    engine::AutoreleasePool::current().drain();
    for (auto _ : state) {
        mox::MoxAMFCodec* codec = mox::MoxAMFCodec::create();
        codec->writeBytes(frame.data(), frame.size());
        btea(codec->getData(), static_cast<int>(codec->getLength()), false);
        mox::MoxAMFMessage* message = codec->outputMessage();
        queue->handleSocketReply(message ? (*message)[0]->getValue() : nullptr);
        engine::AutoreleasePool::current().drain();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(frame.size()));
    GameData::purgeGameState();
}
BENCHMARK(BM_DecodeAndDispatchBatchReply50)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
