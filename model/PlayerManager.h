#pragma once

#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "platform/SingletonSeam.h"

namespace engine {
class Dictionary;
}
namespace mox {
class Player;
}
namespace commandtext {
struct Command;
}
class Reward;
class SystemActivity;
class SystemConfig;
class SystemOrder;

// The player's account, purchase, reward and order actions. Each action checks what the local model
// allows, changes the host player, queues its command and re-publishes the host; the server repeats
// the change when the command arrives. Results: kDone, kRefused (after the out-of-step dialog, a tip,
// or silently), kShort (a purchase or capacity window is open). The actions are defined by topic:
// PlayerManagerAccount.cpp, PlayerManagerShop.cpp, PlayerManagerDaily.cpp, PlayerManagerRewards.cpp
// and PlayerManagerOrders.cpp; the shared steps are in PlayerManager.cpp.
class PlayerManager : public SingletonSeam<PlayerManager> {
public:
    static constexpr int kDone = 1;
    static constexpr int kRefused = 2;
    static constexpr int kShort = 3;

    // Account and log-in: commands only, the replies go to the start-up and log-in screens.
    int requestGameConfigVersionAction();
    int requestPlayerInfoAction(const std::string& uuid, const std::string& password);
    int createPlayerAction(const std::string& name, const std::string& deviceId);
    int createPlayerWithThirdPartAction(int kind, const std::string& name, const std::string& deviceId,
                                        const std::string& s1, const std::string& s2, const std::string& s3);
    int requestThirdPartPlayerAction(int kind, const std::string& s1, const std::string& s2);
    // digest: decodePassword of the typed password.
    int loginByNameAndPasswordActioin(const std::string& name, const std::string& digest);
    int regeditTokenAction(const std::string& token);
    virtual void bindPlayerToThirdPartAction(int kind, const std::string& s1, const std::string& s2,
                                             const std::string& s3);
    // The farm name changes when the reply arrives.
    int changeCityNameAction(const std::string& name);
    int setLoginNameAndPassword(const std::string& name, const std::string& password);
    // Upper-case hexadecimal MD5 of the upper-cased text.
    static std::string decodePassword(std::string_view text);

    // Purchases and currency.
    // n free premium money from an advert; recorded in the daily record first.
    int getFreeGoldAction(int n, const std::string& s1, const std::string& s2);
    int buyIngotAction(const std::string& productId, const std::string& token,
                       const std::string& purchaseData, const std::string& signature);
    // mode 0: value is the premium money to change; else value is a MoneyToGoldConfig row.
    int moneyToGoldAction(int mode, int value, const engine::Point& point);
    // Buys the need (id text -> count) with premium money.
    int buyMaterial(engine::Dictionary* need, const engine::Point& flyFrom, const engine::Point& spendAt,
                    bool animate);
    // The daily offer of the player's current offer row.
    int buyOfferEveryDay();
    int buyHeadImageAction(int k);
    int changeHeadImageAction(int k);
    int changeNotifyAction(int bits);

    // Gifts, rewards and events.
    int getDailyInfoAction();
    int getDailyLiPingCardAction();
    // The lucky wheel: a spin, and buying one more.
    // The prize drawn (null when the data are out of step) goes to the caller that asks for it.
    int openTruntable(engine::RefPtr<engine::Dictionary>* prize = nullptr);
    int addTruntableTime();
    // A mystery box on the map at (tx, ty): opened (paid at 1 or more) or dismissed.
    int openMySteryBox(int box, int paid, float tx, float ty);
    int cancelOpenMySteryBox(int box, int a, int b);
    // Gift cards for the reward of a CardBonusConfig row, through the material gate.
    int changeRewardByLPC(int row);
    // The reward of the achievement row's current phase, the fly-in from the point.
    int getRewardFromArchiveAction(const engine::Point& point, int id);
    int getSystemActivityAction();
    // Hands in n contributions to the running event: its items, paid in gold at their order price.
    int putItemToSystemActivityAction(int n);
    // The reward of the running event's next personal phase, when the score reaches it and it fits.
    int getSystemActivityPersonlRewardAction();
    virtual void getRewardListAction();
    // Claims a reward letter: its items fly in from its gift on the map, and it leaves the list.
    int getRewardAction(Reward* reward);
    virtual void logPlayerOtpInfo(int event, int value);

    // Orders, the delivery cart and the level-up.
    // 1 done, 2 not deliverable or the cart still away, 3 materials missing.
    int finishOrder(SystemOrder* order);
    // As finishOrder, told whether the visitor's figure stands on the map (the server, which sees no
    // map, takes it as there: the visitor window is opened only by tapping the figure).
    int finishOrder(SystemOrder* order, bool visitorOnMap);
    // expired: the order ran out by itself (1) or the player refused it (0).
    int cancelOrder(SystemOrder* order, int expired);
    int speedOrderCool(SystemOrder* order);
    // Redraws the order: its character (a shared draw over favours) and its template and goods.
    void refresh(SystemOrder* order, bool keepTime, bool first);
    // Refill the cart and visitor order slots up to the player's level.
    void refreshPlaceNPCOrder();
    void refreshPlayerNPCOrder();
    int setPlayerTutoAction(int bits);
    // Pays a cart load: experience, gold and a card (-1 draws one, 0 none).
    void showGetItems(int exp, int gold, int card, const engine::Point& point);
    // 1 when a load was collected, 0 when the cart was empty.
    int collectCarItems(const engine::Point& point);
    int addSystemOrderLeaveTime(SystemOrder* order);
    // Runs after the host player took a level.
    virtual void playerLevelUp();

    // The guards of every text a command carries (the views' managers use them too).
    // False (after a tip) when a typed text could add fields to a command.
    static bool checkTypedText(std::string_view text);
    // False (after a log line) when a received text could add fields to a command.
    static bool checkReceivedText(std::string_view what, std::string_view text);
    // Queues the command on the game's command queue.
    static void queue(const commandtext::Command& command);

private:
    // The shared steps of every action.
    static mox::Player* host();
    static SystemConfig* settings();
    static int outOfStep();
    static void publish();
    static void tip(const char* key, const char* fallback);
    // kDone after spending premium money with the spend animation at the point (null: the screen
    // centre), kShort (the premium shop is open) when the host cannot pay.
    static int payMoney(int price, const engine::Point* at);
    // The extra of an amount under an event factor: amount x (factor - 1), truncated; 0 unless above 1.
    static int activityBonus(int amount, float factor);
    // The host's current event while it runs; null (after the "finished" tip) otherwise.
    static SystemActivity* runningEvent(mox::Player& player);
};
