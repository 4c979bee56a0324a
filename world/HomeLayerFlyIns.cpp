// The fly-ins of the home screen: a gained item's icon with "+count" flies along a curve from the map
// point where it was gained to the HUD counter of its kind; a spent item's icon with "-count" drops a
// little and goes. Queued requests start one per kFlyInInterval per kind, so a harvest of many fields
// makes a steady stream.

#include <string>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/ActionInstant.h"
#include "engine/core/ActionInterval.h"
#include "engine/core/Clock.h"
#include "engine/scene/LabelTTF.h"
#include "model/BuildingConfig.h"
#include "model/GameConfig.h"
#include "model/ItemConfig.h"
#include "platform/AudioManager.h"
#include "state/GameData.h"
#include "ui/CustomerSprite.h"
#include "ui/TopLayer.h"
#include "ui/ViewCreateHelper.h"
#include "world/GameMapUtil.h"
#include "world/HomeLayer.h"
#include "world/ShowGetItemInfo.h"

namespace {

constexpr float kCountFontSize = 20;
constexpr engine::Color3B kCountColour{0, 0, 0};
constexpr const char* kSpendMoneySound = "UseDiamonds.mp3";
constexpr const char* kOtherItemSound = "collection02.wav";
constexpr const char* kMoneySound = "diamond01.mp3";
// Both sound lists hold exactly two names because oneOf takes a reference to an array of two; a
// longer list would not compile until that signature and its random bound change as well.
constexpr const char* kGoldSounds[] = {"GetMoney01.wav", "GetMoney02.mp3"};
constexpr const char* kExpSounds[] = {"Get_Exp01.wav", "Get_Exp02.wav"};

// What a flying icon carries for its end step.
class FlyInPayload : public engine::Ref {
public:
    // The payload comes back autoreleased, so the caller has no reference to release after
    // attaching it to the icon.
    static FlyInPayload* create(int itemId, int count) {
        auto* payload = new FlyInPayload(itemId, count);
        payload->autorelease();
        return payload;
    }
    const int itemId;
    const int count;

private:
    FlyInPayload(int id, int n) : itemId(id), count(n) {}
};

// Gold, premium money and experience have no item row; their icons are pictures of their own.
bool isCurrency(int id) {
    return id == ItemConfig::kGold || id == ItemConfig::kMoney || id == ItemConfig::kExperience;
}

// The id alone names the picture: id 7 would give "var/item/7.png".
std::string currencyIcon(int id) {
    return std::string("var/item/").append(std::to_string(id)).append(".png");
}

// "+5" or "-5". Appended, not "+" + text: GCC 12 at -O3 reports a false overlap in literal + temporary.
std::string withSign(int count, char sign) {
    // The count is expected as a magnitude, since the sign is simply put in front: -5 with '+'
    // would read "+-5".
    return std::string(1, sign).append(std::to_string(count));
}

// A request as its animation starts: the info is back in the pool and its map point, cut to whole
// numbers, is on the screen.
struct Start {
    int itemId;
    int count;
    float delay;
    engine::Point screen;
};

// Copies every field before the info returns to the pool, where the next borrower may refill it,
// so a caller must not read the info after this call. The casts cut toward zero: 12.9 becomes 12
// and -3.7 becomes -3.
Start startOf(ShowGetItemInfo* info) {
    Start start{info->itemId, info->count, info->delay, {}};
    const engine::Point map(static_cast<float>(static_cast<int>(info->mapPoint.x)),
                            static_cast<float>(static_cast<int>(info->mapPoint.y)));
    ShowGetItemInfo::returnObject(info);
    // The conversion happens when the animation starts, not when the request was queued, so an
    // icon that waited its turn still leaves from its map point's present place on the screen.
    start.screen = GameMapUtil::mapPositionToScreenPosition(map);
    return start;
}

// The icon fitted to kIconSize with its count label at its right edge; null without the picture.
CustomerSprite* iconWithCount(const std::string& image, const std::string& text) {
    CustomerSprite* icon = CustomerSprite::create(image);
    if (!icon)
        return nullptr;
    engine::LabelTTF* label = engine::LabelTTF::create(text, FONT_NUM_USE, kCountFontSize);
    label->setColor(kCountColour);
    // Anchored at its lower left corner, the label begins where the picture ends. As a child of
    // the icon it moves, hides and disappears together with it.
    label->setAnchorPoint({0, 0});
    label->setPosition(icon->getContentSize().width, 0);
    icon->addChild(label);
    ViewCreateHelper::fitTo(icon, HomeLayer::kIconSize, HomeLayer::kIconSize);
    return icon;
}

// Hidden for the delay first when there is one.
engine::FiniteTimeAction* afterDelay(engine::Node* node, float delay, engine::FiniteTimeAction* then,
                                     engine::FiniteTimeAction* end) {
    // Without a delay the node stays visible and the movement starts at once.
    if (delay <= 0)
        return engine::Sequence::create({then, end});
    // The node is hidden here and shown again by delayFinish between the wait and the movement;
    // without that step it would fly unseen. A gain with a delay of 0.5 is hidden for half a
    // second, flies for one second and ends after 1.5.
    node->setVisible(false);
    return engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFuncN::create(&HomeLayer::delayFinish), then, end});
}

const char* oneOf(const char* const (&sounds)[2]) {
    return sounds[GameData::getInstance()->randomValue(0, 2)];
}

}  // namespace

// Only queues the request, with no delay of its own; playQueues later takes it out and hands it to
// showGetItemAni.
void HomeLayer::showGetItem(int itemId, int count, const engine::Point& from) {
    ShowGetItemInfo* info = ShowGetItemInfo::borrowObj();
    info->fill(itemId, count, from, 0);
    gainQueue_->addObject(info);
}

void HomeLayer::showItemDrop(int itemId, int count, const engine::Point& from) {
    ShowGetItemInfo* info = ShowGetItemInfo::borrowObj();
    info->fill(itemId, count, from, 0);
    spendQueue_->addObject(info);
}

// Bypasses the queue, so kFlyInInterval does not space these out: several calls in one frame with
// equal delays start together.
void HomeLayer::showGetItemWithDelay(int itemId, int count, const engine::Point& from, float delay) {
    ShowGetItemInfo* info = ShowGetItemInfo::borrowObj();
    info->fill(itemId, count, from, delay);
    showGetItemAni(info);
}

void HomeLayer::showItemDropWithDelay(int itemId, int count, const engine::Point& from, float delay) {
    ShowGetItemInfo* info = ShowGetItemInfo::borrowObj();
    info->fill(itemId, count, from, delay);
    showDropItemAni(info);
}

// Starts at most one spend and one gain per call. Each kind has its own queue and its own last
// time, passed by reference, so a long run of gains does not hold back a spend.
void HomeLayer::playQueues() {
    const double now = engine::Clock::monotonicSeconds();
    auto playFirst = [now](engine::Array* queue, double& last, auto play) {
        // The gap must be greater than the interval. Three gains queued together after a pause
        // start on this call, on the first call more than 0.2 seconds later, and again after
        // another such gap.
        if (queue->empty() || now - last <= kFlyInInterval)
            return;
        // Counts from the actual start rather than adding the interval, so a long frame is not
        // followed by a burst of overdue fly-ins.
        last = now;
        // Holds the entry across its removal, because the array's reference may be the last one.
        engine::RefPtr<engine::Ref> first(queue->objectAtIndex(0));
        queue->removeObjectAtIndex(0);
        if (auto* info = dynamic_cast<ShowGetItemInfo*>(first.get()))
            play(info);
    };
    playFirst(spendQueue_, lastSpendTime_, [this](ShowGetItemInfo* info) { showDropItemAni(info); });
    playFirst(gainQueue_, lastGainTime_, [this](ShowGetItemInfo* info) { showGetItemAni(info); });
}

// Drops the waiting requests without playing them. Each info goes back to the pool first, and the
// arrays are cleared only after the loop, so they do not change while being walked.
void HomeLayer::emptyQueues() {
    for (engine::Array* queue : {gainQueue_, spendQueue_}) {
        for (engine::Ref* object : *queue) {
            if (auto* info = dynamic_cast<ShowGetItemInfo*>(object))
                ShowGetItemInfo::returnObject(info);
        }
        queue->removeAllObjects();
    }
}

// Picks picture and target by a fixed order of lookups: currency, item row, building row. An id
// found in both tables is therefore treated as an item.
void HomeLayer::showGetItemAni(ShowGetItemInfo* info) {
    const Start start = startOf(info);
    std::string image;
    engine::Point target;
    if (isCurrency(start.itemId)) {
        image = currencyIcon(start.itemId);
        target = start.itemId == ItemConfig::kGold    ? targets_.gold
                 : start.itemId == ItemConfig::kMoney ? targets_.money
                                                      : targets_.experience;
    } else if (ItemConfig* row = GameConfig::getRow<ItemConfig>(start.itemId)) {
        image = row->getImage();
        target = row->putType == ItemConfig::kGranaryGoods     ? targets_.granary
                 : row->putType == ItemConfig::kWarehouseGoods ? targets_.warehouse
                                                               : targets_.other;
    } else if (GameConfig::getRow<BuildingConfig>(start.itemId)) {
        // The building flight takes the screen point already worked out; the request's count and
        // delay are not used for it.
        showGetBuildingAni(start.itemId, start.screen);
        return;
    } else {
        GameData::getInstance()->throwDataNoSync();
        return;
    }
    // With no top layer or no picture the method ends here, and the gain stays silent too, since
    // its sound belongs to the end step.
    CustomerSprite* icon = top_ ? iconWithCount(image, withSign(start.count, '+')) : nullptr;
    if (!icon)
        return;
    const engine::Point s = start.screen;
    icon->setPosition(s);
    // The end step receives nothing but the node, so the item id it needs for choosing the sound
    // travels on the icon.
    icon->setUserObject(FlyInPayload::create(start.itemId, start.count));
    top_->addChild(icon);
    // The end point comes first, then the two control points. From (100, 300) to (500, 700) they
    // are (250, 150) and (325, 775): the icon first dips away to the right, then swings up to the
    // counter.
    const engine::BezierConfig curve{
        target,
        {s.x + 150, s.y - 150},
        {s.x + (target.x + 50 - s.x) * 0.5f, s.y + (target.y + 150 - s.y) * 0.5f + 200}};
    icon->runAction(afterDelay(icon, start.delay, engine::BezierTo::create(kFlySeconds, curve),
                               engine::CallFuncN::create(&HomeLayer::showGetItemFinish)));
}

void HomeLayer::showGetBuildingAni(int buildingId, const engine::Point& screen) {
    BuildingConfig* row = GameConfig::getRow<BuildingConfig>(buildingId);
    CustomerSprite* icon = top_ && row ? CustomerSprite::create(row->getIcon()) : nullptr;
    if (!icon)
        return;
    // From (400, 300) to (100, 50) the control points are (400, 150) and (125, 50). This icon has
    // no count, payload or end sound and simply removes itself on arrival.
    const engine::Point s = screen, t = targets_.building;
    icon->setPosition(s);
    top_->addChild(icon);
    // The second control point is a screen point of its own, not one relative to the start.
    const engine::BezierConfig curve{
        t, {s.x, s.y - 150}, {(s.x - (t.x + 50)) * 0.5f, (s.y - (t.y + 150)) * 0.5f}};
    icon->runAction(engine::Sequence::create(
        {engine::BezierTo::create(kFlySeconds, curve), engine::RemoveSelf::create()}));
}

// Unlike a gain, a spend needs no target, and an id that is neither currency nor item, a
// building's included, ends quietly.
void HomeLayer::showDropItemAni(ShowGetItemInfo* info) {
    const Start start = startOf(info);
    std::string image;
    if (isCurrency(start.itemId)) {
        image = currencyIcon(start.itemId);
    } else if (ItemConfig* row = GameConfig::getRow<ItemConfig>(start.itemId)) {
        image = row->getImage();
    } else {
        return;
    }
    // The sound goes with the start of the drop, so it takes the same delay as the icon. It is
    // requested before the icon is made and plays even if the picture is missing.
    if (start.itemId == ItemConfig::kMoney) {
        AudioManager* audio = AudioManager::getInstance();
        if (start.delay > 0)
            audio->playSoundWithDelay(kSpendMoneySound, start.delay);
        else
            audio->addSoundToList(kSpendMoneySound);
    }
    CustomerSprite* icon = top_ ? iconWithCount(image, withSign(start.count, '-')) : nullptr;
    if (!icon)
        return;
    // Starts kDropDistance above the spending point, so the downward move of the same length ends
    // exactly on it.
    icon->setPosition(start.screen + engine::Point(0, kDropDistance));
    top_->addChild(icon, kDropZ);
    icon->runAction(afterDelay(icon, start.delay, engine::MoveBy::create(kDropSeconds, {0, -kDropDistance}),
                               engine::CallFuncN::create(&HomeLayer::showItemDropFinish)));
}

// Runs as the icon lands, which ties the sound to the arrival. A node without a payload is removed
// silently.
void HomeLayer::showGetItemFinish(engine::Node* node) {
    if (auto* payload = dynamic_cast<FlyInPayload*>(node->getUserObject())) {
        const char* sound = payload->itemId == ItemConfig::kGold         ? oneOf(kGoldSounds)
                            : payload->itemId == ItemConfig::kMoney      ? kMoneySound
                            : payload->itemId == ItemConfig::kExperience ? oneOf(kExpSounds)
                                                                         : kOtherItemSound;
        AudioManager::getInstance()->addSoundToList(sound);
    }
    // Removal comes last because it may free the node, and the payload with it.
    node->removeFromParent();
}

void HomeLayer::delayFinish(engine::Node* node) {
    node->setVisible(true);
}

void HomeLayer::showItemDropFinish(engine::Node* node) {
    node->removeFromParent();
}
