// The social connection window: each kind's button starts its sign-in and closes the window, close
// only closes, and a wide title is fitted.
#include "onboarding/ThirdPartConnectView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "platform/ThirdPartyManager.h"
#include "tests/onboarding/SettingsFixture.h"

namespace {

using settings_test::SettingsFixture;

// Checks the window by what leaves it: the sign-in requests in the recording Java helper's log,
// and whether the window is still shown after a tap. The title fitting is tested on a bare node,
// without opening a window.
class ThirdPartConnectViewTest : public SettingsFixture {
protected:
    std::vector<std::string> signIns() const {
        std::vector<std::string> kinds;
        for (const auto& call : java_.callsOf("thirdpartOpt")) {
            // Calls to the same Java method with another code are not sign-ins and are left out.
            if (call.code == ThirdPartyManager::kThirdPartAccess)
                kinds.push_back(call.text);
        }
        return kinds;
    }
};

TEST_F(ThirdPartConnectViewTest, TheWindowManagerOpensItAndAKindsButtonStartsItsSignInAndCloses) {
    struct Case {
        int tag;
        std::vector<std::string> signIns;
    };
    for (const Case& c :
         {Case{ThirdPartConnectView::kFacebookTag, {"1"}}, Case{ThirdPartConnectView::kGooglePlusTag, {"2"}},
          Case{ThirdPartConnectView::kCloseTag, {}}}) {
        // Without this the Google pass would still see the Facebook pass's "1" and get "1", "2" in
        // place of "2".
        java_.clear();
        manager()->showThirdPartConnectDialog();
        stepSeconds(1);  // the open animation
        ThirdPartConnectView* window = shown<ThirdPartConnectView>();
        ASSERT_NE(window, nullptr);
        tapOn(button(window->getContent(), c.tag));
        EXPECT_EQ(shown<ThirdPartConnectView>(), nullptr) << c.tag;
        EXPECT_EQ(signIns(), c.signIns) << c.tag;
    }
}

TEST_F(ThirdPartConnectViewTest, ATitleOfTheFullWidthOrWiderIsFittedAndRaised) {
    struct Case {
        float width;
        float scale;
        float raise;
    };
    // The limit is inclusive: 269 leaves the title alone, 270 already raises it though its scale
    // stays 270 / 270 = 1, and 540 gives 270 / 540 = 0.5.
    for (const Case& c : {Case{269, 1, 0}, Case{270, 1, ThirdPartConnectView::kTitleRaise},
                          Case{540, 0.5f, ThirdPartConnectView::kTitleRaise}}) {
        engine::RefPtr<engine::Node> title(engine::Node::create());
        title->setContentSize({c.width, 20});
        title->setPosition(20, 260);
        ThirdPartConnectView::fitTitle(title.get());
        EXPECT_FLOAT_EQ(title->getScale(), c.scale) << c.width;
        EXPECT_FLOAT_EQ(title->getPositionY(), 260 + c.raise) << c.width;
    }
}

}  // namespace
