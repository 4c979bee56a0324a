/*
 * Feeds the recommended players' names to the pages, or asks for the list and polls until it is
 * there; its arrival runs refreshView again, which ends the wait.
 */
#include "views/social/SystemRecommendFriend.h"

#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "model/SimplePlayerInfo.h"
#include "views/social/FriendManager.h"

namespace {

bool hasRecommended() {
    engine::Array* players = FriendManager::getInstance()->getRecommendPlayers();
    return players && !players->empty();
}

}  // namespace

SystemRecommendFriend::~SystemRecommendFriend() = default;

void SystemRecommendFriend::initWithView(FriendView* window) {
    window_ = window;
    refreshView();
}

void SystemRecommendFriend::refreshView() {
    // An earlier wait ends first; it starts again below only while the list is absent or empty.
    waiting_ = false;
    unscheduleUpdate();
    std::vector<std::string> names;
    if (!hasRecommended()) {
        FriendManager::getInstance()->getCanAddFriendListAction();
        waiting_ = true;
        scheduleUpdate();
    } else {
        for (engine::Ref* entry : *FriendManager::getInstance()->getRecommendPlayers()) {
            if (auto* info = dynamic_cast<SimplePlayerInfo*>(entry))
                names.push_back(info->name);
        }
    }
    pages_.setNames(std::move(names));
}

void SystemRecommendFriend::update(float /*dt*/) {
    // Pages that already hold names are not filled again from here.
    if (!pages_.getNames().empty())
        return;
    if (hasRecommended())
        refreshView();
}
