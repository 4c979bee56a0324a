/*
 * Commands gather as texts in a queue and leave as one batch, either at once or when the frame
 * tick finds the submit interval over. From then until a reply that is not a pushed event arrives,
 * new commands only queue up and the tick times the reply instead. A reply passes the error check,
 * then the dispatch by command number, then the keys for extra items and the player record; a
 * batch reply sends its elements down the same path. One timestamp serves the submit timer, the
 * reply time-out and the keep-alive, so setting it elsewhere moves all three.
 */
#include "state/DataManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "engine/base/Array.h"
#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "model/CommandText.h"
#include "model/GameConfig.h"
#include "model/GameError.h"
#include "model/Player.h"
#include "model/PlayerDailyInfo.h"
#include "model/PlayerManager.h"
#include "model/SystemActivity.h"
#include "model/SystemConfig.h"
#include "net/MoxWebSocketManager.h"
#include "net/codec/MoxASObject.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/CommandManager.h"
#include "state/FriendReplies.h"
#include "state/GameData.h"
#include "state/MoxGoldManager.h"
#include "state/RewardListReplies.h"
#include "state/RoadsideReplies.h"
#include "state/ScreenSeams.h"

namespace {

constexpr const char* kWaiting = "NOTIFIC_WAITING";
constexpr const char* kCancelWaiting = "NOTIFIC_CANCEL_WAITING";
constexpr int kReplyOverdueSite = 7;
constexpr int kServerErrorSite = 8;
constexpr const char* kUnknownErrorMessage = "未知错误";
// The class of the server's error object.
constexpr std::string_view kErrorClassName = "com.velquorn.zelk.model.GameError";
constexpr int kFreeGoldCommand = 2001;
constexpr int kBuyIngotCommand = 2002;
constexpr int kDailyInfoCommand = 60010;
constexpr int kChangeNameCommand = 60014;
constexpr int kSystemActivityCommand = 60018;
// Pushed news of activities: posted, then the activities are asked for again.
constexpr int kNewActivityEvent = 61001;
constexpr int kActivityChangedEvent = 61002;
constexpr int kActivityEndedEvent = 61004;
// The roadside shop's replies with a handling of their own, and its pushed slot.
constexpr int kListOrderCommand = 90000;
constexpr int kWithdrawOrderCommand = 90002;
constexpr int kNewspaperCommand = 90003;
constexpr int kBuyOrderCommand = 90004;
constexpr int kOrderChangedEvent = 91004;
// The reward letters: the whole list, and new ones pushed.
constexpr int kRewardListCommand = 60021;
constexpr int kNewRewardEvent = 61003;

// Server error codes with a handling of their own.
constexpr int kErrorGeneral = 1;
constexpr int kErrorUnknown = -1;
constexpr int kErrorSessionExpired = 64;
constexpr int kErrorMaintenance = 67;
constexpr int kErrorOutOfStep = 70;

// Commands whose screens show their own errors.
constexpr std::array<int, 6> kOwnErrorCommands{1001, 1003, 1005, 1006, 2003, 2006};
// Events the server sends on its own.
constexpr std::array<int, 11> kPushedEvents{51004, 61001, 61002, 61003, 61004, 81001,
                                            81002, 81004, 81005, 81006, 91004};

void post(const std::string& name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

bool isNull(const mox::MoxASObject* node) {
    return node == nullptr || node->getType() == mox::kAmfNull;
}

// The purchase data of a queued purchase report ("2002|" and product id, token, purchase data and
// signature joined by the report's separator); nothing for any other command.
std::optional<std::string> reportedPurchase(const std::string& command) {
    const std::string prefix = std::to_string(kBuyIngotCommand) + "|";
    if (!command.starts_with(prefix))
        return std::nullopt;
    std::vector<std::string> fields =
        velquorn_split(std::string_view(command).substr(prefix.size()), commandtext::kPurchaseSeparator);
    // A report that does not split into four fields gives an empty text, not nothing: it still
    // takes its place in the list, so that later replies are matched to the right report.
    return fields.size() == 4 ? fields[2] : std::string();
}

}  // namespace

double DataManager::now() {
    return engine::Clock::monotonicSeconds();
}

// A number missing from the list would end the wait for the batch in flight when its event
// arrives, and the next batch could go out too early.
bool DataManager::isPushedEvent(int type) {
    return std::find(kPushedEvents.begin(), kPushedEvents.end(), type) != kPushedEvents.end();
}

// While a reply is awaited the command only joins the queue, even an immediate one, and
// lastSendTime_ is left alone because it times that reply. Otherwise only the command that makes
// the queue non-empty starts the submit timer; later ones do not push it back, so with a commit
// time of 3, commands added at 0 s and 2 s leave together at about 3 s.
void DataManager::addCommand(int type, const char* args, int immediate) {
    queue_.push_back(std::to_string(type) + "|" + (args ? args : ""));
    if (awaitingReply_)
        return;
    if (immediate > 0) {
        commitToServer();
    } else if (queue_.size() == 1) {
        lastSendTime_ = now();
    }
}

// Has no check of its own for a batch in flight; addCommand and the tick call it only when there
// is none. A second call during the wait would replace sentPurchases_ and restart the reply
// time-out.
void DataManager::commitToServer() {
    if (queue_.empty())
        return;
    GameData* data = GameData::getInstance();
    overlayPending_ = data->isInGame && !data->isSwitchingFarms;
    awaitingReply_ = true;
    timeoutReported_ = false;
    ++sequence_;
    lastSendTime_ = now();
    std::vector<std::string> batch;
    // The swap empties the queue before sending, so commands added from here on belong to the next
    // batch.
    batch.swap(queue_);
    sentPurchases_.clear();
    // Kept in send order, because a 2002 reply is matched to its report by position alone.
    for (const std::string& command : batch) {
        if (std::optional<std::string> purchase = reportedPurchase(command))
            sentPurchases_.push_back(std::move(*purchase));
    }
    MoxWebSocketManager::getInstance()->sendCommand(batch, sequence_);
}

void DataManager::tickForSubmitCommand() {
    double current = now();
    double elapsed = current - lastSendTime_;
    GameData* data = GameData::getInstance();
    if (awaitingReply_) {
        // The time-out is tested before the overlay. With the defaults of 3 and 30, a silent
        // server brings up the overlay at 3 s, if commitToServer armed it, and the network dialog
        // at 30 s, each once per batch.
        if (elapsed >= restartWaitTime_) {
            // Reported once per batch: the dialog stays until its answer restarts the game.
            if (timeoutReported_)
                return;
            timeoutReported_ = true;
            engine::log("DataManager::tickForSubmitCommand > 30,%f,%f", current, lastSendTime_);
            post(kCancelWaiting);
            DialogManagerSeam::get()->showNetWorkError(true, kReplyOverdueSite);
        } else if (elapsed >= showReqTime_ && overlayPending_) {
            overlayPending_ = false;
            post(kWaiting);
        }
        return;
    }
    // Reached only when no reply is awaited, so an overlay still on the screen has nothing left to
    // wait for.
    if (data->isWaitingShown)
        post(kCancelWaiting);
    if (!queue_.empty()) {
        if (elapsed >= commitTime_)
            commitToServer();
    } else if (tickTime_ > 0 && elapsed > tickTime_ && data->isInGame) {
        // The keep-alive goes through the queue like other commands and, as its first entry,
        // restarts the timer. With a tick time of 60 and a commit time of 3 it is queued just
        // after 60 s of quiet and sent about 3 s later.
        addCommand(kKeepAliveCommand, "", 0);
    }
}

void DataManager::onConfigReadSucc() {
    SystemConfig* row = GameData::getSystemConfig();
    if (!row)
        return;
    // Zero or negative intervals fall back to the defaults, since they would make the time-out
    // fire or the batch leave at once. tickTime_ is taken as it stands, and zero or less turns the
    // keep-alive off.
    restartWaitTime_ = row->restartWaitTime > 0 ? row->restartWaitTime : kDefaultRestartWaitTime;
    showReqTime_ = row->showReqTime > 0 ? row->showReqTime : kDefaultShowReqTime;
    commitTime_ = row->commitTime > 0 ? row->commitTime : kDefaultCommitTime;
    tickTime_ = row->tickTime;
}

// A null reply counts as type 0, which is no pushed event: it ends the wait and is then handled as
// an unknown error.
void DataManager::handleSocketReply(mox::MoxASObject* reply) {
    int type = reply ? GameConfig::intValue(reply->valueForKey("c")) : 0;
    // Only the answer to the batch in flight ends the wait; a pushed event leaves it running.
    if (!isPushedEvent(type)) {
        awaitingReply_ = false;
        // Handed over before the dispatch, because a handler may send a new batch, and that batch
        // refills sentPurchases_.
        answeredPurchases_.assign(sentPurchases_.begin(), sentPurchases_.end());
        sentPurchases_.clear();
    }
    if (!reply) {
        checkIsErrorObject(nullptr, type);
    } else {
        if (mox::MoxASObject* time = reply->valueForKey("s"); !isNull(time)) {
            // The game counts seconds in 32-bit integers: a server time before 1970, past their range
            // or not a number at all is refused, and the clock keeps its offset.
            const double seconds = time->getDoubleValue();
            if (std::isfinite(seconds) && seconds >= 0 && seconds <= std::numeric_limits<std::int32_t>::max())
                GameData::getInstance()->serverTimeOffset = seconds - millisecondNow();
        }
        mox::MoxASObject* payload = reply->valueForKey("o");
        // An error payload goes no further. Otherwise the item and player keys are read after the
        // handler, even when the dispatch stopped at a download notice.
        if (!checkIsErrorObject(payload, type)) {
            handleResponseCommand(type, payload);
            handNormalDataBack(payload);
        }
    }
    // A report the reply did not answer (an error, a missing sub-reply) keeps its record.
    answeredPurchases_.clear();
}

std::optional<std::string> DataManager::takeAnsweredPurchase() {
    if (answeredPurchases_.empty())
        return std::nullopt;
    std::string purchase = std::move(answeredPurchases_.front());
    answeredPurchases_.pop_front();
    return purchase;
}

// A payload of another class, or one that GameError cannot read, returns 0 and is dispatched as a
// normal reply. A missing or null payload keeps code -1 and ends in the network error dialog.
int DataManager::checkIsErrorObject(mox::MoxASObject* payload, int type) {
    int code = kErrorUnknown;
    std::string message = kUnknownErrorMessage;
    engine::RefPtr<mox::GameError> error;
    if (!isNull(payload)) {
        if (payload->getClassName() != kErrorClassName)
            return 0;
        error = mox::GameError::generateByAmf(payload);
        if (!error)
            return 0;
        code = error->errorCode;
        message = error->errorMessage;
    }
    post(kCancelWaiting);
    DialogManagerSeam* dialogs = DialogManagerSeam::get();
    switch (code) {
        case kErrorGeneral:
        case kErrorUnknown:
            dialogs->showNetWorkError(false, kServerErrorSite);
            break;
        case kErrorSessionExpired:
            dialogs->showSessionTimeout();
            break;
        case kErrorMaintenance:
            dialogs->showSystemInRemian(message);
            break;
        case kErrorOutOfStep:
            GameData::getInstance()->throwDataNoSync();
            break;
        default:
            // Only an error object gets here (a missing payload is code -1).
            if (std::find(kOwnErrorCommands.begin(), kOwnErrorCommands.end(), type) !=
                kOwnErrorCommands.end()) {
                // The error object goes out under the same name that a good reply would use, so an
                // observer must tell the two apart.
                post(CommandManager::getCommandTypeListner(type), error.get());
            } else {
                GameData::getInstance()->throwDataNoSync();
            }
            break;
    }
    return 1;
}

bool DataManager::applyCommonKeys(mox::MoxASObject* payload) {
    if (!payload)
        return true;
    GameData* data = GameData::getInstance();
    // The presence of the key is enough, whatever its value. The handler for the command is
    // skipped even when no address comes with it.
    if (payload->valueForKey("needDownLoad")) {
        if (mox::MoxASObject* url = payload->valueForKey("downloadUrl")) {
            data->downloadUrl = GameConfig::textValue(url);
            DialogManagerSeam::get()->showNeedDownloadNewClient(data->downloadUrl);
        }
        return false;
    }
    // The first non-zero change code stays until something else resets it, and later replies then
    // alter neither the code nor the version.
    if (mox::MoxASObject* change = payload->valueForKey("gameConfig");
        change && data->configChangeCode == 0) {
        data->configChangeCode = GameConfig::intValue(change);
        if (mox::MoxASObject* version = payload->valueForKey("gcVersion"))
            data->configVersion = GameConfig::intValue(version);
    }
    mox::MoxASObject* flash = payload->valueForKey("flash");
    mox::MoxASObject* flashType = payload->valueForKey("flashType");
    if (flash && flashType) {
        std::string text = GameConfig::textValue(flash);
        if (GameConfig::intValue(flashType) != 0) {
            DialogManagerSeam::get()->showCommonMessage(text);
        } else {
            TipManagerSeam::get()->showTipInfo(text);
        }
    }
    return true;
}

// Walks the sub-replies in order, which keeps purchase replies in step with their reports. An
// element that is null or has no command number is skipped without stopping the rest.
void DataManager::dispatchBatch(mox::MoxASObject* payload) {
    mox::MoxASObject* list = payload ? payload->valueForKey("seqCommand") : nullptr;
    if (!list || !list->getChildren())
        return;
    // A handler may add commands (and so touch nothing of the list), but keep the list alive anyway.
    engine::RefPtr<mox::MoxASObject> hold(list);
    for (std::size_t i = 0; i < list->getChildCount(); ++i) {
        mox::MoxASObject* element = list->getChildAt(i);
        if (isNull(element))
            continue;
        mox::MoxASObject* command = element->valueForKey("c");
        if (!command)
            continue;
        int type = GameConfig::intValue(command);
        // Each sub-reply may be an error object of its own; an error for a report keeps its record.
        if (checkIsErrorObject(element, type)) {
            // Takes the failed report out of the line without clearing its stored record. If
            // reports A and B were sent and the reply to A is an error, the next 2002 reply then
            // finds B, not A.
            if (type == kBuyIngotCommand)
                takeAnsweredPurchase();
            continue;
        }
        handleResponseCommand(type, element);
        handNormalDataBack(element);
    }
}

// Runs for a single reply and again for the sub-replies of a batch. Cases with their own handling
// return without the general notification at the end, so a screen that listens for a command
// handled here gets news only if its case posts.
void DataManager::handleResponseCommand(int type, mox::MoxASObject* payload) {
    if (!applyCommonKeys(payload))
        return;
    switch (type) {
        case kBatchReplyCommand:
            dispatchBatch(payload);
            return;
        case kServerMessageCommand: {
            std::string key = GameConfig::textValue(payload->valueForKey("ms"));
            std::string text = getLocalizedString(key.c_str(), key.c_str());
            DialogManagerSeam::get()->showMessageFromServer(text,
                                                            GameConfig::intValue(payload->valueForKey("mt")),
                                                            GameConfig::intValue(payload->valueForKey("dt")));
            return;
        }
        case kNewActivityEvent:
        case kActivityChangedEvent:
        case kActivityEndedEvent: {
            post(CommandManager::getCommandTypeListner(type), payload);
            TutoLayerSeam* tutorial = TutoLayerSeam::get();
            if (type == kNewActivityEvent && tutorial->subStage < 1)
                TopLayerSeam::get()->showHasNewActivityAni();
            PlayerManager::getInstance()->getSystemActivityAction();
            return;
        }
        case kFreeGoldCommand:
            TipManagerSeam::get()->showTipInfo(getLocalizedString("getFreeGoldSucc", "获取钻石成功！"));
            return;
        case kBuyIngotCommand:
            onPurchaseReported(payload);
            return;
        case kDailyInfoCommand:
            applyDailyInfo(payload);
            // The friends window's visitors tab refreshes on it.
            post(CommandManager::getCommandTypeListner(type), payload);
            return;
        case kChangeNameCommand:
            applyNameChange(payload);
            return;
        case kSystemActivityCommand:
            applyActivities(payload);
            post(CommandManager::getCommandTypeListner(type), payload);
            return;
        // The roadside shop and the newspaper.
        case kListOrderCommand:
        case kWithdrawOrderCommand:
            RoadsideReplies::applySlot(payload);
            return;
        case kNewspaperCommand:
            RoadsideReplies::applyNewspaper(payload);
            return;
        case kBuyOrderCommand:
            RoadsideReplies::applyPurchase(payload);
            return;
        case kOrderChangedEvent:
            RoadsideReplies::applyPushedSlot(payload);
            return;
        // The reward letters.
        case kRewardListCommand:
            rewardlistreplies::applyRewardList(payload);
            return;
        case kNewRewardEvent:
            rewardlistreplies::addPushedRewards(payload);
            return;
        // FriendReplies gets the first chance; a type it does not claim is posted, for example
        // 1001 as "commandType:1001".
        default:
            // The friends, the visits and the way home, the help on a friend's tree and the binding.
            if (FriendReplies::handle(type, payload))
                return;
            // The log-in replies (1000-1003) and every command without a handler of its own.
            post(CommandManager::getCommandTypeListner(type), payload);
            return;
    }
}

// A record that cannot be read leaves the old one in place, unlike the activities, which are
// cleared.
void DataManager::applyDailyInfo(mox::MoxASObject* payload) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (!host || !payload)
        return;
    // The record stamps its time of receipt.
    if (PlayerDailyInfo* daily = PlayerDailyInfo::generateByAmf(payload->valueForKey("PlayerDailyInfo")))
        host->dailyInfo = daily;
}

void DataManager::applyNameChange(mox::MoxASObject* payload) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    TipManagerSeam* tips = TipManagerSeam::get();
    if (payload && GameConfig::intValue(payload->valueForKey("succ")) > 0) {
        if (host) {
            host->showName = GameConfig::textValue(payload->valueForKey("name"));
            // Counted here, not at OK: a name the server refuses does not count.
            host->addPlayerOptTimes(kRenameOperation, 0);
        }
        tips->showTipInfo(getLocalizedString("changeNameSucc", "change name succ"));
    } else {
        tips->showTipInfo(getLocalizedString("invalidname", "invalid name"));
    }
}

void DataManager::applyActivities(mox::MoxASObject* payload) {
    mox::Player* host = GameData::getInstance()->getPlayer();
    if (!host || !payload)
        return;
    // A missing key leaves the player without that activity.
    host->curActivity = SystemActivity::generateByAmf(payload->valueForKey("curActivity"));
    host->lastActivity = SystemActivity::generateByAmf(payload->valueForKey("lastActivity"));
}

// Only succ equal to 1 counts as success. The stored record to clear comes from the front of the
// answered list, so this must run once for each 2002 reply that is no error object, in reply
// order.
void DataManager::onPurchaseReported(mox::MoxASObject* payload) {
    mox::MoxASObject* succ = payload ? payload->valueForKey("succ") : nullptr;
    if (GameConfig::intValue(succ) == 1) {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("SHOP_BuySuccMsg", "购买成功！"));
    } else {
        TipManagerSeam::get()->showTipInfo(getLocalizedString("SHOP_BuyFailedMsg", "购买失败！"));
    }
    // Answered either way: only this report's record goes, never that of a report still unanswered.
    if (std::optional<std::string> purchase = takeAnsweredPurchase())
        MoxGoldManager::getInstance()->clearBuyIngotInfo(*purchase);
    if (mox::Player* host = GameData::getInstance()->getPlayer(); host && host->thirdPartID.empty()) {
        DialogManagerSeam::get()->showCommonMessage(getLocalizedString(
            "RemindPlayerToBindFB", "您当前的角色并未绑定FB或者G+账号，请尽快绑定以免角色丢失!"));
    }
    post(kCancelWaiting);
}

// Items go to the host held at this point, before a playerInfo record in the same payload replaces
// that host.
void DataManager::handNormalDataBack(mox::MoxASObject* payload) {
    if (!payload)
        return;
    GameData* data = GameData::getInstance();
    if (mox::MoxASObject* items = payload->valueForKey("getExtItem"); items && data->getPlayer()) {
        for (std::size_t i = 0; i < items->getChildCount(); ++i) {
            mox::MoxASObject* count = items->getChildAt(i);
            // The member name is the item id and the value its count: a member "1203" with value 5
            // adds 5 of item 1203.
            std::string id(count->getMemberName());
            if (!id.empty())
                data->getPlayer()->addItems(std::atoi(id.c_str()), GameConfig::intValue(count), false);
        }
    }
    if (mox::MoxASObject* record = payload->valueForKey("playerInfo"); !isNull(record)) {
        if (mox::Player* player = mox::Player::generateByAmf(record, nullptr))
            data->setHostPlayer(player);
    }
}

int DataManager::onPlayerInfoRead(mox::MoxASObject* object) {
    if (isNull(object))
        return 0;
    GameData* data = GameData::getInstance();
    // Token and password are stored before the player is read, so they stay even when the result
    // is 0.
    if (mox::MoxASObject* token = object->valueForKey("sessionToken"))
        data->sessionToken = GameConfig::textValue(token);
    if (mox::MoxASObject* password = object->valueForKey("password"))
        data->password = GameConfig::textValue(password);
    mox::Player* player = mox::Player::generateByAmf(object->valueForKey("player"), nullptr);
    if (!player)
        return 0;
    engine::RefPtr<mox::Player> hold(player);
    // The second pass reads the outer object into the same player, after the nested "player"
    // record has created it.
    mox::Player::generateByAmf(object, player);
    // Trees and buildings are handled before the player becomes the host, so setHostPlayer
    // receives a player with both steps done.
    player->handlerTreeInfo();
    player->handlerBuldingInfo();
    data->setHostPlayer(player);
    return 1;
}
