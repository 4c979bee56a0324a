#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devserver/HttpServer.h"

namespace devserver {

// The chat service: POST <room>/<account>/<last id> with an optional JSON body {"message", "type"};
// the answer is {"curID": <newest id>, "messages": [{"type", "msg", "name", "gm"}...]} with the room's
// lines after the last id; "curID" is the id of the last line answered, so a long backlog comes in
// several answers. The default handler keeps rooms in memory; tests may script their own.
class ChatServer : public HttpServer {
public:
    struct ChatRequest {
        std::string path;     // as sent, before decoding
        std::string room;     // URL-decoded
        std::string account;  // URL-decoded
        std::int64_t lastId = 0;
        std::vector<std::pair<std::string, std::string>> headers;  // as sent, in order
        std::string body;                                          // empty for a poll
    };
    using ChatHandler = std::function<Reply(const ChatRequest&)>;

    explicit ChatServer(unsigned short port = 0);
    ~ChatServer() override;

    void setChatHandler(ChatHandler handler);  // empty restores the in-memory rooms

    // The sample rooms of the demo: the world room "N_1" and the guild room "A_<guild>", each with a
    // line of every channel (system 0, world 1, guild 2, event 10, one event line empty), a game
    // master's line, a line without a sender (null "name") and one from a sender with a non-ASCII name.
    void addSampleRooms(const std::string& guild);
    // The guild of the sample world's rich farm, whose room the demo fills.
    static constexpr const char* kSampleGuild = "Golden Acres";

    // Bounds of the in-memory rooms: lines kept per room and lines per answer.
    static constexpr std::size_t kLinesKept = 200;
    static constexpr std::size_t kLinesPerAnswer = 50;
    static constexpr std::size_t kRoomsKept = 1000;  // later rooms are answered but not kept

private:
    struct Line {
        std::int64_t id;
        int type;
        std::string message;
        std::optional<std::string> name;  // none: answered as null
        bool gm = false;
    };
    Reply handle(const Request& request);
    Reply rooms(const ChatRequest& request);
    // Appends to a room (made when there is room for one more), its oldest line leaving past
    // kLinesKept; the caller holds the lock.
    void addLine(std::vector<Line>& lines, int type, std::string message, std::optional<std::string> name,
                 bool gm);

    std::mutex mutex_;
    ChatHandler handler_;
    std::map<std::string, std::vector<Line>> rooms_;
    std::int64_t nextId_ = 1;
};

}  // namespace devserver
