/*
 * Turns each POST into a ChatRequest by reading room, account and last id from the end of the
 * path, then hands it to the scripted handler or, without one, to the in-memory rooms. There a
 * post and a poll share one path: a post first appends its line, then both collect what is newer
 * than the last id. Line ids come from one counter shared by the rooms, so within a room they rise
 * but may have gaps. The mutex guards the handler, the rooms and that counter.
 */
#include "devserver/ChatServer.h"

#include <charconv>

#include <json/json.h>

#include "engine/core/JsonReader.h"

namespace devserver {

namespace {

std::string jsonText(const Json::Value& value) {
    Json::StreamWriterBuilder writer;
    writer["indentation"] = "";
    return Json::writeString(writer, value);
}

}  // namespace

ChatServer::ChatServer(unsigned short port) : HttpServer(port) {
    // Set before startAccepting(), so that no request can arrive while there is nothing to answer
    // it.
    setHandler([this](const Request& request) { return handle(request); });
    startAccepting();
}

ChatServer::~ChatServer() {
    // The handler uses this class's members, which are destroyed before the base destructor runs,
    // so serving has to end here.
    stop();
}

void ChatServer::setChatHandler(ChatHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

Reply ChatServer::handle(const Request& request) {
    if (request.method != "POST")
        return Reply::text(405, "only POST\n");
    // The last three segments of the path: room, account, last id.
    std::string path = request.path();
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (end > start)
            parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // Counting from the end allows a prefix: "/x/N_1/bob/0" still gives room "N_1". Empty segments
    // were dropped above, so doubled or trailing slashes change nothing.
    if (parts.size() < 3)
        return Reply::text(404, "expected /<room>/<account>/<last id>\n");
    ChatRequest chat;
    chat.path = path;
    chat.headers = request.headers;
    // Decoded only after the split, so an encoded "/" stays inside its name.
    chat.room = urlDecode(parts[parts.size() - 3]);
    chat.account = urlDecode(parts[parts.size() - 2]);
    const std::string& last = parts.back();
    auto [end, error] = std::from_chars(last.data(), last.data() + last.size(), chat.lastId);
    // The number must fill the segment: "12x" stops early and an overflowing value sets the error,
    // both giving 400. A negative id parses and asks for all kept lines.
    if (error != std::errc() || end != last.data() + last.size())
        return Reply::text(400, "bad last id\n");
    chat.body = request.body;

    ChatHandler handler;
    {
        // Only the copy is made under the lock. rooms() takes the same non-recursive mutex, so
        // calling on while holding it would deadlock.
        std::lock_guard lock(mutex_);
        handler = handler_;
    }
    return handler ? handler(chat) : rooms(chat);
}

void ChatServer::addLine(std::vector<Line>& lines, int type, std::string message,
                         std::optional<std::string> name, bool gm) {
    lines.push_back(Line{nextId_++, type, std::move(message), std::move(name), gm});
    // Lines come one at a time, so dropping one is enough: the 201st pushes out the first and 200
    // remain.
    if (lines.size() > kLinesKept)
        lines.erase(lines.begin());
}

void ChatServer::addSampleRooms(const std::string& guild) {
    struct SampleLine {
        int type;
        const char* message;
        const char* name;  // null: no sender
        bool gm;
    };
    // The last two come from senders whose names leave ASCII (a German and a Chinese name).
    static constexpr SampleLine kLines[] = {
        {0, "The harvest festival starts at noon.", nullptr, false},
        {1, "Anyone trading eggs for wheat?", "friend-a", false},
        {2, "Guild order: 20 loaves by Sunday.", "friend-b", false},
        {10, "Double experience this weekend!", nullptr, false},
        {10, "", nullptr, false},
        {1, "Welcome to the farm, be kind to each other.", "Ranger", true},
        {1, "Corn is ripe early this year.", "J\xC3\xBCrgen", false},
        {1, "\xE4\xBD\xA0\xE5\xA5\xBD", "\xE5\xB0\x8F\xE6\x98\x8E", false},
    };
    // Held over both rooms, since addLine() needs it. On a fresh server "N_1" gets ids 1 to 8 and
    // the guild room 9 to 16; a second call appends the lines again.
    std::lock_guard lock(mutex_);
    for (const std::string& room : {std::string("N_1"), "A_" + guild}) {
        std::vector<Line>& lines = rooms_[room];
        for (const SampleLine& line : kLines)
            addLine(lines, line.type, line.message,
                    line.name ? std::optional<std::string>(line.name) : std::nullopt, line.gm);
    }
}

Reply ChatServer::rooms(const ChatRequest& request) {
    Json::Value message;
    bool hasLine = false;
    if (!request.body.empty()) {
        // The object test must precede the lookup by key, which is invalid on an array or a
        // number. A missing "message" reads as null, so it is refused too.
        if (!engine::parseJson(request.body, message) || !message.isObject() ||
            !message["message"].isString())
            return Reply::text(400, "bad message\n");
        hasLine = true;
    }
    std::lock_guard lock(mutex_);
    std::vector<Line> unkept;
    auto room = rooms_.find(request.room);
    // A mere poll also creates the room. Once the limit is reached, an unknown room works on the
    // local list, which is gone after this answer.
    if (room == rooms_.end() && rooms_.size() < kRoomsKept)
        room = rooms_.emplace(request.room, std::vector<Line>{}).first;
    auto& lines = room == rooms_.end() ? unkept : room->second;
    if (hasLine) {
        int type = message["type"].isInt() ? message["type"].asInt() : 1;
        addLine(lines, type, message["message"].asString(), request.account, false);
    }
    // With nothing new, the client moves up to the newest id of all rooms: with ids up to 16 given
    // out, polling "N_1" from 8 answers no lines and 16. Otherwise the loop sets it to the last
    // line sent.
    std::int64_t current = nextId_ - 1;
    Json::Value messages(Json::arrayValue);
    for (const auto& line : lines) {
        if (line.id <= request.lastId)
            continue;
        // Leaves before current moves on, so the next poll resumes at the first unsent line: 120
        // waiting lines go out as 50, 50 and 20.
        if (messages.size() >= kLinesPerAnswer)
            break;
        Json::Value item;
        item["type"] = line.type;
        item["msg"] = line.message;
        item["name"] = line.name ? Json::Value(*line.name) : Json::Value(Json::nullValue);
        if (line.gm)
            item["gm"] = true;
        messages.append(item);
        current = line.id;
    }
    Json::Value reply;
    reply["curID"] = Json::Int64(current);
    reply["messages"] = messages;
    return Reply::text(200, jsonText(reply), "application/json");
}

}  // namespace devserver
