// The Java side calls the game back with texts and numbers of its own (prices, purchases, free
// currency, events to post): any sequence of calls must end in the game's answers without a fault,
// with a logged-in host player and the served configuration. A paid purchase is recorded in the save
// folder (here a scratch one) as it came, and nothing is written outside it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Utf8.h"
#include "engine/core/FileUtils.h"
#include "engine/core/MainThreadQueue.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/SampleGame.h"
#include "javaside/NativeCallbacks.h"
#include "model/CommandText.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"

namespace {

// Everything under the scratch folder.
std::set<std::string> filesUnder(const std::string& folder) {
    std::set<std::string> files;
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        files.insert(it->path().string());
    return files;
}

// The writable folder and the save folder go to the scratch folder before anything is written.
const std::set<std::string>& startGame() {
    static const std::set<std::string> before = [] {
        engine::FileUtils::getInstance()->setWritablePath(fuzz::scratchFolder());
        GameSettings::current().saveBase = fuzz::scratchFolder();
        GameData::getInstance()->initGameInfo();
        fuzz::loadSampleGame();
        MoxGoldManager::getInstance();
        return filesUnder(fuzz::scratchFolder());
    }();
    return before;
}

// The input as the calls' fields: a leading byte chooses the call and its numbers, texts end at NUL.
class Calls {
public:
    Calls(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    std::string text() {
        std::string text;
        while (at_ < size_ && data_[at_] != 0)
            text += static_cast<char>(data_[at_++]);
        if (at_ < size_)
            ++at_;
        return text;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A purchase the command channel can carry and its record can keep as it came.
bool sendable(const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (text.find(commandtext::kCommandSeparator) != std::string::npos ||
            text.find(commandtext::kPurchaseSeparator) != std::string::npos || !engine::isValidUtf8(text))
            return false;
    }
    return true;
}

// A bought purchase is on disk as it came; one that can never be sent is refused and keeps no record.
void checkRecorded(const std::string& productId, const std::string& purchaseData,
                   const std::string& signature) {
    std::size_t length = 0;
    auto bytes = velquorn_ReadFile(MoxGoldManager::recordName(purchaseData), length);
    auto record = MoxGoldManager::decodeRecord(bytes.get(), length);
    if (!sendable({productId, purchaseData, signature})) {
        if (length != 0)
            __builtin_trap();
        return;
    }
    if (!record || record->productId != productId || record->purchaseData != purchaseData ||
        record->dataSign != signature)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    const std::set<std::string>& before = startGame();
    GameData* state = GameData::getInstance();
    DataManager* queue = DataManager::create();  // a fresh command queue for each input
    state->replaceDataManager(queue);
    queue->release();
    state->initialize();
    state->setHostPlayer(fuzz::samplePlayer("rich").get());
    Calls calls(data, size);
    while (calls.more()) {
        const std::uint8_t call = calls.byte();
        const int number = static_cast<std::int8_t>(calls.byte());
        switch (call % 6) {
            case 0:
                Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc(calls.text().c_str());
                break;
            case 1:
                Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc(number, calls.text().c_str());
                break;
            case 2: {
                const std::string productId = calls.text(), purchaseData = calls.text(),
                                  signature = calls.text();
                Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(
                    number, productId.c_str(), purchaseData.c_str(), signature.c_str());
                if (number == 1)
                    checkRecorded(productId, purchaseData, signature);
                break;
            }
            case 3:
                Java_com_velquorn_VelquornJniHelper_naviteNotifyEvent(calls.text().c_str());
                break;
            case 4:
                Java_com_velquorn_VelquornJniHelper_naviteNotifyEventWithObject(calls.text().c_str(), number);
                break;
            default:
                Java_com_velquorn_VelquornJniHelper_nativeReEnterGame();
                break;
        }
    }
    engine::MainThreadQueue::instance().drain();
    // Beside the save folder only the preferences may be written.
    const std::string saveFolder = state->getSavePath() + "/";
    const std::string preferences = fuzz::scratchFolder() + "UserDefault.xml";
    for (const std::string& file : filesUnder(fuzz::scratchFolder())) {
        if (!before.contains(file) && !file.starts_with(saveFolder) && file != preferences)
            __builtin_trap();
    }
    // Each input starts without the records of the one before.
    for (const std::string& name : MoxGoldManager::pendingRecordNames())
        std::filesystem::remove(saveFolder + name);
    state->setHostPlayer(nullptr);
    engine::AutoreleasePool::current().drain();
    return 0;
}
