#include "state/MoxGoldManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/String.h"
#include "engine/core/Log.h"
#include "javaside/NativeCallbacks.h"
#include "platform/AudioManager.h"
#include "platform/GameSettings.h"
#include "platform/HelperFunctions.h"
#include "tests/state/PurchaseFixture.h"

namespace {

using Outcome = javaside::LoopbackStore::Outcome;
using Fault = devserver::StorePurchases::Fault;

constexpr const char* kBought = "购买成功！";
constexpr const char* kFailed = "购买失败！";
constexpr const char* kSeparator = "topjbpdhwvrgeunv";

class MoxGoldManagerTest : public PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        connect();
        ASSERT_TRUE(logIn());
        ASSERT_EQ(hostMoney(), kStartMoney);
    }

    // Buys the pack with the store's outcome; the store's result comes in the next frame.
    void buy(Outcome outcome) {
        store().scriptOutcomes({outcome});
        MoxGoldManager::getInstance()->buyGold(kPack);
    }
    std::vector<std::string> tipsNow() const { return tips_->tips; }
    // The next run of the game on the same save folder, logged in and entered.
    void runAgain() {
        GameData::purgeGameState();
        GameData::getInstance()->initGameInfo();
        GameData::getInstance()->initialize();
        connect();
        ASSERT_TRUE(logIn());
        enterGame();
    }
};

// The pending record is on disk when the report is handed to the channel, at once and with the
// waiting overlay; the report carries the four fields joined by the separator.
TEST_F(MoxGoldManagerTest, PaidPurchaseIsRecordedBeforeItsReportLeavesAtOnce) {
    channel_->holdReplies(true);
    std::vector<std::size_t> recordsWhenWaiting;
    bool sentWhenWaiting = false;
    engine::NotificationCenter::getInstance()->addObserver(
        this,
        [&](engine::Ref*) {
            recordsWhenWaiting.push_back(records().size());
            sentWhenWaiting = queue()->isAwaitingReply() && queue()->getQueue().empty();
        },
        "NOTIFIC_WAITING", nullptr);
    buy(Outcome::Success);
    ASSERT_TRUE(waitFor([&] { return reports().size() == 1; }));
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    EXPECT_EQ(recordsWhenWaiting, std::vector<std::size_t>{1});
    EXPECT_TRUE(sentWhenWaiting);
    const auto& sounds = AudioManager::getInstance()->soundQueue();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Puchase_Success.mp3"), sounds.end());

    std::vector<std::string> fields = velquorn_split(reports()[0], kSeparator);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[0], kPack);
    EXPECT_NE(fields[1].find('.'), std::string::npos);  // the server time as "%lf"
    EXPECT_EQ(fields[1].size() - fields[1].find('.'), 7u);
    EXPECT_EQ(javaside::LoopbackStore::orderIdOf(fields[2]).rfind("LOOPBACK.", 0), 0u);
    EXPECT_FALSE(fields[3].empty());
    // The record holds the same purchase, named from its order id.
    EXPECT_EQ(records(), std::vector<std::string>{MoxGoldManager::recordName(fields[2])});
    std::size_t length = 0;
    auto bytes = velquorn_ReadFile(records()[0], length);
    auto record = MoxGoldManager::decodeRecord(bytes.get(), length);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (MoxGoldManager::PendingPurchase{fields[0], fields[1], fields[2], fields[3]}));
    channel_->releaseReplies();
    EXPECT_TRUE(waitForSettled(1));
}

TEST_F(MoxGoldManagerTest, AcknowledgedPurchaseIsCreditedOnceAndItsRecordGoes) {
    PostCounter posts({"NOTIFIC_CANCEL_WAITING"});
    buy(Outcome::Success);
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(tipsNow(), std::vector<std::string>{kBought});
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);  // the reply's player record
    EXPECT_EQ(channel_->playerMoney(), kStartMoney + kPackMoney);
    EXPECT_TRUE(store().owed().empty());
    // The player has no bound social account: reminded after the reply, and the overlay closes.
    ASSERT_EQ(dialogs_->messages.size(), 1u);
    EXPECT_NE(dialogs_->messages[0].find("FB"), std::string::npos);
    EXPECT_EQ(posts.count("NOTIFIC_CANCEL_WAITING"), 1);
}

// The report is the store's texts joined as they came (conversions stay text); neither the purchase
// data nor its signature reaches the log, whatever becomes of the purchase.
TEST_F(MoxGoldManagerTest, PurchaseTextsAreJoinedAsTheyCameAndNeverLogged) {
    engine::LogCapture log;
    const std::string data = R"({"orderId":"GPA.%n%s%d","productId":"farm.gems.100"})";
    const std::string signature = "c2lnbmF0dXJl%s%n==";
    Java_com_velquorn_VelquornJniHelper_nativeCallBuyGold(1, kPack, data.c_str(), signature.c_str());
    ASSERT_TRUE(waitFor([&] { return reports().size() == 1 && !queue()->isAwaitingReply(); }));
    std::vector<std::string> fields = velquorn_split(reports()[0], kSeparator);
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2], data);
    EXPECT_EQ(fields[3], signature);
    EXPECT_EQ(tipsNow(), std::vector<std::string>{kFailed});  // not the store's signature

    buy(Outcome::Success);
    ASSERT_TRUE(waitForSettled(1));
    std::vector<std::string> paid = velquorn_split(reports()[1], kSeparator);
    for (const std::string& line : log.lines()) {
        for (const std::string& secret : {data, signature, paid[2], paid[3]})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
    }
}

TEST_F(MoxGoldManagerTest, RefusedPurchaseShowsTheFailureAndItsRecordGoes) {
    channel_->purchases().scriptFaults({Fault::Refuse});
    buy(Outcome::Success);
    ASSERT_TRUE(waitFor([&] { return reports().size() == 1 && !queue()->isAwaitingReply(); }));
    EXPECT_EQ(tipsNow(), std::vector<std::string>{kFailed});
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(channel_->purchases().creditedOrders().empty());
    EXPECT_EQ(hostMoney(), kStartMoney);
}

// No reply: the record stays and the next game entry reports it again, which the server credits.
TEST_F(MoxGoldManagerTest, WithheldReplyKeepsTheRecordUntilTheNextEntryReportsIt) {
    channel_->purchases().scriptFaults({Fault::Withhold});
    buy(Outcome::Success);
    ASSERT_TRUE(waitFor([&] { return channel_->purchases().reportCount() == 1; }));
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(tipsNow().empty());

    runAgain();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(reports()[1], reports()[0]);
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);
}

// The report sent again at the game entry loses its reply too: the record stays for the run after,
// which reports it once more and is credited.
TEST_F(MoxGoldManagerTest, AReportAtTheEntryWhoseReplyIsLostKeepsTheRecordForTheNextRun) {
    channel_->purchases().scriptFaults({Fault::Withhold, Fault::Withhold});
    buy(Outcome::Success);
    ASSERT_TRUE(waitFor([&] { return channel_->purchases().reportCount() == 1; }));
    runAgain();
    ASSERT_TRUE(waitFor([&] { return channel_->purchases().reportCount() == 2; }));
    EXPECT_EQ(records().size(), 1u);
    EXPECT_EQ(hostMoney(), kStartMoney);

    runAgain();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(reports().size(), 3u);
    EXPECT_EQ(reports()[2], reports()[0]);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);
}

// The store's failure shows the dialog and reports the failure (2008 "11,0"); a cancel only the
// dialog. Neither writes a record or sends a report.
TEST_F(MoxGoldManagerTest, FailedAndCancelledPurchasesOnlyTellThePlayer) {
    buy(Outcome::Fail);
    ASSERT_TRUE(waitFor([&] { return dialogs_->messages.size() == 1; }));
    EXPECT_EQ(dialogs_->messages[0], kFailed);
    EXPECT_EQ(queue()->getQueue(), std::vector<std::string>{"2008|11,0"});
    buy(Outcome::Cancel);
    ASSERT_TRUE(waitFor([&] { return dialogs_->messages.size() == 2; }));
    EXPECT_EQ(dialogs_->messages[1], kFailed);
    EXPECT_EQ(queue()->getQueue(), std::vector<std::string>{"2008|11,0"});
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(store().owed().empty());
}

// Two purchases in a row keep a record each. The first report's reply is an error, which keeps its
// record; the second's reply removes only the second's record.
TEST_F(MoxGoldManagerTest, TwoPurchasesInARowKeepARecordEachUntilTheirOwnReply) {
    channel_->setReplyScript([this](const devserver::GameChannel::Batch& batch) -> mox::MoxASObject* {
        if (batch.commands.size() != 1 || batch.commands[0].type != 2002 || reports().size() != 1)
            return nullptr;
        return devserver::GameChannel::envelope(2002, devserver::GameChannel::errorObject(5, "busy"),
                                                batch.sequence, 0);
    });
    store().scriptOutcomes({Outcome::Success, Outcome::Success});
    MoxGoldManager::getInstance()->buyGold(kPack);
    MoxGoldManager::getInstance()->buyGold(kPack);
    ASSERT_TRUE(waitFor([&] { return records().size() == 2 && reports().size() == 1; }));
    const std::string firstRecord = MoxGoldManager::recordName(velquorn_split(reports()[0], kSeparator)[2]);
    ASSERT_TRUE(waitFor([&] { return dialogs_->outOfStep == 1 && !queue()->isAwaitingReply(); }));
    stepSeconds(DataManager::kDefaultCommitTime + 1);  // the second report waited behind the first
    ASSERT_TRUE(waitFor([&] { return reports().size() == 2 && !queue()->isAwaitingReply(); }));
    EXPECT_EQ(records(), std::vector<std::string>{firstRecord});
    EXPECT_EQ(channel_->purchases().creditedOrders().size(), 1u);
    EXPECT_EQ(tipsNow(), std::vector<std::string>{kBought});
}

// Both reports in one batch: each sub-reply is paired with its report in send order, so an error
// for the first keeps the first's record and the second's answer removes the second's.
TEST_F(MoxGoldManagerTest, ReportsOfOneBatchArePairedWithTheirSubRepliesInOrder) {
    channel_->setReplyScript([](const devserver::GameChannel::Batch& batch) -> mox::MoxASObject* {
        if (batch.commands.size() != 2)
            return nullptr;
        mox::MoxASObject* list = mox::MoxASObject::objectArrayWithCapacity(2);
        mox::MoxASObject* error = devserver::GameChannel::errorObject(5, "busy");
        devserver::GameChannel::add(error, "c", mox::MoxASObject::objectWithInt(2002));
        list->getChildren()->addObject(error);
        mox::MoxASObject* refused = devserver::GameChannel::object(2);
        devserver::GameChannel::add(refused, "c", mox::MoxASObject::objectWithInt(2002));
        devserver::GameChannel::add(refused, "succ", mox::MoxASObject::objectWithInt(0));
        list->getChildren()->addObject(refused);
        mox::MoxASObject* payload = devserver::GameChannel::object(1);
        devserver::GameChannel::add(payload, "seqCommand", list);
        return devserver::GameChannel::envelope(1, payload, batch.sequence, 0);
    });
    PlayerManager::getInstance()->getRewardListAction();
    queue()->commitToServer();  // a batch in flight: both reports wait and leave together
    store().scriptOutcomes({Outcome::Success, Outcome::Success});
    MoxGoldManager::getInstance()->buyGold(kPack);
    MoxGoldManager::getInstance()->buyGold(kPack);
    ASSERT_TRUE(waitFor([&] { return queue()->getQueue().size() == 2 && !queue()->isAwaitingReply(); }));
    std::string first = velquorn_split(queue()->getQueue()[0], kSeparator)[2];
    queue()->commitToServer();
    ASSERT_TRUE(waitFor([&] { return reports().size() == 2 && !queue()->isAwaitingReply(); }));
    EXPECT_EQ(records(), std::vector<std::string>{MoxGoldManager::recordName(first)});
    EXPECT_EQ(tipsNow(), std::vector<std::string>{kFailed});
}

// The single record file of older versions is reported like the others; one without a product id,
// or damaged, is emptied; a damaged record of its own is dropped.
TEST_F(MoxGoldManagerTest, OldRecordIsReportedAndUnusableRecordsAreDropped) {
    javaside::LoopbackStore::Purchase paid = javaside::LoopbackStore::makePurchase(kPack);
    std::string old =
        MoxGoldManager::encodeRecord({kPack, "1700000000.000000", paid.purchaseData, paid.signature});
    ASSERT_TRUE(velqourn_SaveFile(moneyInfoSaveFile, old.data(), old.size()));
    ASSERT_TRUE(velqourn_SaveFile("purchase-0000.bin", "not a record", 12));
    enterGame();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(reports().size(), 1u);
    EXPECT_EQ(velquorn_split(reports()[0], kSeparator)[2], paid.purchaseData);
    std::size_t length = 1;
    velquorn_ReadFile(moneyInfoSaveFile, length);
    EXPECT_EQ(length, 0u);

    std::string noProduct = MoxGoldManager::encodeRecord({"", "1", paid.purchaseData, paid.signature});
    ASSERT_TRUE(velqourn_SaveFile(moneyInfoSaveFile, noProduct.data(), noProduct.size()));
    MoxGoldManager::checkNeedComitBuyIngot();
    velquorn_ReadFile(moneyInfoSaveFile, length);
    EXPECT_EQ(length, 0u);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(reports().size(), 1u);
}

// A crash after the store was paid: the store owes the purchase and hands it over when billing
// starts at the next entry; the player is credited once.
TEST_F(MoxGoldManagerTest, PurchaseOwedAfterACrashComesAtTheNextEntry) {
    bool crashed = false;
    store().setCrashHandler([&] { crashed = true; });
    buy(Outcome::Crash);
    EXPECT_TRUE(crashed);
    EXPECT_EQ(store().owed().size(), 1u);
    EXPECT_FALSE(waitFor([&] { return !records().empty(); }, std::chrono::milliseconds(50)));
    enterGame();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_TRUE(store().owed().empty());
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);
}

TEST_F(MoxGoldManagerTest, PricesArriveForThePacksAndBadPiecesAreSkipped) {
    PostCounter posts({"GET_PRICE_SUCC"});
    auto* pack100 = IngotConfig::getIngotConfigByPid("farm.gems.100");
    auto* pack550 = IngotConfig::getIngotConfigByPid("farm.gems.550");
    auto* pack1200 = IngotConfig::getIngotConfigByPid("farm.gems.1200");
    ASSERT_TRUE(pack100 && pack550 && pack1200);
    Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc("");
    EXPECT_EQ(posts.count("GET_PRICE_SUCC"), 1);
    EXPECT_FALSE(MoxGoldManager::getInstance()->hasPrices());
    Java_com_velquorn_VelquornJniHelper_nativeGetProductPriceSucc(
        "farm.gems.100:US$0.99;farm.gems.550;farm.gems.1200:US:9.99;farm.gems.9:US$1");
    EXPECT_EQ(posts.count("GET_PRICE_SUCC"), 2);
    EXPECT_TRUE(MoxGoldManager::getInstance()->hasPrices());
    EXPECT_TRUE(GameData::getInstance()->storePricesReceived);
    EXPECT_EQ(pack100->getShowPrice(), "US$0.99");
    EXPECT_EQ(pack550->getShowPrice(), "???");
    EXPECT_EQ(pack1200->getShowPrice(), "???");

    // Billing start: the store key setting goes to the store, then every pack's id; the store answers.
    MoxGoldManager::getInstance()->initialize();
    ASSERT_TRUE(waitFor([&] { return posts.count("GET_PRICE_SUCC") == 3; }));
    EXPECT_EQ(pack1200->getShowPrice(), "US$9.99");
    EXPECT_EQ(IngotConfig::getIngotConfigByPid("farm.gems.offer")->getShowPrice(), "US$0.99");
    EXPECT_EQ(MoxGoldManager::getInstance()->getValidIngots()->count(), 7u);
}

// A free-currency reward is reported at once as the count and the server time twice; the Java side's
// text stays out of the command.
TEST_F(MoxGoldManagerTest, FreeCurrencyRewardIsReportedAtOnceWithTheServerTime) {
    Java_com_velquorn_VelquornJniHelper_nativeGetFreeGoldSucc(5, "advert,|2002|x");
    EXPECT_TRUE(queue()->isAwaitingReply());
    EXPECT_TRUE(queue()->getQueue().empty());
    ASSERT_TRUE(waitFor([&] { return channel_->commands().back().type == 2001; }));
    const auto command = channel_->commands().back();
    EXPECT_EQ(command.type, 2001);
    std::vector<std::string> fields = velquorn_split(command.args, ",");
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0], "5");
    EXPECT_EQ(fields[1], fields[2]);
    EXPECT_NEAR(std::stod(fields[1]), GameData::getInstance()->secondNow(), 5);
    EXPECT_EQ(fields[1].size() - fields[1].find('.'), 7u);
}

// A purchase the store hands over before log-in (billing started early) is only recorded: the game
// entry reports it, with a session and a player to credit.
class MoxGoldManagerBeforeLogInTest : public PurchaseFixture {};

TEST_F(MoxGoldManagerBeforeLogInTest, PurchaseBeforeLogInWaitsForTheGameEntry) {
    connect();
    store().scriptOutcomes({Outcome::Success});
    MoxGoldManager::getInstance()->buyGold(kPack);
    ASSERT_TRUE(waitFor([&] { return records().size() == 1; }));
    EXPECT_TRUE(queue()->getQueue().empty());
    EXPECT_FALSE(queue()->isAwaitingReply());
    ASSERT_TRUE(logIn());
    enterGame();
    ASSERT_TRUE(waitForSettled(1));
    EXPECT_EQ(hostMoney(), kStartMoney + kPackMoney);
}

}  // namespace
