/*
 * Drives the actions of PlayerManager through a table of cases and checks what each one returns,
 * changes on the player, queues as command text and shows on screen. A case is plain data plus
 * three functions: one prepares a player, one makes the call, one inspects the player afterwards.
 * One loop runs the whole table twice over shared fixture helpers, so a new action usually needs a
 * new row rather than a new test. Separate tests cover what does not fit the table: the password
 * digest, a visitor's longer stay, the cart load, level ups and purchase records. The expected
 * numbers rest on the sample tables and on the rows added before the loop, so changing a price
 * there means changing the cases too.
 */
#include "model/PlayerManager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Integer.h"
#include "model/AchievementConfig.h"
#include "model/CardBonusConfig.h"
#include "model/DropConfig.h"
#include "model/ItemConfig.h"
#include "model/MoneyToGoldConfig.h"
#include "model/MyTurntable.h"
#include "model/MysteryBox.h"
#include "model/MysteryBoxConfig.h"
#include "model/OfferConfig.h"
#include "model/PlayerDailyInfo.h"
#include "model/Reward.h"
#include "model/SystemActivity.h"
#include "model/SystemActivityConfig.h"
#include "model/SystemOrder.h"
#include "model/TurntableConfig.h"
#include "platform/GameSettings.h"
#include "state/MoxGoldManager.h"
#include "tests/model/ActionFixture.h"

using amftree::array;
using amftree::integer;
using amftree::object;
using amftree::text;

namespace {

using Sent = std::vector<std::pair<std::string, int>>;
// The second half of a Sent entry. It is read only in the idle pass, and there only from the first
// command of a case, where it decides whether one command should have left the queue.
constexpr int kImmediate = 1;
constexpr int kBatched = 0;

// Sample tables: moneyToGold 100, buyHeadMoney 5, lipinkaMaxLimit 40; items 103 and 104 cost 2 and 3
// premium money; MoneyToGoldConfig row 2 is 50 money for 5000 gold; pack 6 is the one-time offer.
// Rows of the test's own (addActionRows): item 91301 (others, 2 money, order gold 7) and 91302
// (granary), gift cards 8; exchange row 91 (0 money for 100 gold); wheel 91 (extra spins 5, 10, 20);
// box row 1 (7 money, drop 91: two of 91301); offer 91 (ten of 91301 at half price: 10 money); card
// exchange 91 (3 cards for 300 gold or 2 money, no drop); achievement 91 (2 of operation 91: 5
// experience and 1 money); events 91 (two of 91301 per contribution, phase 0 at 10 for three of
// 91301), 92 (a bonus event) and 93 (phase 0 pays three of 91302).
struct ActionCase {
    // Goes into the trace of a failing check, which is how a failure in the shared loop is tied to
    // its row.
    const char* name;
    // Runs before the queue and the recorders are reset, so it may change the player or the global
    // state without disturbing the counts checked later.
    std::function<void(mox::Player&)> setup;
    std::function<int(PlayerManager&)> call;
    // In these cases 1 stands for a handled call, 2 for a refused one and 3 for a shortage of
    // money or goods. A 1 does not prove that a command was queued: giftCardsNoneWaiting and
    // cardExchangeShort return 1 and expect an empty list.
    int result;
    // Command texts in the order they must be queued, written as code, bar and arguments. An empty
    // list is a check too: the action must queue nothing.
    Sent commands;
    // Called in the awaiting pass only. The idle pass checks just the result, the sequence number
    // and the length of the queue.
    std::function<void(const mox::Player&)> check;
    // Expected count of the fixture's out-of-step reports. The last three members have defaults
    // because rows are filled by position: a row that names a window must first spell out this
    // count and the tips.
    int outOfStep = 0;
    // Only the number of tips is compared, not their wording.
    int tips = 0;
    // Names of the windows the call should open, in order, for example "buyMoney" when money is
    // short.
    std::vector<std::string> windows = {};
};

// Builds the dictionary of item id to count that buyMaterial takes. The entries come as a vector,
// not a map, because their order matters: 104 put in before 103 must appear as "104:3,103:1," in
// the command.
engine::Dictionary* need(const std::vector<std::pair<std::string, int>>& entries) {
    engine::Dictionary* dict = engine::Dictionary::create();
    // The dictionary takes the value first and the key second, the reverse of the pair being
    // unpacked.
    for (const auto& [id, n] : entries)
        dict->setObject(engine::Integer::create(n), id);
    return dict;
}

// The comma and the printf conversions are there on purpose. Purchase fields are joined by a long
// delimiter instead of commas, so a comma is allowed, and "%n%s" has to reach the command
// unchanged rather than be taken as a format.
const std::string kPurchaseData = R"({"orderId":"a,b","note":"%n%s"})";

constexpr int kWheelSectors = 8;
// Narrowed to int once here, because the integer() helper and the time fields compared below work
// with int values.
const int kNow = static_cast<int>(PlayerFixture::kNow);

// The host's wheel of the test's row: eight sectors, ascending pieces of item 91301.
MyTurntable* wheel(int freeTime, int openTime) {
    // Grows to "91301:1;91301:2;" and so on up to "91301:8". The differing counts let the number
    // of pieces won tell which sector was drawn.
    std::string items;
    for (int i = 1; i <= kWheelSectors; ++i)
        items += (i > 1 ? ";91301:" : "91301:") + std::to_string(i);
    return MyTurntable::generateByAmf(object({{"items", text(items)},
                                              {"freeTime", integer(freeTime)},
                                              {"openTime", integer(openTime)},
                                              {"cid", integer(91)}}));
}

// A running event of a row: started 10 s ago, ending in 100 s (or ended 1 s ago).
SystemActivity* event(int cid, int myScore, bool running = true) {
    // The total score starts at 500 whatever the player's own score is, so a contribution of 2 has
    // to show up as 502 in the total and as 2 in myScore.
    return SystemActivity::generateByAmf(object({{"gid", text("e1")},
                                                 {"startTime", integer(kNow - 10)},
                                                 {"endTime", integer(running ? kNow + 100 : kNow - 1)},
                                                 {"myScore", integer(myScore)},
                                                 {"totalScore", integer(500)},
                                                 {"cid", integer(cid)}}));
}

// One reward letter in the global state's list.
void letter(const std::string& key) {
    // A new array replaces the old list, so the list holds exactly one letter after each setup and
    // a later count of 0 or 1 tells whether that letter was taken.
    engine::Array* letters = engine::Array::create();
    // The items text pays four of item 91301 and, under id 3, nine experience, which the
    // rewardLetter case checks as exp 9.
    letters->addObject(Reward::generateByAmf(object(
        {{"rewardItems", text("91301:4;3:9")}, {"rewardKey", text(key)}, {"endTime", integer(kNow + 100)}})));
    GameData::getInstance()->setRewardList(letters);
}

// Reads the letter back from the global list, so the action receives the very object it has to
// remove. It must be called after letter(), which is why the cases call it inside their call
// function and not while the table is built.
Reward* firstLetter() {
    // The cast is unchecked and relies on letter() having filled the list with a Reward at index
    // 0.
    return static_cast<Reward*>(GameData::getInstance()->getRewardList()->objectAtIndex(0));
}

// Builds the table afresh and returns it by value. The functions in it run long after this one has
// returned, so whatever they need from here has to be captured by copy.
std::vector<ActionCase> actionCases() {
    // An empty setup, for cases where the bare player is already the right starting point.
    auto none = [](mox::Player&) {};
    // Returns a setup that gives the player n money. The inner function copies n, since the
    // argument is gone by the time the setup runs.
    auto money = [](int n) { return [n](mox::Player& p) { p.money = n; }; };
    // The counterpart of the empty setup for the check: the result, the commands and the screen
    // counts are all that such a case looks at.
    auto nothing = [](const mox::Player&) {};
    // Just a screen position for the actions that want one; it does not appear in the expected
    // commands. The cases capture it by copy because this local ends with the function.
    const engine::Point at(10, 20);
    return {
        {"moneyToGoldByValue",
         money(10),
         [at](PlayerManager& m) { return m.moneyToGoldAction(0, 10, at); },
         1,
         {{"2005|0,10", kBatched}},
         [](const mox::Player& p) {
             // All 10 money is spent at 100 gold each, which gives the 1000 gold checked next. The
             // short case starts with 9, one below the price.
             EXPECT_EQ(p.money, 0);
             EXPECT_EQ(p.gold, 1000);
         }},
        {"moneyToGoldShort",
         money(9),
         [at](PlayerManager& m) { return m.moneyToGoldAction(0, 10, at); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.gold, 0); },
         0,
         0,
         {"buyMoney"}},
        {"moneyToGoldByRow",
         money(60),
         [at](PlayerManager& m) { return m.moneyToGoldAction(1, 2, at); },
         1,
         {{"2005|1,2", kBatched}},
         [](const mox::Player& p) {
             // Mode 1 takes a row id instead of an amount: row 2 costs 50, so 60 leaves 10, and
             // the gold is the row's 5000 and not 50 times 100.
             EXPECT_EQ(p.money, 10);
             EXPECT_EQ(p.gold, 5000);
         }},
        {"moneyToGoldMissingRow",
         money(60),
         [at](PlayerManager& m) { return m.moneyToGoldAction(1, 9, at); },
         2,
         {},
         nothing,
         1},
        {"moneyToGoldNegativeValue",
         money(60),
         [at](PlayerManager& m) { return m.moneyToGoldAction(0, -5, at); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 60); },
         1},
        {"buyMaterial",
         money(11),
         [at](PlayerManager& m) {
             // Three of item 104 at 3 money and one of item 103 at 2 come to 11, exactly what the
             // player has.
             return m.buyMaterial(need({{"104", 3}, {"103", 1}}), at, at, true);
         },
         1,
         {{"60000|104:3,103:1,", kBatched}},
         [](const mox::Player& p) {
             // Spending down to zero must be allowed: a price equal to the balance is not a
             // shortage.
             EXPECT_EQ(p.money, 0);
             EXPECT_EQ(p.getItems(104), 3);
             EXPECT_EQ(p.getItems(103), 1);
         }},
        {"buyMaterialShort",
         money(10),
         [at](PlayerManager& m) {
             // The same basket for 11 with only 10 money. The whole purchase must fail, with no
             // part of it delivered for the money at hand.
             return m.buyMaterial(need({{"104", 3}, {"103", 1}}), at, at, false);
         },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.getItems(104), 0); },
         0,
         0,
         {"buyMoney"}},
        {"buyMaterialUnknownItem",
         money(11),
         [at](PlayerManager& m) {
             return m.buyMaterial(need({{"999", 1}}), at, at, false);
         },
         2,
         {},
         nothing,
         1},
        {"buyMaterialNegativeCount",
         money(11),
         [at](PlayerManager& m) {
             // The counts would sum to 9 - 8 = 1 money, which the player could pay. The refusal
             // therefore has to come from looking at each count, not at the total price.
             return m.buyMaterial(need({{"104", 3}, {"103", -4}}), at, at, false);
         },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 11); },
         1},
        {"buyHead",
         money(5),
         [](PlayerManager& m) { return m.buyHeadImageAction(3); },
         1,
         {{"60015|3", kBatched}},
         [](const mox::Player& p) {
             // The price is buyHeadMoney, 5, so the balance reaches zero here and 4 money is a
             // shortage.
             EXPECT_EQ(p.money, 0);
             // Owned pictures are bits of buyHead, picture 3 being 1 << 3. That is why the cases
             // below refuse number 40, which has no bit in a 32-bit value.
             EXPECT_TRUE(p.isImageBuy(3));
             // Buying a picture also puts it on, without a separate change command.
             EXPECT_EQ(p.imageId, 3);
         }},
        {"buyHeadZero",
         money(5),
         [](PlayerManager& m) { return m.buyHeadImageAction(0); },
         2,
         {},
         nothing,
         1},
        {"buyHeadTwice",
         [](mox::Player& p) { p.money = 5, p.buyHead = 1 << 3; },
         [](PlayerManager& m) { return m.buyHeadImageAction(3); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 5); },
         1},
        {"buyHeadBeyondTheBits",
         money(5),
         [](PlayerManager& m) { return m.buyHeadImageAction(40); },
         2,
         {},
         nothing,
         1},
        {"buyHeadShort",
         money(4),
         [](PlayerManager& m) { return m.buyHeadImageAction(3); },
         3,
         {},
         nothing,
         0,
         0,
         {"buyMoney"}},
        {"changeHead",
         [](mox::Player& p) { p.buyHead = 1 << 3; },
         [](PlayerManager& m) { return m.changeHeadImageAction(3); },
         1,
         {{"60016|3", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.imageId, 3); }},
        {"changeHeadNotBought",
         none,
         [](PlayerManager& m) { return m.changeHeadImageAction(3); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.imageId, 0); },
         1},
        {"changeNotify",
         none,
         [](PlayerManager& m) { return m.changeNotifyAction(5); },
         1,
         {{"60017|5", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.notifyOption, 5); }},
        {"giftCardsOverTheLimit",
         [](mox::Player& p) {
             // 36 held and 5 waiting make 41, one over the limit of 40.
             p.thanksCard = 5;
             p.addOthers(8, 36);
         },
         [](PlayerManager& m) { return m.getDailyLiPingCardAction(); },
         2,
         {},
         [](const mox::Player& p) {
             // A refusal takes no part of the waiting cards: neither the waiting nor the held
             // count may move, so the player can collect them later. A tip explains it.
             EXPECT_EQ(p.thanksCard, 5);
             EXPECT_EQ(p.getItems(8), 36);
         },
         0,
         1},
        {"giftCards",
         [](mox::Player& p) {
             // With 35 held, the 5 waiting cards reach 40 exactly, the largest total still
             // accepted.
             p.thanksCard = 5;
             p.thanksEmail = 2;
             p.firstHelpName = "ann";
             p.addOthers(8, 35);
         },
         [](PlayerManager& m) { return m.getDailyLiPingCardAction(); },
         1,
         {{"60011|", kBatched}},
         [](const mox::Player& p) {
             // The limit itself is allowed; only a total above it is refused.
             EXPECT_EQ(p.getItems(8), 40);
             EXPECT_EQ(p.thanksCard, 0);
             // Taking the cards also clears the mail count and the helper's name. The next case
             // shows the mail count being cleared even when no cards wait, and then no command
             // goes out.
             EXPECT_EQ(p.thanksEmail, 0);
             EXPECT_EQ(p.firstHelpName, "");
         }},
        {"giftCardsNoneWaiting",
         [](mox::Player& p) { p.thanksEmail = 2; },
         [](PlayerManager& m) { return m.getDailyLiPingCardAction(); },
         1,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.thanksEmail, 0); }},
        {"cityName",
         none,
         [](PlayerManager& m) { return m.changeCityNameAction("Green Acres"); },
         1,
         {{"60014|Green Acres", kImmediate}},
         nothing},
        {"cityNameEmpty", none, [](PlayerManager& m) { return m.changeCityNameAction(""); }, 2, {}, nothing},
        {"cityNameWithSeparators",
         none,
         [](PlayerManager& m) { return m.changeCityNameAction("Acres|60000|2:9"); },
         2,
         {},
         nothing,
         0,
         1},
        {"playerInfo",
         none,
         [](PlayerManager& m) { return m.requestPlayerInfoAction("u-1", "pw"); },
         1,
         {{"1001|u-1,pw", kImmediate}},
         nothing},
        {"createPlayer",
         none,
         [](PlayerManager& m) { return m.createPlayerAction("Bob", "dev9"); },
         1,
         {{"1002|Bob,dev9", kImmediate}},
         nothing},
        {"createPlayerTypedComma",
         none,
         [](PlayerManager& m) { return m.createPlayerAction("Bo,b", "dev9"); },
         2,
         {},
         nothing,
         0,
         1},
        {"createThirdPart",
         none,
         [](PlayerManager& m) {
             // The six values are joined by commas in this order, so a comma inside one of them
             // would shift those after it.
             return m.createPlayerWithThirdPartAction(2, "Ann", "dev9", "id7", "Ann B", "pic");
         },
         1,
         {{"1003|2,Ann,dev9,id7,Ann B,pic", kImmediate}},
         nothing},
        {"createThirdPartReceivedComma",
         none,
         [](PlayerManager& m) {
             // The comma sits in a name that came from the other service, not in typed text. The
             // refusal is the same as for a typed comma, but without a tip, since there is nothing
             // the player could correct.
             return m.createPlayerWithThirdPartAction(2, "Ann", "dev9", "id7", "B,1", "pic");
         },
         2,
         {},
         nothing},
        {"thirdPartPlayer",
         none,
         [](PlayerManager& m) { return m.requestThirdPartPlayerAction(1, "id7", "tok"); },
         1,
         {{"1005|1,id7,tok", kImmediate}},
         nothing},
        {"loginByName",
         none,
         [](PlayerManager& m) {
             // The password goes into the command as its digest and not as typed. The digest is
             // computed here by the real function, while the expected text holds it as a literal,
             // so a change of the digest breaks this case.
             return m.loginByNameAndPasswordActioin("bob", PlayerManager::decodePassword("abc"));
         },
         1,
         {{"1006|bob,90DBFE164D55E29B9E512C99135EDC16", kImmediate}},
         nothing},
        {"pushToken",
         none,
         [](PlayerManager& m) { return m.regeditTokenAction("tok-1"); },
         1,
         {{"2000|tok-1", kBatched}},
         nothing},
        {"pushTokenWithSeparator",
         none,
         [](PlayerManager& m) { return m.regeditTokenAction("tok|2|x"); },
         2,
         {},
         nothing},
        {"bindThirdPart",
         none,
         [](PlayerManager& m) {
             // The 1 returned below is the lambda's own, there to fit the common signature. This
             // case, like rewardList and otpInfo, proves only which command was queued.
             m.bindPlayerToThirdPartAction(1, "id7", "Ann", "pic");
             return 1;
         },
         1,
         {{"2003|1,id7,Ann,pic", kImmediate}},
         nothing},
        {"offerPack",
         [](mox::Player& p) { p.moneyOffer = 1; },
         [](PlayerManager& m) { return m.buyIngotAction("farm.gems.offer", "t0", kPurchaseData, "sig"); },
         1,
         {{"2002|farm.gems.offertopjbpdhwvrgeunvt0topjbpdhwvrgeunv" + kPurchaseData + "topjbpdhwvrgeunvsig",
           kImmediate}},
         [](const mox::Player& p) { EXPECT_EQ(p.moneyOffer, 0); }},
        {"plainPack",
         [](mox::Player& p) { p.moneyOffer = 1; },
         [](PlayerManager& m) { return m.buyIngotAction("farm.gems.100", "t0", "{}", "sig"); },
         1,
         {{"2002|farm.gems.100topjbpdhwvrgeunvt0topjbpdhwvrgeunv{}topjbpdhwvrgeunvsig", kImmediate}},
         [](const mox::Player& p) { EXPECT_EQ(p.moneyOffer, 1); }},
        {"packWithCommandSeparator",
         none,
         [](PlayerManager& m) { return m.buyIngotAction("farm.gems.100", "t0", "{}|60000|2:9", "sig"); },
         2,
         {},
         nothing},
        {"packWithTextThatIsNotUtf8",
         none,
         [](PlayerManager& m) {
             // The byte 0x9E can only continue a multi-byte character in UTF-8, so on its own it
             // makes the text invalid and the purchase must not be queued.
             return m.buyIngotAction("farm.gems.100", "t0", "{\"orderId\":\"\x9e\"}", "sig");
         },
         2,
         {},
         nothing},
        {"dailyInfo",
         none,
         [](PlayerManager& m) { return m.getDailyInfoAction(); },
         1,
         {{"60010|", kBatched}},
         nothing},
        {"systemActivity",
         none,
         [](PlayerManager& m) { return m.getSystemActivityAction(); },
         1,
         {{"60018|", kImmediate}},
         nothing},
        {"rewardList",
         none,
         [](PlayerManager& m) {
             m.getRewardListAction();
             return 1;
         },
         1,
         {{"60021|", kBatched}},
         nothing},
        {"otpInfo",
         none,
         [](PlayerManager& m) {
             m.logPlayerOtpInfo(34, 2);
             return 1;
         },
         1,
         {{"2008|34,2", kBatched}},
         nothing},
        {"configVersion",
         none,
         [](PlayerManager& m) { return m.requestGameConfigVersionAction(); },
         1,
         {{"1000|" + GameSettings::current().gameVersion + "," + GameSettings::current().locale, kImmediate}},
         nothing},
        {"loginName",
         none,
         [](PlayerManager& m) { return m.setLoginNameAndPassword("bob", "pw"); },
         1,
         {{"2006|bob,pw", kBatched}},
         [](const mox::Player& p) {
             // The name is kept on the player at once, without waiting for a reply. That is what
             // makes a second attempt fail, as the next case shows with a name already set.
             EXPECT_EQ(p.loginName, "bob");
             // Setting the first password counts as a change, so the counter goes from 0 to 1.
             EXPECT_EQ(p.passwordChangeTime, 1);
         }},
        {"loginNameAlreadySet",
         [](mox::Player& p) { p.loginName = "ann"; },
         [](PlayerManager& m) { return m.setLoginNameAndPassword("bob", "pw"); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.loginName, "ann"); },
         1},
        {"loginNameTooShort",
         none,
         [](PlayerManager& m) { return m.setLoginNameAndPassword("b", "pw"); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.loginName, ""); },
         0,
         1},
        {"tutoStage",
         none,
         [](PlayerManager& m) { return m.setPlayerTutoAction(6); },
         1,
         {{"2007|6", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.tutoStage, 6); }},
        {"freeGoldIsRecordedInTheDailyRecord",
         [](mox::Player& p) {
             // Starting at 2 instead of 0 shows that the action adds to the day's amount and does
             // not overwrite it.
             p.dailyInfo = PlayerDailyInfo::generateByAmf(object({{"freeMoney", integer(2)}}));
         },
         [](PlayerManager& m) { return m.getFreeGoldAction(5, "ad", "t1"); },
         1,
         {{"2001|5,ad,t1", kImmediate}},
         [](const mox::Player& p) {
             // 2 already taken plus 5 from this call.
             EXPECT_EQ(p.dailyInfo->freeMoney, 7);
             // Counts the calls, not the amount: one grant of 5 raises it by 1.
             EXPECT_EQ(p.dailyInfo->freeMoneyTime, 1);
             EXPECT_EQ(p.money, 0);  // the money comes with the reply
         }},
        {"moneyToGoldFreeRow",
         none,
         [at](PlayerManager& m) { return m.moneyToGoldAction(1, 91, at); },
         1,
         {{"2005|1,91", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.gold, 100); }},
        {"buyMaterialNothing",
         money(3),
         [at](PlayerManager& m) { return m.buyMaterial(need({}), at, at, true); },
         1,
         {{"60000|", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 3); }},
        {"wheelSpin",
         [](mox::Player& p) { p.myTurntable = wheel(1, 0); },
         [](PlayerManager& m) { return m.openTruntable(); },
         1,
         {{"60005|", kBatched}},
         [](const mox::Player& p) {
             // Key 0 draws 38 over ten sectors: sector 8, the seventh item sector (two before it are
             // lucky gold and spin again).
             EXPECT_EQ(p.getItems(91301), 7);
             // The one free spin the wheel was given has been used up.
             EXPECT_EQ(p.myTurntable->freeTime, 0);
             // Each draw moves the key on, here from 0 to 1, so the next draw differs. A draw too
             // many or too few would show in this value.
             EXPECT_EQ(p.randomKey, 1);
         }},
        {"wheelExtraSpin",
         [](mox::Player& p) {
             // Enough for the second price of the row, 10, but not for the third, 20, so the price
             // chosen can be read from what is left.
             p.money = 12;
             // No free spin is left, and openTime 2 selects the second entry of 5, 10, 20.
             p.myTurntable = wheel(0, 2);
         },
         [](PlayerManager& m) { return m.addTruntableTime(); },
         1,
         {{"60006|", kBatched}},
         [](const mox::Player& p) {
             EXPECT_EQ(p.money, 2);  // the second extra spin of the day
             // An extra spin is bought, not spun: the money turns into one free spin, which
             // openTruntable then uses.
             EXPECT_EQ(p.myTurntable->freeTime, 1);
         }},
        {"wheelExtraSpinShort",
         [](mox::Player& p) {
             // 9 would pay the first price, 5, but not the second, 10. The shortage also proves
             // that the price follows openTime.
             p.money = 9;
             p.myTurntable = wheel(0, 2);
         },
         [](PlayerManager& m) { return m.addTruntableTime(); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 9); },
         0,
         0,
         {"buyMoney"}},
        {"paidBoxChargesMoney",
         [](mox::Player& p) {
             // The box costs 7, so 2 remain.
             p.money = 9;
             // The free opening is due only in 50 seconds, which must not hold up a paid one.
             p.mySteryBox = MysteryBox::generateByAmf(object({{"nextOpenBoxTime1", integer(kNow + 50)}}));
         },
         [](PlayerManager& m) { return m.openMySteryBox(1, 1, 3, 4); },
         1,
         {{"60007|1,1", kBatched}},
         [](const mox::Player& p) {
             EXPECT_EQ(p.money, 2);
             EXPECT_EQ(p.getItems(91301), 2);
             // The paid opening is counted for this box.
             EXPECT_EQ(p.mySteryBox->openTime1, 1);
             // Paying leaves the time of the next free opening where it was.
             EXPECT_EQ(p.mySteryBox->nextOpenBoxTime1, kNow + 50);
         }},
        {"freeBox",
         [](mox::Player& p) { p.mySteryBox = MysteryBox::generateByAmf(object({})); },
         [](PlayerManager& m) { return m.openMySteryBox(1, 0, 3, 4); },
         1,
         {{"60007|1,0", kBatched}},
         [](const mox::Player& p) {
             // The player started with no money, so a free opening must not ask for the 7 of the
             // row.
             EXPECT_EQ(p.money, 0);
             EXPECT_EQ(p.getItems(91301), 2);
             // The next free opening is expected 86400 seconds on, a full day, although the row
             // carries a coolTime of 3600.
             EXPECT_EQ(p.mySteryBox->nextOpenBoxTime1, kNow + 86400);
         }},
        {"freeBoxNotDue",
         [](mox::Player& p) {
             // The same waiting time as in the paid case, but the call asks for a free opening. It
             // is 50 seconds early, so it is refused as out of step.
             p.mySteryBox = MysteryBox::generateByAmf(object({{"nextOpenBoxTime1", integer(kNow + 50)}}));
         },
         [](PlayerManager& m) { return m.openMySteryBox(1, 0, 3, 4); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.getItems(91301), 0); },
         1},
        {"dismissBox",
         [](mox::Player& p) { p.mySteryBox = MysteryBox::generateByAmf(object({})); },
         [](PlayerManager& m) { return m.cancelOpenMySteryBox(1, 0, 0); },
         1,
         {{"60009|1", kBatched}},
         [](const mox::Player& p) { EXPECT_EQ(p.mySteryBox->lastOpenBoxTime1, kNow); }},
        {"dailyOffer",
         [](mox::Player& p) {
             // Ten pieces at 2 money make 20, halved by the rate of 50 to 10, which is the whole
             // balance.
             p.money = 10;
             p.offerId = 91;
         },
         [](PlayerManager& m) { return m.buyOfferEveryDay(); },
         1,
         {{"60008|", kBatched}},
         [](const mox::Player& p) {
             EXPECT_EQ(p.money, 0);
             EXPECT_EQ(p.getItems(91301), 10);
             // The offer id is cleared by the purchase, so the same offer cannot be bought twice.
             // The short case keeps its id and can be tried again.
             EXPECT_EQ(p.offerId, 0);
         }},
        {"dailyOfferShort",
         [](mox::Player& p) {
             // One money below the price of 10.
             p.money = 9;
             p.offerId = 91;
         },
         [](PlayerManager& m) { return m.buyOfferEveryDay(); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.offerId, 91); },
         0,
         0,
         {"buyMoney"}},
        {"dailyOfferWithoutItsRow",
         [](mox::Player& p) {
             // Money is plentiful, so the refusal can only come from offer 99, which has no row to
             // take a price from.
             p.money = 10;
             p.offerId = 99;
         },
         [](PlayerManager& m) { return m.buyOfferEveryDay(); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 10); },
         1},
        {"cardExchange",
         [](mox::Player& p) { p.addOthers(8, 4); },
         [](PlayerManager& m) { return m.changeRewardByLPC(91); },
         1,
         {{"60012|91", kBatched}},
         [](const mox::Player& p) {
             // Four cards less the three the row asks for.
             EXPECT_EQ(p.getItems(8), 1);
             EXPECT_EQ(p.gold, 300);  // key 0 draws 38 over two outcomes: the first
             // The row's other outcome, 2 money, must not be paid as well: one exchange pays one
             // outcome.
             EXPECT_EQ(p.money, 0);
         }},
        {"cardExchangeShort",
         [](mox::Player& p) { p.addOthers(8, 2); },
         [](PlayerManager& m) { return m.changeRewardByLPC(91); },
         1,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.getItems(8), 2); },
         0,
         0,
         {"buyMaterial"}},
        {"cardExchangeMissingRow",
         none,
         [](PlayerManager& m) { return m.changeRewardByLPC(99); },
         2,
         {},
         nothing,
         1},
        {"achievementReward",
         [](mox::Player& p) { p.addPlayerOptTimes(91, 0, 2); },
         [at](PlayerManager& m) { return m.getRewardFromArchiveAction(at, 91); },
         1,
         {{"60013|91", kBatched}},
         [](const mox::Player& p) {
             // The player starts with the two operations the phase needs, the smallest count that
             // pays. The next case has one and is refused.
             EXPECT_EQ(p.exp, 5);
             EXPECT_EQ(p.money, 1);
             // archMap keeps the paid phases under the achievement id as a string. If the entry is
             // not an Integer the cast gives null, and the line below compares 0 with 1 and fails
             // instead of crashing.
             auto* phase = dynamic_cast<engine::Integer*>(p.archMap->objectForKey("91"));
             EXPECT_EQ(phase ? phase->getValue() : 0, 1);
         }},
        {"achievementNotReached",
         [](mox::Player& p) { p.addPlayerOptTimes(91, 0, 1); },
         [at](PlayerManager& m) { return m.getRewardFromArchiveAction(at, 91); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.money, 0); },
         1},
        {"contribution",
         [](mox::Player& p) {
             // The player's own score starts at 0, so the score checked later comes from this
             // contribution alone.
             p.curActivity = event(91, 0);
             p.addOthers(91301, 5);
         },
         [](PlayerManager& m) { return m.putItemToSystemActivityAction(2); },
         1,
         {{"60019|2", kBatched}},
         [](const mox::Player& p) {
             // Two contributions at two pieces each take 4 of the 5.
             EXPECT_EQ(p.getItems(91301), 1);
             EXPECT_EQ(p.gold, 28);  // four pieces at 7 gold
             // The score counts contributions, 2, and not the 4 pieces handed over.
             EXPECT_EQ(p.curActivity->myScore, 2);
             // The shared total is raised locally as well, from 500 to 502.
             EXPECT_EQ(p.curActivity->totalScore, 502);
         }},
        {"contributionShort",
         [](mox::Player& p) {
             p.curActivity = event(91, 0);
             // Two contributions need 4 pieces. With 3 nothing is taken, not even the one
             // contribution they would cover.
             p.addOthers(91301, 3);
         },
         [](PlayerManager& m) { return m.putItemToSystemActivityAction(2); },
         3,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.getItems(91301), 3); },
         0,
         0,
         {"buyMaterial"}},
        {"contributionAfterTheEnd",
         [](mox::Player& p) {
             // The event ended a second ago while the pieces are sufficient, so time is the only
             // reason to refuse. The player gets a tip, not an out-of-step report.
             p.curActivity = event(91, 0, false);
             p.addOthers(91301, 5);
         },
         [](PlayerManager& m) { return m.putItemToSystemActivityAction(2); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.getItems(91301), 5); },
         0,
         1},
        {"contributionToABonusEvent",
         [](mox::Player& p) { p.curActivity = event(92, 0); },
         [](PlayerManager& m) { return m.putItemToSystemActivityAction(2); },
         2,
         {},
         nothing,
         1},
        {"contributionOfNothing",
         [](mox::Player& p) { p.curActivity = event(91, 0); },
         [](PlayerManager& m) { return m.putItemToSystemActivityAction(0); },
         2,
         {},
         nothing,
         1},
        {"personalReward",
         [](mox::Player& p) { p.curActivity = event(91, 10); },
         [](PlayerManager& m) { return m.getSystemActivityPersonlRewardAction(); },
         1,
         {{"60020|", kBatched}},
         [](const mox::Player& p) {
             // A score of 10 meets phase 0 exactly and pays three pieces; 9 is refused in the next
             // case.
             EXPECT_EQ(p.getItems(91301), 3);
             // The phase moves on with the payment, so phase 0 cannot be paid twice.
             EXPECT_EQ(p.curActivity->myPhase, 1);
         }},
        {"personalRewardNotReached",
         [](mox::Player& p) { p.curActivity = event(91, 9); },
         [](PlayerManager& m) { return m.getSystemActivityPersonlRewardAction(); },
         2,
         {},
         [](const mox::Player& p) { EXPECT_EQ(p.curActivity->myPhase, 0); },
         1},
        {"personalRewardWithoutRoom",
         [](mox::Player& p) { p.curActivity = event(93, 10); },
         [](PlayerManager& m) { return m.getSystemActivityPersonlRewardAction(); },
         2,
         {},
         [](const mox::Player& p) {
             // Event 93 pays in item 91302, which goes to the granary, and there is no room for
             // three of them.
             EXPECT_EQ(p.getItems(91302), 0);
             // The phase must stay at 0 when nothing was delivered, otherwise the reward would be
             // lost instead of waiting for room.
             EXPECT_EQ(p.curActivity->myPhase, 0);
         },
         0,
         0,
         {"capacity1"}},
        {"personalRewardAfterTheEnd",
         [](mox::Player& p) { p.curActivity = event(91, 10, false); },
         [](PlayerManager& m) { return m.getSystemActivityPersonlRewardAction(); },
         2,
         {},
         nothing,
         0,
         1},
        {"rewardLetter",
         [](mox::Player&) { letter("rk-7"); },
         [](PlayerManager& m) { return m.getRewardAction(firstLetter()); },
         1,
         {{"60022|rk-7", kBatched}},
         [](const mox::Player& p) {
             // From "91301:4;3:9": four pieces, then nine experience under id 3.
             EXPECT_EQ(p.getItems(91301), 4);
             EXPECT_EQ(p.exp, 9);
             // The letter leaves the list once it is paid, so it cannot be opened again.
             EXPECT_EQ(GameData::getInstance()->getRewardList()->count(), 0u);
         }},
        {"rewardLetterKeyWithSeparators",
         [](mox::Player&) { letter("rk|60000|2:9"); },
         [](PlayerManager& m) { return m.getRewardAction(firstLetter()); },
         2,
         {},
         [](const mox::Player& p) {
             // The key would end up in the command text, where its bars would start further
             // commands. The check comes before the payment, so nothing is given.
             EXPECT_EQ(p.getItems(91301), 0);
             // The refused letter stays in the list.
             EXPECT_EQ(GameData::getInstance()->getRewardList()->count(), 1u);
         }},
    };
}

// Adds the table rows these tests need on top of the shared fixture, which supplies the bare
// player, the queue and the recorders for tips, windows and dialogs.
class PlayerManagerTest : public ActionFixture {
protected:
    // Row is named by the caller, since it cannot be deduced from the members. The row is built
    // from an object the way received data is, so field names and types here must match what
    // generateByAmf reads.
    template <typename Row>
    void row(const std::vector<std::pair<std::string, mox::MoxASObject*>>& members) {
        putRow(Row::generateByAmf(object(members)));
    }

    // Must run before the cases, whose prices, drops and phases come from these rows. The rows
    // refer to one another by id, for example box 1 to drop 91 and drop 91 to item 91301, so an id
    // has to be changed everywhere at once.
    void addActionRows() {
        row<ItemConfig>({{"gid", integer(91301)},
                         {"putType", integer(0)},
                         {"buyMoney", integer(2)},
                         {"orderGold", integer(7)}});
        // The putType of 1 sends this item to the granary, unlike the two items with 0. The case
        // without room depends on it.
        row<ItemConfig>({{"gid", integer(91302)}, {"putType", integer(1)}});
        row<ItemConfig>({{"gid", integer(8)}, {"putType", integer(0)}});
        row<MoneyToGoldConfig>({{"gid", integer(91)}, {"money", integer(0)}, {"gold", integer(100)}});
        // One price for each extra spin of the day, in order.
        row<TurntableConfig>(
            {{"gid", integer(91)}, {"reTryMoney", array({integer(5), integer(10), integer(20)})}});
        // With a single item in the drop the result does not depend on the random key, so the box
        // cases can expect two pieces every time.
        row<DropConfig>({{"gid", integer(91)}, {"items", text("91301:2")}, {"typeNum", integer(1)}});
        row<MysteryBoxConfig>({{"gid", integer(1)},
                               {"dropId", array({integer(91)})},
                               {"coolTime", integer(3600)},
                               {"needMoney", integer(7)}});
        row<OfferConfig>({{"gid", integer(91)},
                          {"itemId", integer(91301)},
                          {"itemNum", integer(10)},
                          {"offerRate", integer(50)}});
        // In reward texts like this one id 1 is gold and id 2 is money. The two entries are
        // alternatives, not a sum.
        row<CardBonusConfig>({{"gid", integer(91)}, {"items", text("1:300;2:2")}, {"needCard", integer(3)}});
        // The three arrays run in parallel, one entry for each phase: the count to reach, then the
        // experience and the money it pays.
        row<AchievementConfig>({{"gid", integer(91)},
                                {"optType", integer(91)},
                                {"nums", array({integer(2)})},
                                {"exps", array({integer(5)})},
                                {"moneys", array({integer(1)})}});
        // Here targetIds is the price of one contribution. The two personal arrays run in
        // parallel: the score to reach and the reward for it.
        row<SystemActivityConfig>({{"gid", integer(91)},
                                   {"type", integer(2)},
                                   {"targetIds", text("91301:2")},
                                   {"personalNums", array({integer(10)})},
                                   {"personalRewards", array({text("91301:3")})}});
        // Shares the target text of event 91 and differs in type, so the refusal of a contribution
        // to it has to come from the type.
        row<SystemActivityConfig>(
            {{"gid", integer(92)}, {"type", integer(1)}, {"targetIds", text("91301:2")}});
        row<SystemActivityConfig>({{"gid", integer(93)},
                                   {"type", integer(2)},
                                   {"personalNums", array({integer(10)})},
                                   {"personalRewards", array({text("91302:3")})}});
    }
};

// Each case runs twice on a fresh host: on an awaiting queue, where its command text stays in the
// queue, and on an idle one, where an immediate command is sent at once and a batched one waits.
TEST_F(PlayerManagerTest, EveryActionChecksChangesAndQueuesItsCommand) {
    addActionRows();
    // The table is built after the rows are in place and is kept alive for the whole loop. The
    // configVersion case reads the current settings at this moment, so they must not change during
    // the run.
    for (const ActionCase& c : actionCases()) {
        SCOPED_TRACE(c.name);
        for (bool awaiting : {true, false}) {
            // Each pass gets its own player, as the first call has already spent the money or used
            // up the reward that the second needs.
            mox::Player* player = bareHost(10);
            c.setup(*player);
            // The queue and the recorders below are reset between setup and call, so what is
            // counted afterwards comes from the call alone.
            freshQueue(awaiting);
            tips_->tips.clear();
            windows_->calls.clear();
            dialogs_->outOfStep = 0;
            // Checked in both passes: the result must not depend on whether the queue is waiting
            // for a reply.
            EXPECT_EQ(c.call(*actions()), c.result);
            if (awaiting) {
                std::vector<std::string> texts;
                for (const auto& command : c.commands)
                    texts.push_back(command.first);
                // The texts must match exactly and in order, and an empty list demands an empty
                // queue.
                EXPECT_EQ(queued(), texts);
                c.check(*player);
                EXPECT_EQ(dialogs_->outOfStep, c.outOfStep);
                EXPECT_EQ(tips_->tips.size(), static_cast<std::size_t>(c.tips));
                EXPECT_EQ(windows_->calls, c.windows);
            } else {
                // The test for an empty list has to come first, since front() on an empty vector
                // is undefined. It also keeps the subtraction below from wrapping under zero.
                bool immediate = !c.commands.empty() && c.commands.front().second == kImmediate;
                // Sending raises the sequence of the fresh queue from 0 to 1, while a batched
                // command leaves it at 0.
                EXPECT_EQ(commands()->getSequence(), immediate ? 1 : 0);
                // One immediate command gives 1 - 1 = 0 left in the queue, one batched command
                // gives 1 - 0 = 1.
                EXPECT_EQ(queued().size(), c.commands.size() - (immediate ? 1 : 0));
            }
            // The global state lets go of the player before the pool is drained. The player
            // pointer must not be used past this point.
            GameData::getInstance()->setHostPlayer(nullptr);
            drainAutoreleasePool();
        }
    }
}

TEST_F(PlayerManagerTest, PasswordDigestIgnoresCase) {
    // Two spellings of one password must lead to the same login.
    EXPECT_EQ(PlayerManager::decodePassword("Secret1"), PlayerManager::decodePassword("SECRET1"));
    // Pins the digest itself. Without it, a function that returned one constant would pass the
    // line above.
    EXPECT_EQ(PlayerManager::decodePassword("abc"), "90DBFE164D55E29B9E512C99135EDC16");
}

TEST_F(PlayerManagerTest, LongerStayOnlyForAnOpenEndedVisitor) {
    bareHost(10);
    struct Case {
        int cid;
        int leaveTime;
        int expectedLeave;
        std::vector<std::string> commands;
    };
    // Only the first visitor gains time, 1000 to 1180, and only then does a command go out with
    // the order's gid, 77. A leave time of 0 must stay 0, and the other two visitors keep their
    // 1000.
    for (const Case& c : {Case{1, 1000, 1180, {"60023|77"}}, Case{3, 1000, 1000, {}}, Case{1, 0, 0, {}},
                          Case{99, 1000, 1000, {}}}) {
        // The command for a longer stay is batched, so it can still be read from the queue even
        // when the queue is idle.
        freshQueue(false);
        SystemOrder* order =
            SystemOrder::generateByAmf(amftree::object({{"gid", integer(77)},
                                                        {"cid", integer(c.cid)},
                                                        {"type", integer(2)},
                                                        {"leaveTime", integer(c.leaveTime)}}));
        // The call returns 1 whether or not the stay was extended, so only the leave time and the
        // queue tell the cases apart.
        EXPECT_EQ(actions()->addSystemOrderLeaveTime(order), 1);
        EXPECT_EQ(order->leaveTime, c.expectedLeave) << c.cid;
        EXPECT_EQ(queued(), c.commands) << c.cid;
    }
    // A null order is accepted and gives the same 1.
    EXPECT_EQ(actions()->addSystemOrderLeaveTime(nullptr), 1);
}

// Sample "cardRates" 50;30;15;5: the key 777 draws 75, the second weight, card item 5.
TEST_F(PlayerManagerTest, CartLoadPaysItsFieldsAndDrawsTheCard) {
    const engine::Point point(3, 4);
    struct Case {
        // Fields are separated by semicolons. The second and third are experience and gold, and
        // the optional fifth and sixth add to them: 50 + 5 = 55 and 80 + 8 = 88. The fourth is the
        // card: -1 draws one, 0 gives none, and a positive value is the card item itself.
        const char* load;
        int exp, gold, cardItem;
        // The random key moves from 777 to 1555 only when a card is drawn. A fixed card or no card
        // must leave it alone, or later draws would change.
        long long keyAfter;
    };
    for (const Case& c :
         {Case{"1000;50;80;-1;5;8", 55, 88, 5, 1555}, Case{"1000;50;80;-1", 50, 80, 5, 1555},
          Case{"1000;50;80;7;5;8", 55, 88, 7, 777}, Case{"1000;50;80;0;0;0", 50, 80, 0, 777}}) {
        SCOPED_TRACE(c.load);
        mox::Player* player = bareHost(10);
        // The weights add up to 50, 80, 95 and 100, so the 75 drawn from this key falls in the
        // second band. Cards 4 to 7 follow the four weights, which makes it card 5.
        player->randomKey = 777;
        player->carInfo = c.load;
        freshQueue(false);
        EXPECT_EQ(actions()->collectCarItems(point), 1);
        EXPECT_EQ(player->exp, c.exp);
        EXPECT_EQ(player->gold, c.gold);
        // Goes through the four possible cards, so a card paid in addition to the expected one is
        // caught too.
        for (int card = 4; card <= 7; ++card)
            EXPECT_EQ(player->getItems(card), card == c.cardItem ? 1 : 0) << card;
        EXPECT_EQ(player->randomKey, c.keyAfter);
        // The emptied load is what marks it as collected.
        EXPECT_EQ(player->carInfo, "");
        // Collecting is also counted as an operation of type 3.
        EXPECT_EQ(player->getPlayerOptTimes(3, 0), 1);
        EXPECT_EQ(queued(), std::vector<std::string>{"60004|"});
        // A new queue drops the first command, so the empty check below speaks for the second call
        // only.
        freshQueue(false);
        EXPECT_EQ(actions()->collectCarItems(point), 0);  // already collected
        EXPECT_TRUE(queued().empty());
        GameData::getInstance()->setHostPlayer(nullptr);
        drainAutoreleasePool();
    }
}

TEST_F(PlayerManagerTest, LevelUpPaysOncePerPublishAndMeetsNewCharacters) {
    mox::Player* player = bareHost(1);
    // A favour of 7 is put in before the level ups. It differs from the 100 a newly met character
    // gets, so overwriting it would show.
    player->addNpcFavor(30001, 7);
    // Enough for two steps, 50 and then 140, yet each publish may raise the level only once.
    player->exp = 50 + 140;  // two levels at once
    // Publishing the player is what triggers the level up; no action is called in this test.
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 2);
    EXPECT_EQ(player->gold, 100);
    EXPECT_EQ(player->money, 1);
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 3);
    // 150 more gold on top of the 100 from the first step, with one more money.
    EXPECT_EQ(player->gold, 250);
    EXPECT_EQ(player->money, 2);
    // With the experience used for both steps, a further publish must neither raise the level nor
    // pay again.
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 3);
    EXPECT_EQ(player->gold, 250);
    EXPECT_EQ(intIn(player->npcFavor.get(), "30001"), 7);  // an existing favour stays
    EXPECT_FALSE(player->npcFavor->hasKey("30002"));       // not reached yet
    // Level ups are worked out locally and send no command.
    EXPECT_TRUE(queued().empty());

    // Reaching level 4 meets the visitor of that level; a running tutorial defers the window.
    auto* tuto = new TutoLayerSeam();
    tuto->subStage = 2;
    TutoLayerSeam::replaceImplementation(tuto);
    player->exp = 270;
    GameData::getInstance()->setHostPlayer(player);
    EXPECT_EQ(player->level, 4);
    // A character met for the first time starts with a favour of 100.
    EXPECT_EQ(intIn(player->npcFavor.get(), "30002"), 100);
    // The window for level 4 is handed to the tutorial, once, instead of being opened.
    EXPECT_EQ(tuto->deferredLevels, std::vector<int>{4});
}

}  // namespace

namespace {

// A purchase whose texts hold a separator can never be sent: the player is told and its pending
// record is removed, where it used to be submitted again at every game entry.
TEST_F(PlayerManagerTest, UnsendablePurchaseIsReportedAndNotRetried) {
    GameData::getInstance()->initGameInfo();
    // The bars would cut the command and make the rest look like further commands, so this text
    // can never go out as one purchase.
    const std::string unsendable = "{}|60000|2:9";
    // Both records share the product and the time and differ only in the purchase data, from which
    // the record name is made. They must therefore be stored side by side.
    MoxGoldManager::getInstance()->saveBuyIngotInfo("farm.gems.100", "t0", unsendable, "sig");
    MoxGoldManager::getInstance()->saveBuyIngotInfo("farm.gems.100", "t0", "{}", "sig");
    // Stops the test if the two records are not there, because the checks for removal would then
    // prove nothing.
    ASSERT_EQ(MoxGoldManager::pendingRecordNames().size(), 2u);
    bareHost(10);
    EXPECT_EQ(actions()->buyIngotAction("farm.gems.100", "t0", unsendable, "sig"), 2);
    EXPECT_TRUE(queued().empty());
    // The player is told in a dialog, once, and nothing is queued.
    EXPECT_EQ(dialogs_->messages.size(), 1u);
    // Only the record of the refused purchase is removed; the other one must survive.
    EXPECT_EQ(MoxGoldManager::pendingRecordNames(),
              std::vector<std::string>{MoxGoldManager::recordName("{}")});

    // A purchase that can be sent keeps its record until the server confirms it.
    EXPECT_EQ(actions()->buyIngotAction("farm.gems.100", "t0", "{}", "sig"), 1);
    EXPECT_EQ(MoxGoldManager::pendingRecordNames().size(), 1u);
    // The count is still the 1 from the refused purchase, so the accepted one showed no message.
    EXPECT_EQ(dialogs_->messages.size(), 1u);
}

}  // namespace
