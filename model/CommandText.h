#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// Argument texts of the commands sent to the server. Fields are joined with "," and commands with
// "|", so a text field must hold neither: isSafeField is the check made before a text reaches a
// command. Every command is built here from typed fields: its number, its argument and whether it
// is sent at once.
namespace commandtext {

inline constexpr char kFieldSeparator = ',';
inline constexpr char kCommandSeparator = '|';

// One typed field of an argument text.
class Field {
public:
    template <typename T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>)
        Field(T value)  // NOLINT: implicit so that call sites read {kind, name}
        : text_(std::to_string(value)) {}
    Field(std::string_view text) : text_(text) {}         // NOLINT
    Field(const std::string& text) : text_(text) {}       // NOLINT
    Field(const char* text) : text_(text ? text : "") {}  // NOLINT

    const std::string& text() const { return text_; }

private:
    std::string text_;
};

// The fields joined by ",".
std::string join(std::initializer_list<Field> fields);

// False when the text could add a field or a command to an argument.
bool isSafeField(std::string_view text);

// The purchase-confirmation argument: product id, token, purchase data and signature joined by the
// fixed separator of that command.
std::string purchaseArgument(std::string_view productId, std::string_view token,
                             std::string_view purchaseData, std::string_view signature);
inline constexpr std::string_view kPurchaseSeparator = "topjbpdhwvrgeunv";

// One command for the queue (DataManager::addCommand): number, argument text, sent at once or batched.
struct Command {
    int type = 0;
    std::string args;
    bool immediate = false;
};

// Account and log-in.
Command gameConfigVersion(std::string_view version, std::string_view locale);
Command playerInfo(std::string_view uuid, std::string_view password);
Command createPlayer(std::string_view name, std::string_view deviceId);
Command createPlayerWithThirdPart(int kind, std::string_view name, std::string_view deviceId,
                                  std::string_view s1, std::string_view s2, std::string_view s3);
Command thirdPartPlayer(int kind, std::string_view s1, std::string_view s2);
Command loginByName(std::string_view name, std::string_view digest);
Command pushToken(std::string_view token);
Command bindThirdPart(int kind, std::string_view s1, std::string_view s2, std::string_view s3);
Command loginName(std::string_view name, std::string_view password);
Command cityName(std::string_view name);
Command notifyOption(int bits);

// Purchases, currency and materials.
Command freeGold(int n, std::string_view s1, std::string_view s2);
Command buyIngot(std::string_view productId, std::string_view token, std::string_view purchaseData,
                 std::string_view signature);
Command moneyToGold(int mode, int value);
// Every bought entry as id ":" count followed by "," (the last "," stays).
Command buyMaterial(const std::vector<std::pair<int, int>>& bought);
Command dailyOffer();
Command buyHead(int k);
Command changeHead(int k);

// Friends and the daily record.
Command dailyInfo();
Command giftCards();

// Events and rewards.
Command openWheel();
Command wheelTime();
Command openBox(int box, int paid);
Command cancelBox(int box);
Command cardExchange(int row);
Command archiveReward(int id);
Command systemActivity();
Command activityContribution(int n);
Command activityPersonalReward();
Command rewardList();
Command claimReward(std::string_view rewardKey);
Command otpInfo(int event, int value);

// Orders, the delivery cart and the tutorial stage.
Command finishOrder(int orderId);
Command cancelOrder(int orderId, int expired);
Command speedOrderCool(int orderId);
Command collectCar();
Command orderLeaveTime(int orderId);
Command tutoStage(int bits);

// Buildings on the map, storage and land.
Command placeBuilding(int kind, int tx, int ty, int flip);
Command placeStoredBuilding(int objectId, int tx, int ty, int flip);
Command moveBuilding(int objectId, int tx, int ty, int flip);
// The building's last place goes with it into storage.
Command storeBuilding(int objectId, int tx, int ty, int flip);
Command raiseStorage(int objectId);
Command buyStarExp(int objectId);
Command finishConstruction(int objectId);
Command openConstruction(int objectId);
Command addCapacity(int objectId);
Command repairBuilding(int objectId);
Command openLand(int areaId);

// Animals in their pens and pet houses (bowl 0 for poultry).
Command buyAnimal(int kind, int buildingId);
Command feedAnimal(int animalId, int buildingId, int bowl);
Command speedUpAnimal(int animalId, int buildingId);
Command collectAnimal(int animalId, int buildingId);
Command fillBowl(int buildingId, int bowl);

// The farm kinds: crop fields, production machines, fruit trees and obstacles.
Command seedField(int objectId, int cropId);
Command harvestField(int objectId);
Command speedUpField(int objectId);
Command queueProduct(int objectId, int itemId);
Command collectProduct(int objectId);
// The item that was in production when it was finished at once.
Command speedUpProduct(int objectId, int itemId);
Command harvestTree(int objectId);
Command speedUpTree(int objectId);
Command removeTree(int objectId);
// Sent at once: the friends see the request, and the owner hears of the help, without a batch's wait.
Command askTreeHelp(int objectId);
Command helpTree(int objectId, std::string_view farmUuid);
Command confirmTreeHelp(int objectId);
Command thankTreeHelper(int objectId);
// The obstacle's index in the settings' list of initial obstacles.
Command clearObstacle(int obstacleIndex);

// The roadside shop and the newspaper (slots are positions from 1; owner is an account name).
Command listOrder(int item, int count, int price, int useAd, int slot);
Command advertiseOrder(int slot);
Command withdrawOrder(int slot);
Command newspaper(int paid);
Command buyOrder(int slot, std::string_view owner);
Command collectOrder(int slot);
Command buyOrderSlot();
Command payAdvertWait();

// Friends, visits and the way home. Account names and searched ids go in as they are: the caller
// checks them (isSafeField) first.
Command friendList();
Command askFriend(std::string_view name);
Command agreeFriend(std::string_view name);
Command disagreeFriend(std::string_view name);
Command removeFriend(std::string_view name);
Command findFriend(std::string_view referralCode);
Command extendFriendLimit();
Command visitFarm(std::string_view name);
// The names joined by ",".
Command friendSummaries(std::string_view names);
Command recommendedFriends();
Command friendDetail(std::string_view name);
Command likeFriend(std::string_view name);
Command backToHome();

// Developer cheats.
Command cheatLevelUp();
Command cheatAddMoney(int amount);

// The tavern and the explorations (sent batched).
Command employNpc(int position);
// paid 1, the free redraw 0.
Command refreshHireList(bool paid);
Command addHireSlot();
Command fireAdventurer(int npcId);
Command nameHelper(int npcId);
Command endAdventurerRest(int npcId);
Command addToParty(int npcId, int buildingId, int level);
// The friend's account name as the server sent it (checked to hold no separator).
Command addFriendHelper(int buildingId, std::string_view friendName);
Command startExplore(int buildingId);
Command endExplore(int buildingId);
Command speedUpExplore(int buildingId);
Command leaveParty(int buildingId, int npcId);
Command useClover(int buildingId);
Command removeFriendHelper(int buildingId);

}  // namespace commandtext
