/*
 * Decodes the server's reward payloads into Reward records held by GameData and keeps the map's
 * gifts in step. Both entry points read the payload through one shared walk: the full reply swaps
 * the stored array and has the gifts rebuilt from it, while a push grows the stored array and adds
 * gifts one by one.
 */
#include "state/RewardListReplies.h"

#include "engine/base/Array.h"
#include "model/Reward.h"
#include "net/codec/MoxASObject.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace rewardlistreplies {

namespace {

// The letters of the payload's "rewardList", in order; unreadable elements are skipped.
template <typename Each>
void forEachLetter(mox::MoxASObject* payload, Each each) {
    mox::MoxASObject* list = payload ? payload->valueForKey("rewardList") : nullptr;
    if (!list || list->getType() != mox::kAmfArray)
        return;
    for (std::size_t i = 0; i < list->getChildCount(); ++i) {
        if (Reward* reward = Reward::generateByAmf(list->getChildAt(i)))
            each(reward);
    }
}

bool holdsKey(engine::Array* letters, const std::string& key) {
    for (engine::Ref* entry : letters->snapshot()) {
        auto* held = dynamic_cast<Reward*>(entry);
        if (held && held->rewardKey == key)
            return true;
    }
    return false;
}

}  // namespace

void applyRewardList(mox::MoxASObject* payload) {
    GameData* data = GameData::getInstance();
    // Cleared first, so an empty or missing list leaves null instead of an empty array;
    // addPushedRewards creates the array when it finds null.
    data->setRewardList(nullptr);
    engine::Array* letters = engine::Array::create();
    forEachLetter(payload, [letters](Reward* reward) { letters->addObject(reward); });
    if (letters->count() > 0)
        data->setRewardList(letters);
    MoveAbleManagerSeam::get()->refreshRewardList();
}

void addPushedRewards(mox::MoxASObject* payload) {
    GameData* data = GameData::getInstance();
    if (!data->getRewardList())
        data->setRewardList(engine::Array::create());
    engine::Array* letters = data->getRewardList();
    forEachLetter(payload, [letters](Reward* reward) {
        // Checked against the growing list, so a key sent twice in one push gets one letter and
        // one gift.
        if (holdsKey(letters, reward->rewardKey))
            return;
        letters->addObject(reward);
        MoveAbleManagerSeam::get()->addRewardSp(reward);
    });
}

}  // namespace rewardlistreplies
