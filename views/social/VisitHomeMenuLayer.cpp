/*
 * Rebuilds the panel from the game state each time visitPlayerInfoChange runs: it finds the
 * visited player, looks up both neighbours in the host's friend list, then sets labels, button
 * states and the head. The neighbours' names stay in previous_ and next_, and menuCallback walks
 * to whatever was stored there last. Both the refresh and the taps go through visited(), so a tap
 * does nothing once the visit is over. Buttons and labels are looked up by tag at each use, and a
 * missing one is skipped.
 */
#include "views/social/VisitHomeMenuLayer.h"

#include "engine/base/RefPtr.h"
#include "engine/core/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "model/Player.h"
#include "model/PlayerFriendInfo.h"
#include "model/SimplePlayerInfo.h"
#include "model/SystemConfig.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"
#include "ui/ViewCreateHelper.h"
#include "ui/VisitViewTypes.h"
#include "ui/WindowManager.h"
#include "views/social/FriendManager.h"
#include "world/WindowPanel.h"

using namespace visit_view;

namespace {

constexpr int kBaseTag = 0;
constexpr const char* kFirstHead = "var/npc/head/1000.png";
constexpr engine::Point kHeadOnFrame{10, 22};

// A label may be a digit atlas or a TTF label, so its type is tested at run time. A null label,
// which getLabel gives for an unknown tag, matches neither and is left alone.
void setText(engine::Node* label, const std::string& text) {
    if (auto* digits = dynamic_cast<engine::LabelAtlas*>(label))
        digits->setString(text);
    else if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setString(text);
}

}  // namespace

bool VisitHomeMenuLayer::init() {
    if (!CustomerLayer::init())
        return false;
    panel_ = engine::Layer::create();
    addChild(panel_);
    ViewCreateHelper::createVisitHome(panel_, kBaseTag,
                                      engine::menuSelector(this, &VisitHomeMenuLayer::menuCallback));
    menu_ = dynamic_cast<engine::Menu*>(panel_->getChildByTag(kBaseTag + ViewCreateHelper::kMenuTag));
    if (menu_)
        menu_->setTouchPriority(getTouchPriority() - window_panel::kMenuPriorityOffset);
    if (engine::MenuItem* frame = getButton(kHeadButton)) {
        head_ = engine::Sprite::create(kFirstHead);
        // Without the picture an empty sprite is made, so showHead still has something to put a
        // texture on later.
        if (!head_)
            head_ = engine::Sprite::create();
        head_->setAnchorPoint({0, 0});
        head_->setPosition(kHeadOnFrame);
        frame->addChild(head_);
    }
    // Hidden until a farm switch shows it.
    setVisible(false);
    // The player may not be there yet when the panel is built; it then stays hidden until the next
    // call.
    if (GameData::exists() && GameData::getInstance()->getPlayer())
        visitPlayerInfoChange();
    return true;
}

engine::MenuItem* VisitHomeMenuLayer::getButton(int tag) const {
    // The range is tested before the lookup, so a label's tag or a stray number gives null.
    if (!menu_ || tag < kFirstButton || tag > kLastButton)
        return nullptr;
    return dynamic_cast<engine::MenuItem*>(menu_->getChildByTag(kBaseTag + tag));
}

engine::Node* VisitHomeMenuLayer::getLabel(int tag) const {
    if (tag < kPreviousLevel || tag > kName)
        return nullptr;
    return panel_->getChildByTag(kBaseTag + tag);
}

mox::Player* VisitHomeMenuLayer::visited() {
    if (!GameData::exists() || !GameData::getInstance()->isInVisit())
        return nullptr;
    GameData* data = GameData::getInstance();
    mox::Player* shown = data->getCurShowPlayer();
    // The host's own farm on screen counts as no visit, even with the visit flag set.
    return shown != data->getPlayer() ? shown : nullptr;
}

void VisitHomeMenuLayer::visitPlayerInfoChange() {
    mox::Player* player = visited();
    // Cleared before the early return, so a hidden panel keeps no neighbours of an earlier farm.
    previous_.clear();
    next_.clear();
    if (!player || TutoLayerSeam::get()->subStage > 0) {
        setVisible(false);
        return;
    }
    setVisible(true);
    setText(getLabel(kName), player->showName);
    setText(getLabel(kLevel), std::to_string(player->level));

    // Neighbours come from the host's list: a farm outside it has none.
    FriendManager* friends = FriendManager::getInstance();
    mox::Player* host = GameData::getInstance()->getPlayer();
    PlayerFriendInfo* info = host ? host->friendInfo.get() : nullptr;
    if (info && friends->checkIsFriend(player->name)) {
        previous_ = info->getLastFriend(player->name);
        next_ = info->getNextFriend(player->name);
    }
    showNeighbour(previous_, kPreviousButton, kPreviousHead, kPreviousLevel, kPreviousName);
    showNeighbour(next_, kNextButton, kNextHead, kNextLevel, kNextName);

    // The states are worked out anew on every refresh, so a button that menuCallback disabled
    // comes back only if the friend manager's checks allow it.
    if (engine::MenuItem* like = getButton(kLikeButton))
        like->setEnabled(!friends->checkIsCongBai(player->name));
    if (engine::MenuItem* unused = getButton(kUnusedButton))
        unused->setVisible(false);
    if (engine::MenuItem* add = getButton(kAddFriendButton))
        add->setEnabled(!friends->checkIsFriend(player->name) && !friends->checkIsReqFriend(player->name));
    // Hiding is separate from disabling: on an NPC's farm the like and add buttons vanish, and the
    // guild button shows only for a player who is no NPC and has a guild.
    const bool npc = player->isNpcPlayer();
    for (int tag : {kLikeButton, kAddFriendButton}) {
        if (engine::MenuItem* button = getButton(tag))
            button->setVisible(!npc);
    }
    if (engine::MenuItem* guild = getButton(kGuildButton))
        guild->setVisible(!npc && player->hasGuild());
    showHead(*player);
}

void VisitHomeMenuLayer::showNeighbour(const std::string& name, int button, int head, int levelTag,
                                       int nameTag) {
    // Emptied first, so neither early return below leaves the text of an earlier neighbour.
    setText(getLabel(levelTag), "");
    setText(getLabel(nameTag), "");
    // The buttons depend on the name alone: while a summary is still awaited, the walk already
    // works though the labels are blank.
    for (int tag : {button, head}) {
        if (engine::MenuItem* item = getButton(tag))
            item->setEnabled(!name.empty());
    }
    if (name.empty())
        return;
    mox::Player* host = GameData::getInstance()->getPlayer();
    SimplePlayerInfo* summary = host ? host->getSimpleFriendInfo(name) : nullptr;
    if (!summary) {
        // Shown from the next refresh on.
        FriendManager::getInstance()->addNeedSimpleInfo(name);
        return;
    }
    setText(getLabel(nameTag), summary->showName);
    setText(getLabel(levelTag), std::to_string(summary->level));
}

void VisitHomeMenuLayer::showHead(const mox::Player& player) {
    if (!head_)
        return;
    // An image id of 0 or less means no picture. The sprite is then hidden, just as when the
    // texture cannot be loaded, so the head of an earlier player does not stay.
    const std::string picture = player.imageId > 0 ? player.getHeadImage(player.imageId) : std::string();
    engine::Texture2D* texture =
        picture.empty() ? nullptr : engine::TextureCache::getInstance().addImage(picture);
    head_->setVisible(texture != nullptr);
    if (!texture)
        return;
    head_->setTexture(texture);
    // Heads may differ in size, so the visible rectangle is set to the whole of the new texture.
    head_->setTextureRect(engine::Rect(engine::Point(), texture->getContentSize()));
}

void VisitHomeMenuLayer::menuCallback(engine::Ref* sender) {
    // A walk to another farm empties the map under this panel: it stays for the call.
    engine::RefPtr<VisitHomeMenuLayer> self(this);
    auto* item = dynamic_cast<engine::Node*>(sender);
    mox::Player* player = visited();
    if (!item || !player)
        return;
    FriendManager* friends = FriendManager::getInstance();
    switch (item->getTag() - kBaseTag) {
        case kPreviousButton:
        case kPreviousHead:
            if (!previous_.empty())
                friends->visitOtherCityAction(previous_, FriendManager::kToRoadsideShop);
            break;
        case kNextButton:
        case kNextHead:
            if (!next_.empty())
                friends->visitOtherCityAction(next_, FriendManager::kToRoadsideShop);
            break;
        case kHeadButton: {
            // With no settings, or with showPlayerDetail below 1, a tap on the head opens nothing.
            SystemConfig* settings = GameData::getSystemConfig();
            if (settings && settings->showPlayerDetail >= 1)
                WindowManager::getInstance()->showPlayerDetailWindow(player->name);
            break;
        }
        case kLikeButton:
            // The like counts on the shown farm at once; the server keeps it with the command.
            if (friends->friendDianZanAction(player->name) == FriendManager::kDone)
                ++player->benZanNum;
            // Disabled whatever the action returned, unlike the add button, which stays usable
            // unless the result is kDone.
            if (engine::MenuItem* like = getButton(kLikeButton))
                like->setEnabled(false);
            break;
        case kAddFriendButton:
            if (friends->addFriendAction(player->name) == FriendManager::kDone) {
                if (engine::MenuItem* add = getButton(kAddFriendButton))
                    add->setEnabled(false);
            }
            break;
        default:
            break;
    }
}
