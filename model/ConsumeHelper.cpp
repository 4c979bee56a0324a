/*
 * Checks, reports and spends the materials an action costs the host player. A need given as text
 * is first turned into a dictionary of id text to count, and the text overloads then hand over to
 * the dictionary ones. The gate methods join the check to the windows: they open a purchase window
 * when something is short, and otherwise call back so that the action can go on. They spend
 * nothing themselves; that is left to consumeMateria.
 */
#include "model/ConsumeHelper.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

using model::hostPlayer;

// A null or a value of another type counts as 0, so such an entry asks for nothing.
int countOf(engine::Ref* value) {
    auto* count = dynamic_cast<engine::Integer*>(value);
    return count ? count->getValue() : 0;
}

}  // namespace

engine::Dictionary* ConsumeHelper::getMaterialDict(std::string_view text) const {
    if (text.empty() || hostPlayer() == nullptr)
        return nullptr;
    return GameConfig::createItemDict(text);
}

// No need at all counts as enough, which is also how an empty text passes: getMaterialDict turns
// it into null.
bool ConsumeHelper::checkMaterialEnough(engine::Dictionary* need) const {
    mox::Player* host = hostPlayer();
    if (need == nullptr || host == nullptr)
        return true;
    for (const auto& [id, count] : need->snapshot()) {
        if (!host->checkEnoughForCID(std::atoi(id.c_str()), countOf(count)))
            return false;
    }
    return true;
}

bool ConsumeHelper::checkMaterialEnough(std::string_view text) const {
    return checkMaterialEnough(getMaterialDict(text));
}

engine::Dictionary* ConsumeHelper::getNoEnoughMaterial(engine::Dictionary* need) const {
    auto* missing = engine::Dictionary::create();
    mox::Player* host = hostPlayer();
    if (need == nullptr || host == nullptr)
        return missing;
    for (const auto& [id, count] : need->snapshot()) {
        int held = host->getItems(std::atoi(id.c_str()));
        int wanted = countOf(count);
        // Only the shortfall is stored: with 3 held and 5 wanted the entry becomes 2, and an entry
        // that is covered is left out.
        if (held < wanted)
            missing->setObject(engine::Integer::create(wanted - held), id);
    }
    return missing;
}

engine::Dictionary* ConsumeHelper::getNoEnoughMaterial(std::string_view text) const {
    return getNoEnoughMaterial(getMaterialDict(text));
}

void ConsumeHelper::consumeMateria(engine::Dictionary* need, const engine::Point& at) const {
    mox::Player* host = hostPlayer();
    if (need == nullptr || host == nullptr)
        return;
    engine::RefPtr<engine::Dictionary> held(need);  // the spend animation may run callers' code
    // Walks a copy of the entries, so a change to the dictionary during a spend cannot disturb the
    // loop.
    for (const auto& [key, count] : std::vector(need->snapshot())) {
        int id = std::atoi(key.c_str());
        int n = countOf(count);
        // Checked again for each entry just before its spend, so an entry is paid whole or not at
        // all. Entries paid earlier are not given back, so callers should check the whole need
        // first.
        if (host->checkEnoughForCID(id, n))
            host->useItems(id, n, at);
        else
            GameData::getInstance()->throwDataNoSync();
    }
}

void ConsumeHelper::consumeMateria(std::string_view text, const engine::Point& at) const {
    consumeMateria(getMaterialDict(text), at);
}

// The result alone does not tell that the action may run: kGoingAhead is also returned while the
// last-items window is still waiting for an answer. Callers should act in the callback.
int ConsumeHelper::checkMeterialEnoughAndCallBack(engine::Dictionary* need, Callback callback, int flag,
                                                  bool checkLast) const {
    if (!checkMaterialEnough(need)) {
        WindowManagerSeam::get()->showBuyMaterial(need, std::move(callback), flag);
        return kPurchaseOpened;
    }
    if (checkLast) {
        auto* farmland = GameConfig::getRow<BuildingConfig>(BuildingConfig::kFarmlandId);
        engine::Dictionary* last = farmland ? farmland->checkLastItemDict(need) : nullptr;
        if (last != nullptr && !last->empty()) {
            WindowManagerSeam::get()->showUseLastItemWindows(last, [callback](int tag) {
                // Only a positive tag goes on; for any other the callback is never called.
                if (tag > 0 && callback)
                    callback(kProceed);
            });
            return kGoingAhead;
        }
    }
    if (callback)
        callback(kProceed);
    return kGoingAhead;
}

int ConsumeHelper::checkMeterialEnoughAndCallBack(const std::string& text, Callback callback,
                                                  int flag) const {
    if (checkMaterialEnough(text)) {
        if (callback)
            callback(kProceed);
        return kGoingAhead;
    }
    WindowManagerSeam::get()->showBuyMaterial(text, std::move(callback), flag);
    return kPurchaseOpened;
}
