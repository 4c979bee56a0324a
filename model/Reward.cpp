/*
 * Turns a reward record into an object and its rewardItems text into items for the player. That
 * text holds "id:count" entries joined by ";", and both readers split it afresh on each call, so
 * no parsed form is kept in step with it.
 */
#include "model/Reward.h"

#include "engine/base/Geometry.h"
#include "model/GameConfig.h"
#include "model/ModelKeyTable.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "state/GameData.h"

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kEntryFields = 2;

}  // namespace

Reward::~Reward() = default;

Reward* Reward::generateByAmf(mox::MoxASObject* node) {
    using K = ModelKeyTable<Reward>;
    static const K keys = {
        K::text<&Reward::title>("title"),
        K::text<&Reward::message>("message"),
        K::text<&Reward::rewardItems>("rewardItems"),
        K::text<&Reward::rewardKey>("rewardKey"),
        K::wide<&Reward::endTime>("endTime"),
    };
    return keys.create(node);
}

void Reward::getRewardinfo(int& id, int& count) const {
    // An entry needs exactly two fields: in "7;12:3;15:1" the "7" is passed over and the result is
    // id 12, count 3.
    for (const std::string& entry : velquorn_split(rewardItems, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() == kEntryFields) {
            id = std::atoi(fields[0].c_str());
            count = std::atoi(fields[1].c_str());
            return;
        }
    }
}

void Reward::addToPlayer(const engine::Point& from) const {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    // A reward whose endTime was not set keeps 0, which counts as over once the clock is past 0.
    if (host == nullptr || rewardItems.empty() || data->secondNow() > static_cast<double>(endTime))
        return;
    for (const std::string& entry : velquorn_split(rewardItems, ";")) {
        std::vector<std::string> fields = velquorn_split(entry, ":");
        if (fields.size() != kEntryFields)
            continue;
        // atoi gives 0 for text that is not a number, so such a count is dropped along with zero
        // and negative ones.
        int count = std::atoi(fields[1].c_str());
        if (count > 0)
            host->addItems(std::atoi(fields[0].c_str()), count, from);
    }
}
