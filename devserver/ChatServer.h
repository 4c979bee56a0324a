#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "devserver/HttpServer.h"

namespace devserver {

// The chat service: POST <room>/<account>/<last id> with an optional JSON body {"message", "type"};
// the answer is {"curID": <newest id>, "messages": [{"type", "msg", "name"}...]} with the room's
// lines after the last id; "curID" is the id of the last line answered, so a long backlog comes in
// several answers. The default handler keeps rooms in memory; tests may script their own.
class ChatServer : public HttpServer {
public:
    struct ChatRequest {
        std::string room;     // URL-decoded
        std::string account;  // URL-decoded
        std::int64_t lastId = 0;
        std::string body;  // empty for a poll
    };
    using ChatHandler = std::function<Reply(const ChatRequest&)>;

    explicit ChatServer(unsigned short port = 0);
    ~ChatServer() override;

    void setChatHandler(ChatHandler handler);  // empty restores the in-memory rooms

    // Bounds of the in-memory rooms: lines kept per room and lines per answer.
    static constexpr std::size_t kLinesKept = 200;
    static constexpr std::size_t kLinesPerAnswer = 50;
    static constexpr std::size_t kRoomsKept = 1000;  // later rooms are answered but not kept

private:
    struct Line {
        std::int64_t id;
        int type;
        std::string message;
        std::string name;
    };
    Reply handle(const Request& request);
    Reply rooms(const ChatRequest& request);

    std::mutex mutex_;
    ChatHandler handler_;
    std::map<std::string, std::vector<Line>> rooms_;
    std::int64_t nextId_ = 1;
};

}  // namespace devserver
