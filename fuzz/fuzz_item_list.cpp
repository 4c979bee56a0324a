// Item-list texts ("id:count;id:count") and level-step texts ("level:value;...") come in the
// configuration tables and in replies: any text must read without a fault, and the checks the
// player's actions run on a need read from such a text must hold for any of them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Dictionary.h"
#include "fuzz/FuzzSupport.h"
#include "model/ConsumeHelper.h"
#include "model/GameConfig.h"
#include "model/Player.h"
#include "state/GameData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::quiet();
    static const bool started = [] {
        GameData::getInstance()->initialize();
        mox::Player* host = mox::Player::create();
        host->level = 12;
        host->addItems(101, 5, false);
        host->addItems(2001, 40, false);
        GameData::getInstance()->setHostPlayer(host);
        return true;
    }();
    (void)started;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto entries = GameConfig::parseItemList(text);
    engine::Dictionary* need = GameConfig::createItemDict(text);
    if ((need == nullptr) != entries.empty())
        __builtin_trap();  // a dictionary exactly when there are entries
    (void)GameConfig::getMaxNumByLevel(std::string(text), 12);
    (void)GameConfig::getMaxNum(std::string(text));

    ConsumeHelper* consume = ConsumeHelper::getInstance();
    const bool enough = consume->checkMaterialEnough(text);
    engine::Dictionary* missing = consume->getNoEnoughMaterial(text);
    if (enough && missing && missing->count() > 0)
        __builtin_trap();  // enough means nothing is missing
    engine::AutoreleasePool::current().drain();
    return 0;
}
