/*
 * Drives a live chat server over loopback HTTP and checks the JSON it answers. Requests go through
 * post, which names room, account and last seen id in the path and blocks until the reply is in,
 * so lines are stored in the order the test posts them. Each test gets its own server from the
 * fixture, which is why expected ids can be written as plain numbers starting at 1.
 */
#include "devserver/ChatServer.h"

#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <set>

#include "tests/devserver/ClientHelpers.h"

namespace devserver {
namespace {

using testing::ClientTest;
using testing::parseJson;

// The chat request as the home screen sends it: a styled JSON body and one odd header line.
testing::Outcome post(const ChatServer& server, const std::string& path, const std::string& text, int type) {
    std::string body;
    // A type of -1 leaves the body empty, which makes the request a poll: it reads the room's
    // lines without adding one. Other types send text and type as JSON.
    if (type != -1) {
        Json::Value message;
        message["message"] = text;
        message["type"] = type;
        body = message.toStyledString();
    }
    return testing::fetch(engine::HttpRequest::Type::POST, server.url() + path, body,
                          {"Content-Type: chunked/transfer-encoding"});
}

class ChatServerTest : public ClientTest {
protected:
    ChatServer server;
};

TEST_F(ChatServerTest, RoomsKeepLinesAndAnswerWhatCameAfterTheLastId) {
    auto first = post(server, "/N_1/alice/0", "hi all", 1);
    EXPECT_TRUE(first.onMainThread);
    ASSERT_TRUE(first.succeed) << first.error;
    Json::Value reply = parseJson(first.body);
    EXPECT_EQ(reply["curID"].asInt(), 1);
    ASSERT_EQ(reply["messages"].size(), 1u);
    EXPECT_EQ(reply["messages"][0]["msg"].asString(), "hi all");
    EXPECT_EQ(reply["messages"][0]["name"].asString(), "alice");
    EXPECT_EQ(reply["messages"][0]["type"].asInt(), 1);

    // This line takes id 2 in another room. It must not show up in the N_1 poll below, and it must
    // not move that poll's curID past 1.
    post(server, "/A_Guild%20One/bob/1", "guild line", 2);
    reply = parseJson(post(server, "/N_1/b%C3%B6b/0", "", -1).body);  // a poll from another account
    EXPECT_EQ(reply["curID"].asInt(), 1);  // the last line answered; ids count across rooms
    ASSERT_EQ(reply["messages"].size(), 1u);
    EXPECT_EQ(reply["messages"][0]["msg"].asString(), "hi all");
    // Id 2 is the newest on the whole server, so asking for what came after it leaves nothing to
    // answer.
    EXPECT_EQ(parseJson(post(server, "/N_1/alice/2", "", -1).body)["messages"].size(), 0u);
    EXPECT_EQ(server.requests().back().header("Content-Type"), "chunked/transfer-encoding");
}

TEST_F(ChatServerTest, LongBacklogComesInSeveralAnswers) {
    // Five lines more than one answer can carry, so the backlog needs exactly two polls.
    for (std::size_t i = 0; i < ChatServer::kLinesPerAnswer + 5; ++i)
        post(server, "/N_1/alice/0", "line", 1);
    Json::Value first = parseJson(post(server, "/N_1/bob/0", "", -1).body);
    EXPECT_EQ(first["messages"].size(), ChatServer::kLinesPerAnswer);
    EXPECT_EQ(first["curID"].asUInt(), ChatServer::kLinesPerAnswer);
    // The curID of one answer is the last id of the next request. Since the ids here run from 1
    // without gaps, the first answer ends at kLinesPerAnswer and the second holds the remaining 5.
    Json::Value rest = parseJson(post(server, "/N_1/bob/" + first["curID"].asString(), "", -1).body);
    EXPECT_EQ(rest["messages"].size(), 5u);
    EXPECT_EQ(rest["curID"].asUInt(), ChatServer::kLinesPerAnswer + 5);
}

TEST_F(ChatServerTest, ScriptedHandlerSeesTheDecodedRequest) {
    ChatServer::ChatRequest seen;
    // The handler's reply goes out in place of the room's own answer, hence curID 7 on a server
    // that has stored no line. The post below returns only after the reply has arrived, so seen is
    // filled by the time it is checked.
    server.setChatHandler([&seen](const ChatServer::ChatRequest& request) {
        seen = request;
        return Reply::text(200, R"({"curID":7,"messages":[{"type":10,"msg":"event"}]})", "application/json");
    });
    auto outcome = post(server, "/A_Farm%2BFriends/j%C3%BCrgen/5", "ok", 1);
    EXPECT_EQ(parseJson(outcome.body)["curID"].asInt(), 7);
    // The path stays percent-encoded while room and account are decoded: %2B becomes a plus sign
    // and %C3%BC the two UTF-8 bytes of one letter.
    EXPECT_EQ(seen.path, "/A_Farm%2BFriends/j%C3%BCrgen/5");
    const auto contentType = std::find_if(seen.headers.begin(), seen.headers.end(),
                                          [](const auto& header) { return header.first == "Content-Type"; });
    ASSERT_NE(contentType, seen.headers.end());
    EXPECT_EQ(contentType->second, "chunked/transfer-encoding");
    EXPECT_EQ(seen.room, "A_Farm+Friends");
    EXPECT_EQ(seen.account, "j\xC3\xBCrgen");
    EXPECT_EQ(seen.lastId, 5);
    EXPECT_EQ(parseJson(seen.body)["message"].asString(), "ok");
}

TEST_F(ChatServerTest, SampleRoomsHoldEveryKindOfLine) {
    server.addSampleRooms("Golden Acres");
    // A bare plus in the path stands for a space, so the second path reaches the guild room made
    // for "Golden Acres".
    for (const char* room : {"/N_1/alice/0", "/A_Golden+Acres/alice/0"}) {
        SCOPED_TRACE(room);
        const Json::Value messages = parseJson(post(server, room, "", -1).body)["messages"];
        ASSERT_EQ(messages.size(), 8u);
        std::set<int> types;
        int gm = 0, nameless = 0, emptyEvents = 0, nonAscii = 0;
        for (const Json::Value& line : messages) {
            types.insert(line["type"].asInt());
            gm += line["gm"].isBool() && line["gm"].asBool();
            // A line without a name member also counts, because reading a missing member of a
            // const Json::Value gives null.
            nameless += line["name"].isNull();
            emptyEvents += line["type"].asInt() == 10 && line["msg"].asString().empty();
            const std::string name = line["name"].isString() ? line["name"].asString() : "";
            // Bytes of 0x80 and above occur in UTF-8 only within non-ASCII characters. any_of
            // yields one bool, so a name adds 1 at most, however many such bytes it has.
            nonAscii += std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
        }
        EXPECT_EQ(types, (std::set<int>{0, 1, 2, 10}));
        EXPECT_EQ(gm, 1);
        EXPECT_GE(nameless, 1);
        EXPECT_EQ(emptyEvents, 1);
        EXPECT_EQ(nonAscii, 2);
    }
    // Other rooms start empty.
    EXPECT_EQ(parseJson(post(server, "/A_Other/alice/0", "", -1).body)["messages"].size(), 0u);
}

TEST_F(ChatServerTest, RefusesRequestsItCannotRead) {
    // A path without the id part is no chat address at all (404), while one with an unreadable id
    // such as 12x is a bad request (400).
    EXPECT_EQ(post(server, "/N_1/alice", "x", 1).code, 404);
    EXPECT_EQ(post(server, "/N_1/alice/12x", "x", 1).code, 400);
    EXPECT_EQ(testing::fetch(engine::HttpRequest::Type::POST, server.url() + "/N_1/a/0", "{not json").code,
              400);
    // The path is valid here; only the GET method is refused.
    EXPECT_EQ(testing::get(server.url() + "/N_1/a/0").code, 405);
}

}  // namespace
}  // namespace devserver
