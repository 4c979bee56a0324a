/*
 * Fills the node either at once from the host's summaries or by looking for them each frame; both
 * ways end in take, which stops the polling before the view is refreshed.
 */
#include "views/social/PlayerSummaryNode.h"

#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "views/social/FriendManager.h"

PlayerSummaryNode::PlayerSummaryNode() = default;

PlayerSummaryNode::~PlayerSummaryNode() = default;

void PlayerSummaryNode::watchSummary(const std::string& name) {
    name_ = name;
    info_ = nullptr;
    mox::Player* host = model::hostPlayer();
    if (SimplePlayerInfo* info = host ? host->getSimpleFriendInfo(name) : nullptr) {
        take(info);
        return;
    }
    FriendManager::getInstance()->addNeedSimpleInfo(name);
    waiting_ = true;
    scheduleUpdate();
}

void PlayerSummaryNode::update(float /*dt*/) {
    mox::Player* host = model::hostPlayer();
    // The waiting flag is tested before the lookup, so an update that runs after the summary came
    // does not show it twice.
    if (SimplePlayerInfo* info = host && waiting_ ? host->getSimpleFriendInfo(name_) : nullptr)
        take(info);
}

void PlayerSummaryNode::take(SimplePlayerInfo* info) {
    info_ = info;
    waiting_ = false;
    unscheduleUpdate();
    refreshView();
}
