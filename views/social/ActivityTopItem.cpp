/*
 * Draws one ranking entry that shows its rank at once and its player details later. initWithName
 * sets the rank and starts watching the named player's summary; refreshView then replaces the
 * placeholder name and the head picture when getInfo has something to give.
 */
#include "views/social/ActivityTopItem.h"

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "model/ModelHelpers.h"
#include "model/Player.h"
#include "model/SimplePlayerInfo.h"
#include "state/GameData.h"
#include "ui/ViewCreateHelper.h"
#include "views/economy/NodeFit.h"
#include "views/economy/PanelPieces.h"
#include "views/social/PicturePlacing.h"
#include "world/LabelText.h"

namespace {

const engine::Size kNameBox(60, 20);
const engine::Point kNameAt(0, 67);
constexpr float kNameSize = 14;
constexpr float kHeadSide = 50;
const engine::Point kHeadAt(0, 17);
constexpr const char* kBadge = "ui/dialog/005086a.png";
const engine::Point kBadgeAt(26, 0);
constexpr float kRankHeight = 20;

}  // namespace

ActivityTopItem* ActivityTopItem::create() {
    auto* item = new ActivityTopItem();
    item->createView();
    item->autorelease();
    return item;
}

ActivityTopItem::~ActivityTopItem() = default;

void ActivityTopItem::createView() {
    setContentSize({kWidth, kHeight});
    nameLabel_ =
        engine::LabelTTF::create(kNoName, FONT_ZH_USE, kNameSize, kNameBox, engine::TextHAlignment::Center);
    nameLabel_->setColor({0, 0, 0});
    nameLabel_->setAnchorPoint({0, 0});
    nameLabel_->setPosition(kNameAt);
    addChild(nameLabel_);
    showHead(kDefaultHead);

    engine::Point rankAt = kBadgeAt;
    if (engine::Sprite* badge = picture_placing::addPicture(this, kBadge, kBadgeAt)) {
        // Centres the rank on the badge: one of 24 by 24 at (26, 0) puts it at (38, 12). Without a
        // badge the rank stays at kBadgeAt.
        rankAt =
            kBadgeAt + engine::Point(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
    }
    rank_ = panel_pieces::labelFnt("0", kRankHeight);
    node_fit::toHeight(rank_, kRankHeight);
    setLabelText(rank_, "");
    rank_->setPosition(rankAt);
    addChild(rank_, 1);
}

// The new sprite is created before the old one is removed, so a picture that fails to load leaves
// the current head in place.
void ActivityTopItem::showHead(const std::string& picture) {
    engine::Sprite* head = engine::Sprite::create(picture);
    if (!head)
        return;
    if (head_)
        head_->removeFromParentAndCleanup(true);
    head_ = head;
    ViewCreateHelper::fitTo(head_, kHeadSide, kHeadSide);
    head_->setAnchorPoint({0, 0});
    head_->setPosition(kHeadAt);
    addChild(head_);
}

// Entries are reused from page to page, so the name goes back to the placeholder; otherwise the
// previous player's name would stand beside the new rank until the summary is there.
void ActivityTopItem::initWithName(const std::string& name, int rank) {
    nameLabel_->setString(kNoName);
    setLabelText(rank_, std::to_string(rank));
    watchSummary(name);
}

void ActivityTopItem::refreshView() {
    SimplePlayerInfo* info = getInfo();
    if (!info)
        return;
    nameLabel_->setString(info->showName);
    // The host player serves only to turn the image id into a picture path. Without a host or a
    // path the head stays as it is.
    mox::Player* host = model::hostPlayer();
    const std::string picture = host ? host->getHeadImage(info->imageId) : std::string();
    if (!picture.empty())
        showHead(picture);
}
