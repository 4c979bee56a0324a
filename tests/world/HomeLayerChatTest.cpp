/*
 * Drives the home layer's chat against a local chat server and checks both ends: the requests that
 * arrive there, and the lists, last id, send time and notifications that a reply leaves behind. A
 * test calls sendChatMessage, with -1 and an empty text for a poll, and must then wait in settle()
 * before it looks at anything a reply changes. What shows before settle() is the client's own
 * doing. Replies come from the server's rooms or from a fixed text set through answer().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/ChatServer.h"
#include "engine/base/Array.h"
#include "platform/I18nLocal.h"
#include "tests/support/MainThreadPump.h"
#include "tests/world/ChatFixture.h"
#include "world/HomeLayer.h"

namespace chat_test {
namespace {

using devserver::ChatServer;
using devserver::Reply;

// The refusal's line, in the strings of the test's language.
std::string warning() {
    return getLocalizedString("send:messsage:error", "请不要频繁发言");
}

class HomeLayerChatTest : public ChatFixture {
protected:
    // The service answers every request with this reply.
    void answer(int status, const std::string& body) {
        // Status and body are captured by copy, because the handler runs after answer() has
        // returned, when the caller's string may be gone.
        chat_.setChatHandler([status, body](const ChatServer::ChatRequest&) {
            return Reply::text(status, body, "application/json");
        });
    }
    // The cast is unchecked, so this is only for lists that hold ChatMessage objects, with an
    // index below the list's count.
    ChatMessage* line(engine::Array* lines, std::size_t index) const {
        return static_cast<ChatMessage*>(lines->objectAtIndex(index));
    }
};

TEST_F(HomeLayerChatTest, FirstSendGoesToTheGuildRoomAndTheReplyBringsTheRoomsLines) {
    chat_.addSampleRooms(ChatServer::kSampleGuild);
    homeOf("rich");
    home_->sendChatMessage(1, "hello");
    // The own line shows at once, before any reply.
    ASSERT_EQ(chatContents(), std::vector<std::string>{"hello"});
    EXPECT_EQ(line(home_->getChatList(), 0)->type, 1);
    // The own line is shown without a sender; the service's copy, which comes back with the reply,
    // does carry the name.
    EXPECT_EQ(line(home_->getChatList(), 0)->sender, "");
    EXPECT_EQ(posted_, std::vector<std::string>{"HAS_NEW_CHAT"});
    EXPECT_DOUBLE_EQ(home_->lastSendTime, kNow);
    ASSERT_TRUE(settle());

    const std::vector<devserver::Request> sent = requests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    // The path is the room, the account and the last id seen. The id is 0 here because no reply
    // has arrived yet.
    EXPECT_EQ(sent[0].target, "/A_Golden+Acres/farmer-rich/0");
    // Compared byte for byte, so the indent, the member order and the closing newline count too;
    // another JSON writer setting would fail here.
    EXPECT_EQ(sent[0].body, "{\n   \"message\" : \"hello\",\n   \"type\" : 1\n}\n");
    EXPECT_EQ(sent[0].header("Content-Type"), "chunked/transfer-encoding");
    EXPECT_EQ(sent[0].header("Transfer-Encoding"), "");

    // The guild room's eight sample lines (ids 9-16) and the own line (17) come back: the two event
    // lines go to the event list, the empty one left out; the others join the list.
    EXPECT_EQ(home_->lastChatId, 17);
    EXPECT_EQ(contents(home_->getEventList()), std::vector<std::string>{"Double experience this weekend!"});
    const std::vector<std::string> shown = chatContents();
    // Nine lines come back, two of them go to the event list, and the seven left join the own line
    // already shown: eight. That is why "hello" stands both first and last, the last being the
    // service's copy.
    ASSERT_EQ(shown.size(), 8u);
    EXPECT_EQ(shown.front(), "hello");
    EXPECT_EQ(shown.back(), "hello");
    EXPECT_EQ(line(home_->getChatList(), 7)->sender, "farmer-rich：");
    EXPECT_EQ(line(home_->getChatList(), 1)->sender, "");  // the system line has no sender
    EXPECT_EQ(line(home_->getChatList(), 4)->sender, "Ranger：");
    EXPECT_TRUE(line(home_->getChatList(), 4)->gm);
    // The first post belongs to the own line, the other two to the reply. The HD one is added
    // because the reply held event lines.
    EXPECT_EQ(posted_, (std::vector<std::string>{"HAS_NEW_CHAT", "HAS_NEW_CHAT", "HAS_NEW_HD_CHAT"}));

    // The next send asks for what came after the last id.
    advance(4);
    // Four seconds have passed, which clears the three-second limit; sent at once, this line would
    // be refused.
    home_->sendChatMessage(2, "guild line");
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests().back().target, "/A_Golden+Acres/farmer-rich/17");
    EXPECT_EQ(home_->lastChatId, 18);
}

TEST_F(HomeLayerChatTest, RoomAndAccountAreUrlEncodedAndAPlayerWithoutGuildUsesTheWorldRoom) {
    struct Case {
        const char* player;
        const char* account;
        const char* guild;  // null: keep the sample's
        const char* target;
    };
    // Spaces become plus signs, while other reserved characters and the bytes of wide characters
    // become percent pairs: "&" turns into %26, the bytes C3 BC into %C3%BC. A raw slash in "a/b"
    // would split the account into two path parts. An empty guild name still gives a guild room,
    // "A_", and not the world room.
    const Case cases[] = {
        {"new", nullptr, nullptr, "/N_1/farmer-new/0"},
        {"rich", "J\xC3\xBCrgen Bauer", "Farm & Friends", "/A_Farm+%26+Friends/J%C3%BCrgen+Bauer/0"},
        {"rich", "a/b", "", "/A_/a%2Fb/0"},
    };
    homeOf("rich");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The player is swapped under the same home layer, so room and account have to be read
        // anew for each request.
        mox::Player* player = host(c.player);
        if (c.account)
            player->name = c.account;
        // The guild pointer is followed unchecked, so a row may name a guild only for a sample
        // player who has one.
        if (c.guild)
            player->guild->guildName = c.guild;
        // The clock stands still between the rows. Polls record no send time, so the second and
        // third are not refused.
        home_->sendChatMessage(-1, "");
        ASSERT_TRUE(settle());
        EXPECT_EQ(requests().back().target, c.target);
        EXPECT_EQ(requests().back().body, "");  // a poll carries no body
    }
}

TEST_F(HomeLayerChatTest, SendsWithinThreeSecondsAreRefusedWithAWarningLine) {
    homeOf("rich");
    home_->sendChatMessage(1, "one");
    ASSERT_TRUE(settle());
    const std::size_t sent = requests().size();
    // Emptied so that the next check sees nothing but what the refused send adds.
    home_->getChatList()->removeAllObjects();

    advance(3.0);  // exactly three seconds later: refused
    home_->sendChatMessage(1, "two");
    // The refused text itself is not shown; the warning takes its place.
    EXPECT_EQ(chatContents(), std::vector<std::string>{warning()});
    EXPECT_EQ(line(home_->getChatList(), 0)->type, 0);
    // A refusal leaves the send time alone. If it moved it, a player who kept trying would stay
    // locked out.
    EXPECT_DOUBLE_EQ(home_->lastSendTime, kNow);
    home_->sendChatMessage(1, "");  // an empty text does nothing at all
    // A poll inside the interval is dropped silently: no second warning and, as the request count
    // below shows, no request.
    home_->sendChatMessage(-1, "");
    EXPECT_EQ(chatContents().size(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests().size(), sent);

    advance(1.0 / 30);  // a frame later it goes
    home_->sendChatMessage(1, "three");
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests().size(), sent + 1);
    EXPECT_DOUBLE_EQ(home_->lastSendTime, kNow + 3.0 + 1.0 / 30);

    // A poll goes after the interval but moves no send time.
    advance(5);
    home_->sendChatMessage(-1, "");
    ASSERT_TRUE(settle());
    EXPECT_EQ(requests().size(), sent + 2);
    EXPECT_DOUBLE_EQ(home_->lastSendTime, kNow + 3.0 + 1.0 / 30);
}

TEST_F(HomeLayerChatTest, TextWithSeparatorsAndWideCharactersTravelsAsItWasTyped) {
    homeOf("new");
    // The quotes would end a JSON string early if they were not escaped, and the wide characters
    // test the encoding in both directions.
    const std::string text = "eggs, wheat | 你好 \"quoted\"";
    home_->sendChatMessage(1, text);
    ASSERT_TRUE(settle());
    const std::vector<std::string> shown = chatContents();
    ASSERT_EQ(shown.size(), 2u);  // the own line, and the service's copy of it
    EXPECT_EQ(shown[1], text);
}

TEST_F(HomeLayerChatTest, RepliesChangeOnlyWhatTheyCarry) {
    struct Case {
        const char* name;
        int status;
        std::string body;
        int lastIdAfter;                  // from 30
        std::vector<std::string> chat;    // after the line "kept"
        // The whole event list as it stands afterwards. {"fair"} means that "old" was replaced,
        // {"old"} that the list was left alone.
        std::vector<std::string> events;  // after the event "old"
        std::vector<std::string> posted;
    };
    // The rows pin these rules. A reply with an event line (type 10) replaces the event list, even
    // when the texts are all empty and nothing is left to show; without one the old events stay.
    // The last id takes only a number and only moves up, so 12 leaves 30 in place. A line needs a
    // numeric type and a text, or it is skipped without losing its neighbours. A status of 500
    // discards even a well-formed body.
    const std::vector<Case> cases = {
        {"only event lines",
         200,
         R"({"curID":40,"messages":[{"type":10,"msg":"fair"},{"type":10,"msg":""}]})",
         40,
         {},
         {"fair"},
         {"HAS_NEW_CHAT", "HAS_NEW_HD_CHAT"}},
        {"only empty event lines",
         200,
         R"({"curID":41,"messages":[{"type":10,"msg":""}]})",
         41,
         {},
         {},
         {"HAS_NEW_CHAT", "HAS_NEW_HD_CHAT"}},
        {"no lines", 200, R"({"curID":35,"messages":[]})", 35, {}, {"old"}, {}},
        {"a null name and other channels",
         200,
         R"({"curID":31,"messages":[{"type":2,"msg":"g","name":null},{"type":7,"msg":"odd","name":"x"}]})",
         31,
         {"g", "odd"},
         {"old"},
         {"HAS_NEW_CHAT"}},
        {"no id", 200, R"({"messages":[{"type":1,"msg":"a"}]})", 30, {"a"}, {"old"}, {"HAS_NEW_CHAT"}},
        {"an id that is text", 200, R"({"curID":"99","messages":[]})", 30, {}, {"old"}, {}},
        {"an older reply",
         200,
         R"({"curID":12,"messages":[{"type":1,"msg":"late"}]})",
         30,
         {"late"},
         {"old"},
         {"HAS_NEW_CHAT"}},
        {"mistyped lines and members",
         200,
         R"({"curID":32,"messages":[5,{"type":"1","msg":"t"},{"type":1,"msg":7},{"type":1},
            {"type":1,"msg":"ok","name":3,"gm":"yes"}]})",
         32,
         {"ok"},
         {"old"},
         {"HAS_NEW_CHAT"}},
        {"messages not a list", 200, R"({"curID":33,"messages":{"type":1,"msg":"a"}})", 33, {}, {"old"}, {}},
        {"not an object", 200, R"([{"type":1,"msg":"a"}])", 30, {}, {"old"}, {}},
        {"not JSON", 200, "<html>busy</html>", 30, {}, {"old"}, {}},
        {"a server error", 500, R"({"curID":50,"messages":[{"type":1,"msg":"a"}]})", 30, {}, {"old"}, {}},
        {"an empty body", 200, "", 30, {}, {"old"}, {}},
    };
    homeOf("rich");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One home layer serves every row, so both lists, the last id and the recorded posts are
        // set back before each request.
        answer(c.status, c.body);
        home_->getChatList()->removeAllObjects();
        ChatMessage* kept = ChatMessage::create();
        kept->content = "kept";
        home_->getChatList()->addObject(kept);
        home_->getEventList()->removeAllObjects();
        ChatMessage* old = ChatMessage::create();
        old->content = "old";
        home_->getEventList()->addObject(old);
        home_->lastChatId = 30;
        posted_.clear();

        home_->sendChatMessage(-1, "");
        ASSERT_TRUE(settle());
        EXPECT_EQ(home_->lastChatId, c.lastIdAfter);
        std::vector<std::string> chat{"kept"};
        chat.insert(chat.end(), c.chat.begin(), c.chat.end());
        EXPECT_EQ(chatContents(), chat);
        EXPECT_EQ(contents(home_->getEventList()), c.events);
        EXPECT_EQ(posted_, c.posted);
    }
    // The mistyped members read as absent: no sender, no game master.
    answer(200,
           R"({"messages":[{"type":1,"msg":"ok","name":3,"gm":"yes"},{"type":1,"msg":"gm","gm":true}]})");
    home_->sendChatMessage(-1, "");
    ASSERT_TRUE(settle());
    // Counted from the end, because the list still holds what the last row left in it.
    const std::size_t count = home_->getChatList()->count();
    EXPECT_EQ(line(home_->getChatList(), count - 2)->sender, "");
    EXPECT_FALSE(line(home_->getChatList(), count - 2)->gm);
    EXPECT_TRUE(line(home_->getChatList(), count - 1)->gm);
}

TEST_F(HomeLayerChatTest, ServerDownChangesNothingButTheOwnLine) {
    homeOf("rich");
    // Nothing listens on this port, so the request ends without any reply.
    GameData::getInstance()->chatUrl = "http://127.0.0.1:" + std::to_string(testsupport::closedPort());
    home_->lastChatId = 7;
    home_->sendChatMessage(1, "anyone?");
    ASSERT_TRUE(settle());
    EXPECT_EQ(chatContents(), std::vector<std::string>{"anyone?"});
    EXPECT_EQ(home_->lastChatId, 7);
    EXPECT_EQ(posted_, std::vector<std::string>{"HAS_NEW_CHAT"});
}

TEST_F(HomeLayerChatTest, ListKeepsTheNewestTwentyLinesAfterEveryAppend) {
    homeOf("rich");
    std::string lines;
    for (int i = 1; i <= 25; ++i)
        lines += std::string(i > 1 ? "," : "") + R"({"type":1,"msg":")" + std::to_string(i) + "\"}";
    answer(200, R"({"curID":25,"messages":[)" + lines + "]}");
    home_->sendChatMessage(-1, "");
    ASSERT_TRUE(settle());
    std::vector<std::string> expected;
    // Of 25 lines the newest twenty stay, which are 6 to 25.
    for (int i = 6; i <= 25; ++i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(chatContents(), expected);

    // The own line and the warning line are cut to the same twenty.
    answer(200, R"({"curID":25,"messages":[]})");
    // The poll above set no send time, so this line is accepted; the next call, at the same
    // instant, draws the warning. The two appends push out 6 and 7, which leaves "8" in front and
    // the new lines at 18 and 19. The reply is empty so that it adds nothing of its own.
    home_->sendChatMessage(1, "mine");
    home_->sendChatMessage(1, "too soon");
    ASSERT_TRUE(settle());
    const std::vector<std::string> shown = chatContents();
    ASSERT_EQ(shown.size(), HomeLayer::kChatLinesKept);
    EXPECT_EQ(shown.front(), "8");
    EXPECT_EQ(shown[18], "mine");
    EXPECT_EQ(shown[19], warning());
}

}  // namespace
}  // namespace chat_test
