/*
 * Reads the chat service's JSON answer into a ChatReply, testing the type of a value before taking
 * it, so a bad value costs just itself or its own line. When parsing fails or the root is no
 * object, isObject stays false and error holds the reason.
 */
#include "views/social/ChatReply.h"

#include <json/json.h>

#include "engine/core/JsonReader.h"

namespace {

std::optional<ChatReply::Line> lineOf(const Json::Value& item) {
    // The object test comes first because JsonCpp does not allow a lookup by key on, say, a number
    // or a string.
    if (!item.isObject() || !item["type"].isInt() || !item["msg"].isString())
        return std::nullopt;
    ChatReply::Line line;
    line.type = item["type"].asInt();
    line.message = item["msg"].asString();
    if (const Json::Value& name = item["name"]; name.isString())
        line.sender = name.asString();
    if (const Json::Value& gm = item["gm"]; gm.isBool())
        line.gm = gm.asBool();
    return line;
}

}  // namespace

ChatReply ChatReply::parse(std::string_view body) {
    ChatReply reply;
    Json::Value root;
    if (!engine::parseJson(body, root, &reply.error))
        return reply;
    if (!root.isObject()) {
        reply.error = "not an object";
        return reply;
    }
    reply.isObject = true;
    const Json::Value& object = root;  // read only: no member is added by looking
    if (const Json::Value& id = object["curID"]; id.isInt())
        reply.curId = id.asInt();
    const Json::Value& messages = object["messages"];
    if (!messages.isArray())
        return reply;
    for (const Json::Value& item : messages) {
        if (std::optional<Line> line = lineOf(item))
            reply.lines.push_back(std::move(*line));
    }
    return reply;
}
