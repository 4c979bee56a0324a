/*
 * Builds animal rows from decoded nodes and answers for their price, limit, pictures and current
 * number. The number is counted afresh in the player's placed buildings on each call, and both the
 * limit check and the price factor rest on it, so no tally has to be kept in step. Limit and price
 * look at the host, while hasCurAnimal looks at the shown player. The limit and price texts stay
 * unparsed in the row until they are asked for.
 */
#include "model/FeedAnimalConfig.h"

#include <cstdlib>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "engine/base/IntegerConversions.h"
#include "engine/core/Log.h"
#include "model/Animal.h"
#include "model/Building.h"
#include "model/ConfigKeyTable.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"

namespace {

// The clip shown for an animal without its own.
constexpr int kFallbackAni = 20000;

std::string aniPath(int id) {
    return "var/animation/animal/" + std::to_string(id);
}

// Animals of a kind in the player's placed buildings.
int countAnimals(const mox::Player* player, int kind) {
    if (player == nullptr || !player->buildList)
        return 0;
    int count = 0;
    for (engine::Ref* building : player->buildList->snapshot()) {
        engine::Array* animals = static_cast<Building*>(building)->aniList.get();
        if (animals == nullptr)
            continue;
        for (engine::Ref* animal : animals->snapshot())
            count += static_cast<Animal*>(animal)->cid == kind ? 1 : 0;
    }
    return count;
}

}  // namespace

FeedAnimalConfig::~FeedAnimalConfig() = default;

FeedAnimalConfig* FeedAnimalConfig::generateByAmf(mox::MoxASObject* node) {
    // The key table is built on the first call and shared by every later row.
    static const ConfigKeyTable<FeedAnimalConfig> keys = {
        {"gid", &FeedAnimalConfig::gid},
        {"lockLevel", &FeedAnimalConfig::lockLevel},
        {"type", &FeedAnimalConfig::type},
        {"eatcid", &FeedAnimalConfig::eatcid},
        {"outputTime", &FeedAnimalConfig::outputTime},
        {"outputCID", &FeedAnimalConfig::outputCID},
        {"aType", &FeedAnimalConfig::aType},
        {"showIndex", &FeedAnimalConfig::showIndex},
        {"exp", &FeedAnimalConfig::exp},
        {"speedTime", &FeedAnimalConfig::speedTime},
        {"materialFactor", &FeedAnimalConfig::materialFactor},
        {"numLimits", &FeedAnimalConfig::numLimits},
        {"material", &FeedAnimalConfig::material},
    };
    return keys.create(node);
}

int FeedAnimalConfig::getMaxNum() {
    return GameConfig::getMaxNum(numLimits);
}

int FeedAnimalConfig::getCurNum() {
    return countAnimals(model::hostPlayer(), gid);
}

bool FeedAnimalConfig::checkNumLimit(int n) {
    // With a limit of 10 and 8 owned, n = 2 passes (10 >= 10) and n = 3 fails. The -1 needs its
    // own test, since the comparison alone would refuse where no limit applies.
    int limit = getMaxNum();
    return limit == -1 || limit >= n + getCurNum();
}

Animal* FeedAnimalConfig::createAnimal() const {
    mox::Player* host = model::hostPlayer();
    return host != nullptr ? Animal::create(gid, host->nextCurOid()) : nullptr;
}

bool FeedAnimalConfig::hasCurAnimal(int id) {
    return countAnimals(model::shownPlayer(), id) > 0;
}

float FeedAnimalConfig::curMeterialFactor() {
    if (materialFactor.empty())
        return 1.0f;
    int owned = getCurNum();
    float factor = 1.0f;
    // The steps need not be sorted: the last one reached wins.
    for (const std::string& entry : velquorn_split(materialFactor, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() < 2)
            continue;
        // The step number is that of the animal about to be bought, hence the - 1: with
        // "1:1;5:1.5", owning 4 reaches the second step and gives 1.5, while owning 3 stays at 1.
        if (owned >= std::atoi(fields[0].c_str()) - 1)
            factor = std::strtof(fields[1].c_str(), nullptr);
    }
    return factor;
}

engine::Dictionary* FeedAnimalConfig::getMaterial() {
    if (material.empty() || model::hostPlayer() == nullptr)
        return nullptr;
    // The factor is worked out once, so every material of one price is scaled alike: at 1.25 a
    // count of 10 becomes 12.5 and is stored as 12.
    float factor = curMeterialFactor();
    auto* price = engine::Dictionary::create();
    for (const auto& [id, count] : parseItemList(material)) {
        float scaled = static_cast<float>(count) * factor;
        price->setObject(engine::Integer::create(engine::clampToInt(scaled)), id);
    }
    return price;
}

std::string FeedAnimalConfig::getImage() {
    std::string path = "var/animal/" + std::to_string(gid) + ".png";
    return model::fileExists(path) ? path : kDefaultImage;
}

std::string FeedAnimalConfig::getAni() const {
    std::string name = aniPath(gid);
    // The file is looked up with its extension, but callers get the path without it, for the
    // fallback clip too.
    if (model::fileExists(name + ".ani"))
        return name;
    engine::log("----------------------------FeedAnimalConfig Ani not exist %d", gid);
    return aniPath(kFallbackAni);
}
