#include "app/MoxGoldManager.h"

#include <gtest/gtest.h>

#include "app/PresentationWiring.h"
#include "tests/app/ShellFixture.h"

namespace {

class MoxGoldManagerTest : public ShellFixture {};

// The player actions drop a purchase that can never be sent through the core's seam: the wiring
// answers it with the purchase manager, which empties the pending record.
TEST_F(MoxGoldManagerTest, ClearingEmptiesThePendingRecordThroughTheCoresSeam) {
    GameData::getInstance()->initGameInfo();
    const std::string record = "pending purchase";
    ASSERT_TRUE(velqourn_SaveFile(moneyInfoSaveFile, record.data(), record.size()));
    installPresentation();
    ASSERT_EQ(MoxGoldManagerSeam::get(), MoxGoldManager::getInstance());
    MoxGoldManagerSeam::get()->clearBuyIngotInfo();
    std::size_t length = 1;
    velquorn_ReadFile(moneyInfoSaveFile, length);
    EXPECT_EQ(length, 0u);
    MoxGoldManager::Destory();
}

}  // namespace
