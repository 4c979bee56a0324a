// The home screen's chat exchange: sends to the chat service and the lines of its replies. The lists
// live with the home screen, so they outlive the chat window.
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <json/json.h>

#include "engine/base/Array.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "model/Guild.h"
#include "model/Player.h"
#include "platform/HelperFunctions.h"
#include "platform/I18nLocal.h"
#include "state/GameData.h"
#include "views/social/ChatMessage.h"
#include "views/social/ChatReply.h"
#include "world/HomeLayer.h"

namespace {

constexpr const char* kHeader = "Content-Type: chunked/transfer-encoding";
constexpr const char* kRequestTag = "updateDymanic";
constexpr const char* kWorldRoom = "N_1";
constexpr const char* kGuildRoomPrefix = "A_";
constexpr int kPoll = -1;

// The player's guild room, else the world room; the room follows the guild record, not the channel.
std::string chatRoom(const mox::Player* player) {
    if (player && player->guild)
        return kGuildRoomPrefix + player->guild->guildName;
    return kWorldRoom;
}

ChatMessage* chatLine(int type, std::string content, std::string sender, bool gm) {
    ChatMessage* line = ChatMessage::create();
    line->type = type;
    line->content = std::move(content);
    line->sender = std::move(sender);
    line->gm = gm;
    return line;
}

// The request body: JsonCpp's styled form (members in key order, three-space indents, a closing
// newline), which the service reads. The text travels as a JSON string, so "," and "|" are plain text.
std::string chatBody(int type, const std::string& text) {
    Json::Value message;
    message["message"] = text;
    message["type"] = type;
    return Json::StyledWriter().write(message);
}

void post(const char* name) {
    engine::NotificationCenter::getInstance()->postNotification(name);
}

}  // namespace

void HomeLayer::appendChatLine(ChatMessage* line) {
    chatList_->addObject(line);
    while (chatList_->count() > kChatLinesKept)
        chatList_->removeObjectAtIndex(0);
}

void HomeLayer::sendChatMessage(int type, const std::string& text) {
    GameData* data = GameData::getInstance();
    if (data->secondNow() - lastSendTime <= kChatSendInterval) {
        if (!text.empty()) {
            appendChatLine(chatLine(ChatMessage::kSystem,
                                    getLocalizedString("send:messsage:error", "请不要频繁发言"), {}, false));
            post("HAS_NEW_CHAT");
        }
        return;
    }
    if (!text.empty()) {
        appendChatLine(chatLine(type, text, {}, false));
        post("HAS_NEW_CHAT");
    }

    const mox::Player* player = data->getPlayer();
    engine::HttpRequest* request = engine::HttpRequest::create();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(data->chatUrl + "/" + urlencode(chatRoom(player)) + "/" +
                    urlencode(player ? player->accountName() : std::string()) + "/" +
                    std::to_string(lastChatId));
    request->setHeaders({kHeader});
    request->setTag(kRequestTag);
    request->setResponseCallback(this, [this](engine::HttpClient* client, engine::HttpResponse* response) {
        onHttpRequestCompleted(client, response);
    });
    if (type != kPoll) {
        const std::string body = chatBody(type, text);
        request->setRequestData(body.data(), body.size());
        lastSendTime = data->secondNow();
    }
    engine::HttpClient::getInstance()->send(request);
}

void HomeLayer::onHttpRequestCompleted(engine::HttpClient* /*client*/, engine::HttpResponse* response) {
    if (!response)
        return;
    const engine::HttpRequest* request = response->getHttpRequest();
    if (request && !request->getTag().empty())
        engine::log("%s completed", request->getTag().c_str());
    engine::log("response code: %d", response->getResponseCode());
    if (!response->isSucceed()) {
        engine::log("response failed");
        engine::log("error buffer: %s", response->getErrorBuffer().c_str());
        return;
    }
    const std::vector<char>& body = response->getResponseData();
    const ChatReply reply = ChatReply::parse(std::string_view(body.data(), body.size()));
    if (!reply.isObject) {
        engine::log("chat reply refused: %s", reply.error.c_str());
        return;
    }
    // A reply without an id keeps the last one (no replay from the start), and an older reply that
    // arrives late never takes the id back.
    if (reply.curId)
        lastChatId = std::max(lastChatId, *reply.curId);

    engine::Array* events = engine::Array::create();
    bool carriesEvents = false;
    for (const ChatReply::Line& item : reply.lines) {
        ChatMessage* line =
            chatLine(item.type, item.message,
                     item.sender ? *item.sender + ChatMessage::kSenderMark : std::string(), item.gm);
        if (item.type == ChatMessage::kEvent) {
            carriesEvents = true;
            if (!item.message.empty())
                events->addObject(line);
        } else {
            appendChatLine(line);
        }
    }
    if (!reply.lines.empty())
        post("HAS_NEW_CHAT");
    if (carriesEvents) {
        eventList_->removeAllObjects();
        for (engine::Ref* line : *events)
            eventList_->addObject(line);
        post("HAS_NEW_HD_CHAT");
    }
}
