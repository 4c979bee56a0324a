// The farm name and head picture window on the rich farm against the loopback game server and its
// account engine: renaming (accepted, refused by the server, refused at input), the tutorial's
// sub-stage, buying, choosing and resetting pictures, the strip's edges, and the window closing
// itself from inside its own handlers.
#include "onboarding/ChangeFarmNameView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/EditBox.h"
#include "model/PlayerManager.h"
#include "model/SystemConfig.h"
#include "onboarding/ChangeImageCell.h"
#include "platform/I18nLocal.h"
#include "state/DataManager.h"
#include "state/GameData.h"
#include "tests/onboarding/SettingsFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/MenuItemSingleImage.h"
#include "views/economy/BuyGoldOrMoneyWindow.h"

namespace {

using settings_test::SettingsFixture;

constexpr int kRename = DataManager::kRenameOperation;

class ChangeFarmNameViewTest : public SettingsFixture {
protected:
    ChangeFarmNameView* open() { return openWindow<ChangeFarmNameView>(); }
    ChangeFarmNameView* window() const { return shown<ChangeFarmNameView>(); }
    // Types the name into the box as a player does: a tap on it, then the keys.
    void type(const std::string& name) {
        tapOn(window()->getNameBox());
        window()->getNameBox()->insertText(name);
        stepFrames(1);
    }
    void tapButton(int tag) { tapOn(button(window()->getContent(), tag, ChangeFarmNameView::kMenuTag)); }
    ChangeImageCell* cell(int picture) const {
        return dynamic_cast<ChangeImageCell*>(
            window()->getTable()->cellAtIndex(static_cast<unsigned>(picture - 1)));
    }
    void tapBuy(int picture) { tapOn(cell(picture)->getBuyButton()); }
    void tapPicture(int picture) { tapOn(cell(picture)->getPicture()); }
    bool tipped(const char* key, const char* fallback) const {
        const std::string text = getLocalizedString(key, fallback);
        for (const std::string& tip : tips_->tips) {
            if (tip == text)
                return true;
        }
        return false;
    }
};

TEST_F(ChangeFarmNameViewTest, AnAcceptedNameIsSentAtOnceAndCountsForTheTutorialWhenTheReplyComes) {
    const int renames = host_->getPlayerOptTimes(kRename, 0);
    open();
    EXPECT_FALSE(window()->getOkButton()->isEnabled());
    EXPECT_EQ(window()->getNameBox()->getPlaceHolder(), "Golden Acres");
    type("Maple");
    ASSERT_TRUE(window()->getOkButton()->isEnabled());
    tapButton(ChangeFarmNameView::kOkTag);
    EXPECT_EQ(window(), nullptr);
    // Sent at once, not with the next batch; counted only once the server accepted it.
    EXPECT_EQ(host_->getPlayerOptTimes(kRename, 0), renames);
    EXPECT_EQ(sent("60014"), std::vector<std::string>{"60014|Maple"});
    EXPECT_EQ(host_->showName, "Maple");
    EXPECT_TRUE(tipped("changeNameSucc", "change name succ"));
    EXPECT_EQ(host_->getPlayerOptTimes(kRename, 0), renames + 1);
    mox::Player* server = stored();
    EXPECT_EQ(server->showName, "Maple");
    EXPECT_EQ(server->getPlayerOptTimes(kRename, 0), renames + 1);
}

TEST_F(ChangeFarmNameViewTest, ANameTheServerRefusesOrThatHoldsASeparatorCountsNothing) {
    const int renames = host_->getPlayerOptTimes(kRename, 0);
    // The server's refusal list (a name longer than the box takes, so sent by the action the window
    // calls): the window has closed, the tip tells, the name stays.
    open();
    type("SystemNPC");
    EXPECT_EQ(window()->getNameBox()->getText(), "SystemNP");  // at most 8 characters
    manager()->removeAllWindow();
    ASSERT_EQ(PlayerManager::getInstance()->changeCityNameAction("SystemNPC"), PlayerManager::kDone);
    EXPECT_EQ(sent("60014"), std::vector<std::string>{"60014|SystemNPC"});
    EXPECT_TRUE(tipped("invalidname", "invalid name"));
    EXPECT_EQ(host_->showName, "Golden Acres");
    EXPECT_EQ(stored()->showName, "Golden Acres");

    // Refused at input: never sent, and the window stays open.
    for (const char* name : {"a,b", "a|b"}) {
        tips_->tips.clear();
        open();
        type(name);
        tapButton(ChangeFarmNameView::kOkTag);
        EXPECT_NE(window(), nullptr) << name;
        EXPECT_TRUE(tipped("inputHasSeparator", "不能输入“,”或“|”")) << name;
        manager()->removeAllWindow();
    }
    EXPECT_EQ(sent("60014").size(), 1u);
    EXPECT_EQ(host_->getPlayerOptTimes(kRename, 0), renames);
    EXPECT_EQ(stored()->getPlayerOptTimes(kRename, 0), renames);
}

TEST_F(ChangeFarmNameViewTest, TheLimitCountsCharactersNotBytes) {
    open();
    type("農場農場農場農場農場");
    EXPECT_EQ(window()->getNameBox()->getText(), "農場農場農場農場");
}

TEST_F(ChangeFarmNameViewTest, DuringTheTutorialCloseIsInertAndOkClosesAndAdvances) {
    tutorial_->subStage = ChangeFarmNameView::kTutorialSubStage;
    open();
    tapButton(ChangeFarmNameView::kCloseTag);
    ASSERT_NE(window(), nullptr);
    EXPECT_TRUE(tutorial_->calls.empty());
    type("Maple");
    tapButton(ChangeFarmNameView::kOkTag);
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(tutorial_->calls, std::vector<std::string>{"next"});

    // Outside the tutorial close closes and advances nothing.
    tutorial_->subStage = 0;
    tutorial_->calls.clear();
    open();
    tapButton(ChangeFarmNameView::kCloseTag);
    EXPECT_EQ(window(), nullptr);
    EXPECT_TRUE(tutorial_->calls.empty());
}

// The rich farm owns pictures 1 and 2 and wears 2; with bit 7 of its options clear a buy button asks
// for a second tap.
TEST_F(ChangeFarmNameViewTest, APictureIsBoughtWithTheSecondTapAndWornAtOnce) {
    host_->notifyOption = 0;
    const int money = host_->money;
    open();
    EXPECT_EQ(window()->getShownImage(), 2);
    EXPECT_FALSE(cell(1)->getBuyButton()->isVisible());
    EXPECT_FALSE(cell(2)->getBuyButton()->isVisible());
    ASSERT_TRUE(cell(3)->getBuyButton()->isVisible());
    EXPECT_TRUE(cell(3)->getBuyButton()->needSecondConfirm());

    tapBuy(3);
    EXPECT_TRUE(tipped("buyFirst", "请先购买"));
    EXPECT_TRUE(cell(3)->getBuyButton()->isInsecondConfirm());
    EXPECT_EQ(host_->money, money);
    stepSeconds(2);
    tapBuy(3);
    EXPECT_EQ(host_->money, money - GameData::getSystemConfig()->buyHeadMoney);
    EXPECT_TRUE(host_->isImageBuy(3));
    EXPECT_EQ(host_->imageId, 3);
    EXPECT_FALSE(cell(3)->getBuyButton()->isVisible());
    // The shown picture becomes the bought one with the same tap.
    EXPECT_EQ(window()->getShownImage(), 3);
    EXPECT_EQ(sent("6001"), std::vector<std::string>{"60015|3"});
    mox::Player* server = stored();
    EXPECT_TRUE(server->isImageBuy(3));
    EXPECT_EQ(server->imageId, 3);
    EXPECT_EQ(server->money, host_->money);
}

TEST_F(ChangeFarmNameViewTest, WithTapTwiceOffOneTapBuys) {
    ASSERT_FALSE(host_->needSecondConfirm());  // the rich farm's 128
    open();
    EXPECT_FALSE(cell(3)->getBuyButton()->needSecondConfirm());
    tapBuy(3);
    EXPECT_TRUE(host_->isImageBuy(3));
    EXPECT_EQ(sent("6001"), std::vector<std::string>{"60015|3"});
}

TEST_F(ChangeFarmNameViewTest, ACancelledTouchOnABuyButtonBuysNothing) {
    const int money = host_->money;
    open();
    const engine::Point at = middleOf(cell(3)->getBuyButton());
    touchBegan(at);
    touchCancelled(at);
    stepFrames(1);
    EXPECT_EQ(host_->money, money);
    EXPECT_FALSE(host_->isImageBuy(3));
    EXPECT_TRUE(sent("6001").empty());
}

TEST_F(ChangeFarmNameViewTest, TooLittleMoneyOpensTheCurrencyWindowAndClosesThisOneInsideItsHandler) {
    host_->money = 3;
    open();
    tapBuy(3);  // the window goes while its cell's touch is handled
    EXPECT_EQ(window(), nullptr);
    ASSERT_NE(shown<BuyGoldOrMoneyWindow>(), nullptr);
    EXPECT_EQ(shown<BuyGoldOrMoneyWindow>()->getType(), BuyGoldOrMoneyWindow::kMoneyType);
    EXPECT_FALSE(host_->isImageBuy(3));
    EXPECT_TRUE(sent("6001").empty());
}

TEST_F(ChangeFarmNameViewTest, ThePictureChosenIsCommittedWhenTheWindowClosesAndResetAtOnce) {
    struct Case {
        const char* what;
        int tapped;  // 0: reset
        std::vector<std::string> sent;
        int worn;
    };
    const Case cases[] = {
        {"an owned picture", 1, {"60016|1"}, 1},
        {"the worn picture", 2, {}, 2},
        {"a picture not owned", 3, {}, 2},
        {"reset", 0, {"60016|0"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(loopback_->channel.loadPlayerRecord(testsupport::servedFolder() + "players/rich.amf"));
        host_->imageId = 2;
        const std::size_t before = sent("6001").size();
        open();
        if (c.tapped > 0) {
            tapPicture(c.tapped);
        } else {
            tapButton(ChangeFarmNameView::kResetTag);
            EXPECT_FALSE(window()->getHeadSprite()->isVisible());
        }
        tapButton(ChangeFarmNameView::kCloseTag);
        EXPECT_EQ(window(), nullptr);
        std::vector<std::string> texts = sent("6001");
        texts.erase(texts.begin(), texts.begin() + static_cast<long>(before));
        EXPECT_EQ(texts, c.sent);
        EXPECT_EQ(host_->imageId, c.worn);
        EXPECT_EQ(stored()->imageId, c.worn);
    }
}

TEST_F(ChangeFarmNameViewTest, TheStripFollowsTheConfiguredCount) {
    SystemConfig* system = GameData::getSystemConfig();
    // None to buy: an empty strip, and renaming still works.
    system->canbuyHeadCount = 0;
    open();
    EXPECT_EQ(window()->getTable()->liveCellCount(), 0u);
    type("Maple");
    tapButton(ChangeFarmNameView::kOkTag);
    EXPECT_EQ(sent("60014"), std::vector<std::string>{"60014|Maple"});

    // Eleven: the eleventh picture has no file, so its cell shows no picture but can be bought.
    system->canbuyHeadCount = 11;
    open();
    window()->getTable()->setContentOffset(
        {-(11 * ChangeImageCell::kSize.width - ChangeFarmNameView::kTableSize.width), 0});
    stepFrames(1);
    ChangeImageCell* last = cell(11);
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->getPicture()->isVisible());
    EXPECT_TRUE(last->getBuyButton()->isVisible());
    system->canbuyHeadCount = 10;
}

}  // namespace
