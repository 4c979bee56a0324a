/*
 * Builds the number, argument text and send mode of each server command from typed arguments. A
 * builder forms its text through join, by copying one text whole, or as an empty text when the
 * number says it all, and command packs the result. Nothing here keeps state or sends anything, so
 * the builders can be called in any order. They don't check their texts either: a caller passes
 * free text through isSafeField first, because a separator inside it would shift the fields. The
 * order of the fields in the braces is the order on the wire, so it is part of the message format.
 */
#include "model/CommandText.h"

namespace commandtext {

// Fields keep their list order, and an empty one still takes its place: join({4, "", "ab"}) gives
// "4,,ab". An empty list gives "".
std::string join(std::initializer_list<Field> fields) {
    std::string text;
    bool first = true;
    for (const Field& field : fields) {
        // The flag marks the first field rather than an empty text so far: with a text.empty()
        // test, join({"", "ab"}) would give "ab" instead of ",ab" and lose a field.
        if (!first)
            text += kFieldSeparator;
        text += field.text();
        first = false;
    }
    return text;
}

// Judges a single field, and an empty text passes. A list already joined by ",", such as the
// argument of friendSummaries, fails as a whole even when each name in it passes.
bool isSafeField(std::string_view text) {
    return text.find(kFieldSeparator) == std::string_view::npos &&
           text.find(kCommandSeparator) == std::string_view::npos;
}

// Does not go through join, so a "," inside the purchase data does not split the argument. Three
// separators are written even around empty parts: with S for the separator, ("p1", "t", "", "s")
// gives p1, S, t, S, S, s.
std::string purchaseArgument(std::string_view productId, std::string_view token,
                             std::string_view purchaseData, std::string_view signature) {
    std::string text(productId);
    for (std::string_view part : {token, purchaseData, signature}) {
        text += kPurchaseSeparator;
        text += part;
    }
    return text;
}

namespace {

constexpr bool kImmediate = true;
constexpr bool kBatched = false;

// The text is taken by value and moved, so a joined text reaches the Command without another copy.
// The Command owns its text, so the buffers behind a builder's string_view arguments need not
// outlive the call.
Command command(int type, std::string args, bool immediate) {
    return Command{type, std::move(args), immediate};
}

}  // namespace

Command gameConfigVersion(std::string_view version, std::string_view locale) {
    return command(1000, join({version, locale}), kImmediate);
}

Command playerInfo(std::string_view uuid, std::string_view password) {
    return command(1001, join({uuid, password}), kImmediate);
}

Command createPlayer(std::string_view name, std::string_view deviceId) {
    return command(1002, join({name, deviceId}), kImmediate);
}

// Six fields go out whatever their content: an empty s2 leaves ",," before s3 instead of moving s3
// up a place.
Command createPlayerWithThirdPart(int kind, std::string_view name, std::string_view deviceId,
                                  std::string_view s1, std::string_view s2, std::string_view s3) {
    return command(1003, join({kind, name, deviceId, s1, s2, s3}), kImmediate);
}

Command thirdPartPlayer(int kind, std::string_view s1, std::string_view s2) {
    return command(1005, join({kind, s1, s2}), kImmediate);
}

Command loginByName(std::string_view name, std::string_view digest) {
    return command(1006, join({name, digest}), kImmediate);
}

// A single text is the whole argument, so it is copied directly; join({token}) would give the same
// text.
Command pushToken(std::string_view token) {
    return command(2000, std::string(token), kBatched);
}

Command bindThirdPart(int kind, std::string_view s1, std::string_view s2, std::string_view s3) {
    return command(2003, join({kind, s1, s2, s3}), kImmediate);
}

// Waits for a batch under its own number, while loginByName, which also joins a name and a second
// text, is sent at once. The two are not interchangeable.
Command loginName(std::string_view name, std::string_view password) {
    return command(2006, join({name, password}), kBatched);
}

Command cityName(std::string_view name) {
    return command(60014, std::string(name), kImmediate);
}

// The bits travel as one decimal number: bits 0 and 2 set make 5, sent as "5".
Command notifyOption(int bits) {
    return command(60017, join({bits}), kBatched);
}

Command freeGold(int n, std::string_view s1, std::string_view s2) {
    return command(2001, join({n, s1, s2}), kImmediate);
}

Command buyIngot(std::string_view productId, std::string_view token, std::string_view purchaseData,
                 std::string_view signature) {
    return command(2002, purchaseArgument(productId, token, purchaseData, signature), kImmediate);
}

Command moneyToGold(int mode, int value) {
    return command(2005, join({mode, value}), kBatched);
}

// join does not fit, because here each pair ends with a ",": {{5, 2}, {9, 1}} gives "5:2,9:1,".
// Pairs keep the order of the vector, and an id that occurs twice is written twice, not summed. An
// empty vector still yields a command, with an empty text.
Command buyMaterial(const std::vector<std::pair<int, int>>& bought) {
    std::string text;
    for (const auto& [id, count] : bought)
        text += std::to_string(id) + ":" + std::to_string(count) + kFieldSeparator;
    return command(60000, std::move(text), kBatched);
}

// The number alone carries the request, so the text stays empty.
Command dailyOffer() {
    return command(60008, "", kBatched);
}

Command buyHead(int k) {
    return command(60015, join({k}), kBatched);
}

Command changeHead(int k) {
    return command(60016, join({k}), kBatched);
}

Command dailyInfo() {
    return command(60010, "", kBatched);
}

Command giftCards() {
    return command(60011, "", kBatched);
}

Command openWheel() {
    return command(60005, "", kBatched);
}

Command wheelTime() {
    return command(60006, "", kBatched);
}

// paid is written as the int it is, with no reduction to 0 or 1, unlike the bool of
// refreshHireList.
Command openBox(int box, int paid) {
    return command(60007, join({box, paid}), kBatched);
}

Command cancelBox(int box) {
    return command(60009, join({box}), kBatched);
}

Command cardExchange(int row) {
    return command(60012, join({row}), kBatched);
}

Command archiveReward(int id) {
    return command(60013, join({id}), kBatched);
}

// Sent at once, while the other event and reward commands next to it wait for a batch.
Command systemActivity() {
    return command(60018, "", kImmediate);
}

Command activityContribution(int n) {
    return command(60019, join({n}), kBatched);
}

Command activityPersonalReward() {
    return command(60020, "", kBatched);
}

Command rewardList() {
    return command(60021, "", kBatched);
}

// The key is the entire argument, so a "," inside it would turn one field into two.
Command claimReward(std::string_view rewardKey) {
    return command(60022, std::string(rewardKey), kBatched);
}

Command otpInfo(int event, int value) {
    return command(2008, join({event, value}), kBatched);
}

Command finishOrder(int orderId) {
    return command(60001, join({orderId}), kBatched);
}

Command cancelOrder(int orderId, int expired) {
    return command(60002, join({orderId, expired}), kBatched);
}

Command speedOrderCool(int orderId) {
    return command(60003, join({orderId}), kBatched);
}

Command collectCar() {
    return command(60004, "", kBatched);
}

Command orderLeaveTime(int orderId) {
    return command(60023, join({orderId}), kBatched);
}

Command tutoStage(int bits) {
    return command(2007, join({bits}), kBatched);
}

// The first field is a kind here, but an objectId in placeStoredBuilding, moveBuilding and
// storeBuilding. All of them are plain ints, so the compiler does not notice a mix-up. Kind 12 at
// 30, 41 with flip 1 gives "12,30,41,1".
Command placeBuilding(int kind, int tx, int ty, int flip) {
    return command(10000, join({kind, tx, ty, flip}), kBatched);
}

Command placeStoredBuilding(int objectId, int tx, int ty, int flip) {
    return command(10011, join({objectId, tx, ty, flip}), kBatched);
}

Command moveBuilding(int objectId, int tx, int ty, int flip) {
    return command(10001, join({objectId, tx, ty, flip}), kBatched);
}

Command storeBuilding(int objectId, int tx, int ty, int flip) {
    return command(10002, join({objectId, tx, ty, flip}), kBatched);
}

Command raiseStorage(int objectId) {
    return command(10003, join({objectId}), kBatched);
}

Command buyStarExp(int objectId) {
    return command(10004, join({objectId}), kBatched);
}

Command finishConstruction(int objectId) {
    return command(10005, join({objectId}), kBatched);
}

Command openConstruction(int objectId) {
    return command(10007, join({objectId}), kBatched);
}

Command addCapacity(int objectId) {
    return command(10008, join({objectId}), kBatched);
}

Command repairBuilding(int objectId) {
    return command(10009, join({objectId}), kBatched);
}

Command openLand(int areaId) {
    return command(10010, join({areaId}), kBatched);
}

Command buyAnimal(int kind, int buildingId) {
    return command(20000, join({kind, buildingId}), kBatched);
}

// The animal comes before its building, as in speedUpAnimal and collectAnimal; fillBowl names no
// animal and starts with the building.
Command feedAnimal(int animalId, int buildingId, int bowl) {
    return command(20001, join({animalId, buildingId, bowl}), kBatched);
}

Command speedUpAnimal(int animalId, int buildingId) {
    return command(20002, join({animalId, buildingId}), kBatched);
}

Command collectAnimal(int animalId, int buildingId) {
    return command(20003, join({animalId, buildingId}), kBatched);
}

Command fillBowl(int buildingId, int bowl) {
    return command(20004, join({buildingId, bowl}), kBatched);
}

Command seedField(int objectId, int cropId) {
    return command(30000, join({objectId, cropId}), kBatched);
}

Command harvestField(int objectId) {
    return command(30001, join({objectId}), kBatched);
}

Command speedUpField(int objectId) {
    return command(30002, join({objectId}), kBatched);
}

Command queueProduct(int objectId, int itemId) {
    return command(40000, join({objectId, itemId}), kBatched);
}

Command collectProduct(int objectId) {
    return command(40001, join({objectId}), kBatched);
}

Command speedUpProduct(int objectId, int itemId) {
    return command(40002, join({objectId, itemId}), kBatched);
}

Command harvestTree(int objectId) {
    return command(50000, join({objectId}), kBatched);
}

Command speedUpTree(int objectId) {
    return command(50001, join({objectId}), kBatched);
}

Command removeTree(int objectId) {
    return command(50002, join({objectId}), kBatched);
}

Command askTreeHelp(int objectId) {
    return command(50003, join({objectId}), kImmediate);
}

// Number and text share one list because Field converts both: object 8 and uuid "u1" give "8,u1".
Command helpTree(int objectId, std::string_view farmUuid) {
    return command(50004, join({objectId, farmUuid}), kImmediate);
}

Command confirmTreeHelp(int objectId) {
    return command(50005, join({objectId}), kBatched);
}

Command thankTreeHelper(int objectId) {
    return command(50006, join({objectId}), kBatched);
}

// Takes a list index where the tree commands above take an objectId, and its number belongs to the
// 10000 range of the building commands.
Command clearObstacle(int obstacleIndex) {
    return command(10006, join({obstacleIndex}), kBatched);
}

// Five ints in a row, so swapped arguments still compile. Item 7, count 10, price 120, useAd 1 and
// slot 2 give "7,10,120,1,2".
Command listOrder(int item, int count, int price, int useAd, int slot) {
    return command(90000, join({item, count, price, useAd, slot}), kImmediate);
}

Command advertiseOrder(int slot) {
    return command(90001, join({slot}), kImmediate);
}

Command withdrawOrder(int slot) {
    return command(90002, join({slot}), kImmediate);
}

Command newspaper(int paid) {
    return command(90003, join({paid}), kImmediate);
}

// The owner must have passed isSafeField: slot 3 with owner "a,b" would give "3,a,b", three fields
// instead of two.
Command buyOrder(int slot, std::string_view owner) {
    return command(90004, join({slot, owner}), kImmediate);
}

Command collectOrder(int slot) {
    return command(90005, join({slot}), kImmediate);
}

Command buyOrderSlot() {
    return command(90006, "", kBatched);
}

Command payAdvertWait() {
    return command(90007, "", kBatched);
}

Command friendList() {
    return command(80000, "", kImmediate);
}

Command askFriend(std::string_view name) {
    return command(80001, std::string(name), kImmediate);
}

Command agreeFriend(std::string_view name) {
    return command(80002, std::string(name), kImmediate);
}

Command disagreeFriend(std::string_view name) {
    return command(80003, std::string(name), kImmediate);
}

Command removeFriend(std::string_view name) {
    return command(80004, std::string(name), kImmediate);
}

Command findFriend(std::string_view referralCode) {
    return command(80005, std::string(referralCode), kImmediate);
}

Command extendFriendLimit() {
    return command(80006, "", kImmediate);
}

Command visitFarm(std::string_view name) {
    return command(80007, std::string(name), kImmediate);
}

// This text may hold ",": several names arrive as "ann,bob" and go in untouched. The check with
// isSafeField therefore belongs on each name before the names are joined.
Command friendSummaries(std::string_view names) {
    return command(80008, std::string(names), kBatched);
}

Command recommendedFriends() {
    return command(80009, "", kImmediate);
}

Command friendDetail(std::string_view name) {
    return command(80010, std::string(name), kImmediate);
}

// Waits for a batch, while friendDetail, which takes the same kind of name, is sent at once.
Command likeFriend(std::string_view name) {
    return command(80011, std::string(name), kBatched);
}

Command backToHome() {
    return command(2004, "", kImmediate);
}

Command cheatLevelUp() {
    return command(3000, "", kImmediate);
}

// The amount is not limited here; a negative one goes out with its sign, as "-50".
Command cheatAddMoney(int amount) {
    return command(3001, join({amount}), kImmediate);
}

// Sends a position, where fireAdventurer and nameHelper send an npcId. Both are ints, so passing
// the wrong one still compiles.
Command employNpc(int position) {
    return command(70002, join({position}), kBatched);
}

// Field has no constructor for bool, so the flag becomes an int first: true gives "1" and false
// gives "0".
Command refreshHireList(bool paid) {
    return command(70003, join({paid ? 1 : 0}), kBatched);
}

Command addHireSlot() {
    return command(70004, "", kBatched);
}

Command fireAdventurer(int npcId) {
    return command(70005, join({npcId}), kBatched);
}

Command nameHelper(int npcId) {
    return command(70006, join({npcId}), kBatched);
}

Command endAdventurerRest(int npcId) {
    return command(70007, join({npcId}), kBatched);
}

// The NPC comes first and the building second: NPC 7, building 12 and level 3 give "7,12,3".
Command addToParty(int npcId, int buildingId, int level) {
    return command(70102, join({npcId, buildingId, level}), kBatched);
}

// Adding needs the friend's name beside the building, while removeFriendHelper sends the building
// alone.
Command addFriendHelper(int buildingId, std::string_view friendName) {
    return command(70103, join({buildingId, friendName}), kBatched);
}

Command startExplore(int buildingId) {
    return command(70104, join({buildingId}), kBatched);
}

Command endExplore(int buildingId) {
    return command(70105, join({buildingId}), kBatched);
}

Command speedUpExplore(int buildingId) {
    return command(70106, join({buildingId}), kBatched);
}

// The building comes first, the reverse of addToParty: building 12 and NPC 7 give "12,7".
Command leaveParty(int buildingId, int npcId) {
    return command(70108, join({buildingId, npcId}), kBatched);
}

Command useClover(int buildingId) {
    return command(70109, join({buildingId}), kBatched);
}

Command removeFriendHelper(int buildingId) {
    return command(70110, join({buildingId}), kBatched);
}

}  // namespace commandtext
