// The language window in the whole game against the loopback servers: a choice stores the language
// and restarts on the next frame, the game logs in again and shows the chosen language's texts and
// pages; a tap beside the boxes does nothing; a stored simplified Chinese counts as English; and many
// switches leave the game as large as one does.
#include "onboarding/SelectLanguageView.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/HelloWorld.h"
#include "engine/core/UserDefault.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "tests/app/StartUpFixture.h"
#include "ui/GameView.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"

namespace {

class SelectLanguageViewTest : public StartUpFixture {
protected:
    void SetUp() override {
        StartUpFixture::SetUp();
        freshToTheChoice();
        newGuestIntoTheGame();
        skipTheTutorial();
    }
    // Opened as the settings list opens it: the next priority, above the open windows, animated.
    SelectLanguageView* open() {
        WindowManager* windows = WindowManager::getInstance();
        SelectLanguageView* view = SelectLanguageView::create(windows->getCurWindowPriority());
        windows->addWindow(view);
        view->showWindowAni();
        stepSeconds(1);
        return view;
    }
    static bool checked(SelectLanguageView* view, int index) { return view->getCheckedIndex() == index; }
    static int storedLanguage() {
        return engine::UserDefault::getInstance()->getIntegerForKey(SelectLanguageView::kLanguageKey, 0);
    }
    // Chooses the language by a tap on its box, and plays the game up to the farm again.
    void switchTo(int index) {
        SelectLanguageView* view = open();
        const long logIns = logInsSent();
        markRoot();
        tapNode(view->getCheckBox(index));
        EXPECT_EQ(storedLanguage(), index);
        EXPECT_TRUE(checked(view, index));
        // Not inside the touch: the game is the same until the next frame.
        EXPECT_TRUE(sameRoot());
        stepFrames(1);
        EXPECT_FALSE(sameRoot());
        ASSERT_TRUE(runUntilInGamePastTheTutorial());
        EXPECT_EQ(logInsSent(), logIns + 1);
        EXPECT_EQ(GameData::getInstance()->getLanguageIndex(), index);
    }
    // The root layer is marked, so that a new one (perhaps at the same address) is told apart.
    static constexpr int kMark = 4242;
    static void markRoot() { GameView::getInstance()->getRootLayer()->setTag(kMark); }
    static bool sameRoot() {
        return GameView::exists() && GameView::getInstance()->getRootLayer() &&
               GameView::getInstance()->getRootLayer()->getTag() == kMark;
    }
    long logInsSent() const {
        long n = 0;
        for (const std::string& text : commands())
            n += text.rfind("1001|", 0) == 0;
        return n;
    }
    static int nodeCount(const engine::Node* node) {
        int n = 1;
        for (const engine::Node* child : node->getChildren())
            n += nodeCount(child);
        return n;
    }
};

TEST_F(SelectLanguageViewTest, AChoiceRestartsInTheChosenLanguageAndBack) {
    SelectLanguageView* view = open();
    EXPECT_TRUE(checked(view, 0));
    EXPECT_FALSE(checked(view, 1));
    WindowManager::getInstance()->removeAllWindow();

    switchTo(1);
    EXPECT_EQ(getLocalizedString("language", "language"), "語言");
    EXPECT_NE(GameData::getInstance()->termsUrl.find("zh-Hant/"), std::string::npos);
    EXPECT_TRUE(checked(open(), 1));
    WindowManager::getInstance()->removeAllWindow();

    switchTo(0);
    EXPECT_EQ(getLocalizedString("language", "language"), "Language");
    EXPECT_NE(GameData::getInstance()->termsUrl.find("en/"), std::string::npos);
}

TEST_F(SelectLanguageViewTest, ATapBesideTheBoxesDoesNothing) {
    SelectLanguageView* view = open();
    markRoot();
    const engine::Node* box = view->getCheckBox(1);
    tap(box->convertToWorldSpace({box->getContentSize().width + 40, box->getContentSize().height / 2}));
    stepFrames(3);
    EXPECT_TRUE(sameRoot());
    EXPECT_EQ(storedLanguage(), 0);
    EXPECT_TRUE(checked(view, 0));
}

TEST_F(SelectLanguageViewTest, AStoredSimplifiedChineseCountsAsEnglish) {
    engine::UserDefault::getInstance()->setIntegerForKey(SelectLanguageView::kLanguageKey, 2);
    engine::UserDefault::getInstance()->flush();
    GameData::restartGame();
    ASSERT_TRUE(runUntilInGamePastTheTutorial());
    EXPECT_EQ(GameData::getInstance()->getLanguageIndex(), 0);
    EXPECT_TRUE(checked(open(), 0));
}

TEST_F(SelectLanguageViewTest, TwentySwitchesLeaveTheGameAsLargeAsOne) {
    switchTo(1);
    const int after = nodeCount(engine::Director::getInstance()->getRunningScene());
    for (int i = 1; i < 20; ++i) {
        SCOPED_TRACE(i);
        switchTo(i % 2 == 0 ? 1 : 0);
        EXPECT_EQ(nodeCount(engine::Director::getInstance()->getRunningScene()), after);
    }
}

}  // namespace
