#include "app/MoveAbleManager.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/AchievementConfig.h"
#include "model/CardBonusConfig.h"
#include "model/CommandText.h"
#include "model/ConsumeHelper.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/Player.h"
#include "model/PlayerManager.h"
#include "platform/AudioManager.h"

// The lucky wheel, mystery boxes, the gift-card exchange, achievements, events and reward letters.

int PlayerManager::openTruntable() {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    engine::Dictionary* won = player->myTurntable->open();
    bool spun = won && !won->empty();
    if (spun)
        queue(commandtext::openWheel());
    publish();
    return spun ? kDone : kRefused;
}

int PlayerManager::addTruntableTime() {
    mox::Player* player = host();
    if (!player || !player->myTurntable)
        return kRefused;
    int result = player->myTurntable->addFreeTime();
    if (result == kDone)
        queue(commandtext::wheelTime());
    publish();
    return result;
}

int PlayerManager::openMySteryBox(int box, int paid, float tx, float ty) {
    mox::Player* player = host();
    if (!player || !player->mySteryBox)
        return kRefused;
    int result = player->mySteryBox->openBox(paid >= 1, box, engine::Point(tx, ty));
    if (result == kDone) {
        MoveAbleManager::getInstance()->removeSteryBox();
        queue(commandtext::openBox(box, paid));
        AudioManager::getInstance()->addSoundToList("MagicSound.mp3");
    }
    publish();
    return result;
}

int PlayerManager::cancelOpenMySteryBox(int box, int /*a*/, int /*b*/) {
    mox::Player* player = host();
    if (!player || !player->mySteryBox)
        return kRefused;
    int result = player->mySteryBox->cancelOpen(box);
    if (result == kDone) {
        MoveAbleManager::getInstance()->removeSteryBox();
        queue(commandtext::cancelBox(box));
    }
    publish();
    return result;
}

int PlayerManager::changeRewardByLPC(int id) {
    auto* row = GameConfig::getRow<CardBonusConfig>(id);
    if (!host() || !row)
        return outOfStep();
    engine::Dictionary* need = engine::Dictionary::create();
    need->setObject(engine::Integer::create(row->needCard), std::to_string(CardBonusConfig::kGiftCard));
    engine::RefPtr<CardBonusConfig> kept(row);
    ConsumeHelper::getInstance()->checkMeterialEnoughAndCallBack(
        need,
        [kept, id](int answer) {
            if (answer <= 0 || !kept->charge())
                return;
            queue(commandtext::cardExchange(id));
            publish();
        },
        false, false);
    return kDone;
}

int PlayerManager::getRewardFromArchiveAction(const engine::Point& point, int id) {
    auto* row = GameConfig::getRow<AchievementConfig>(id);
    if (!host() || !row || !row->canReward())
        return outOfStep();
    row->reward(point);
    queue(commandtext::archiveReward(id));
    publish();
    return kDone;
}

int PlayerManager::getSystemActivityAction() {
    queue(commandtext::systemActivity());
    return kDone;
}

void PlayerManager::getRewardListAction() {
    queue(commandtext::rewardList());
}

void PlayerManager::logPlayerOtpInfo(int event, int value) {
    queue(commandtext::otpInfo(event, value));
}
