/*
 * Keeps the timers of two boxes and opens them for free or for money. Each box has a time when its
 * next free opening is due and a time when it was last opened or dismissed. canOpenFree reads the
 * first, canShoBox reads both, and cancelOpen writes the second. openBox settles the payment or
 * the free opening, updates the record, then grants the drop and shows the result window.
 */
#include "model/MysteryBox.h"

#include <cstdlib>

#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/Integer.h"
#include "engine/core/Log.h"
#include "model/DropConfig.h"
#include "model/ItemConfig.h"
#include "model/ModelKeyTable.h"
#include "model/MysteryBoxConfig.h"
#include "model/Player.h"
#include "state/GameData.h"
#include "state/ScreenSeams.h"

namespace {

constexpr int kDay = 86400;
// Box 2 counts two per opening.
constexpr int kVisitBoxStep = 2;

int nowSecond() {
    return static_cast<int>(GameData::getInstance()->secondNow());
}

MysteryBoxConfig* settings() {
    return GameConfig::getRow<MysteryBoxConfig>(MysteryBoxConfig::kRowId);
}

}  // namespace

MysteryBox::~MysteryBox() = default;

const ModelKeyTable<MysteryBox>& MysteryBox::keys() {
    using K = ModelKeyTable<MysteryBox>;
    static const K keys = {
        K::integer<&MysteryBox::nextOpenBoxTime1>("nextOpenBoxTime1"),
        K::integer<&MysteryBox::nextOpenBoxTime2>("nextOpenBoxTime2"),
        K::integer<&MysteryBox::lastOpenBoxTime1>("lastOpenBoxTime1"),
        K::integer<&MysteryBox::lastOpenBoxTime2>("lastOpenBoxTime2"),
        K::integer<&MysteryBox::openTime1>("openTime1"),
        K::integer<&MysteryBox::openTime2>("openTime2"),
    };
    return keys;
}

mox::MoxASObject* MysteryBox::toAmf() const {
    return keys().encode(*this);
}

MysteryBox* MysteryBox::generateByAmf(mox::MoxASObject* node) {
    return keys().create(node);
}

bool MysteryBox::canOpenFree(int box) const {
    // A box is due from the stored second itself, and a new record holds 0, so both boxes start
    // out due.
    double now = GameData::getInstance()->secondNow();
    if (box == kOwnFarmBox)
        return now >= nextOpenBoxTime1;
    if (box == kVisitBox)
        return now >= nextOpenBoxTime2;
    return false;
}

bool MysteryBox::canShoBox(int box) const {
    double now = GameData::getInstance()->secondNow();
    MysteryBoxConfig* row = settings();
    int cool = row != nullptr ? row->coolTime : 0;
    // Either condition is enough. Last opened at 1000 with a coolTime of 600, the box shows again
    // from 1600 even if its free opening is still hours away. The cast makes the sum a double,
    // which keeps it from overflowing int.
    if (box == kOwnFarmBox)
        return now >= nextOpenBoxTime1 || now >= static_cast<double>(lastOpenBoxTime1) + cool;
    if (box == kVisitBox)
        return now >= nextOpenBoxTime2 || now >= static_cast<double>(lastOpenBoxTime2) + cool;
    return false;
}

int MysteryBox::cancelOpen(int box) {
    // The free opening time is left alone, so dismissing a box does not use up its free opening.
    if (box == kOwnFarmBox)
        lastOpenBoxTime1 = nowSecond();
    else if (box == kVisitBox)
        lastOpenBoxTime2 = nowSecond();
    return 1;
}

int MysteryBox::openBox(bool paid, int box, const engine::Point& at) {
    GameData* data = GameData::getInstance();
    mox::Player* host = data->getPlayer();
    MysteryBoxConfig* row = settings();
    // Result 2 also covers a missing host, missing settings and an unknown box number.
    if (host == nullptr || row == nullptr || (box != kOwnFarmBox && box != kVisitBox))
        return 2;
    double now = data->secondNow();
    int second = static_cast<int>(now);
    bool own = box == kOwnFarmBox;
    if (paid) {
        if (now <= static_cast<double>(own ? lastOpenBoxTime1 : lastOpenBoxTime2) + row->coolTime)
            data->throwDataNoSync();
        // The balance is checked before any timer or counter changes, so a result of 3 leaves the
        // record as it was.
        if (host->getItems(ItemConfig::kMoney) < row->needMoney) {
            WindowManagerSeam::get()->showBuyMoneyWindows();
            return 3;
        }
        host->useItems(ItemConfig::kMoney, row->needMoney, at);
    } else {
        // A free opening moves the next free time to one day after this opening, not after the old
        // due time. A paid opening leaves that time alone.
        if (now < (own ? nextOpenBoxTime1 : nextOpenBoxTime2)) {
            data->throwDataNoSync();
            return 2;
        }
        (own ? nextOpenBoxTime1 : nextOpenBoxTime2) = second + kDay;
    }
    if (own) {
        lastOpenBoxTime1 = second;
        openTime1 += 1;
    } else {
        lastOpenBoxTime2 = second;
        openTime2 += kVisitBoxStep;
    }

    std::string image;
    int pieces = 0;
    DropConfig* drop = row->dropConfigByPlayer();
    if (drop == nullptr)
        engine::log("MysteryBoxConfig has no drop table");
    // Without a drop table an empty dictionary takes its place, so the loop grants nothing and the
    // window gets an empty image and 0 pieces.
    engine::RefPtr<engine::Dictionary> got =
        drop != nullptr ? drop->dropItem() : engine::Dictionary::create();
    for (const auto& [idText, value] : *got) {
        int id = std::atoi(idText.c_str());
        // Overwritten on each pass: every entry is granted, but the window shows the image and
        // pieces of the last one visited.
        pieces = static_cast<engine::Integer*>(value)->getValue();
        host->addItems(id, pieces, at);
        GameConfig* itemRow = DropConfig::itemOrBuildingRow(id);
        image = itemRow != nullptr ? itemRow->getImage() : std::string();
    }
    WindowManagerSeam::get()->showGetItemWindow(image, pieces);
    return 1;
}
