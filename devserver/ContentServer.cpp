/*
 * Answers a GET by turning its target into a relative name, taking the bytes from the generated
 * files or else from the folder, and comparing their MD5 with the client's validators. Bytes and
 * digest are obtained anew for each request, so a changed file shows at the next one. The mutex
 * guards only the generated files, which may be replaced while requests run.
 */
#include "devserver/ContentServer.h"

#include <sstream>

#include <md5.h>

#include "engine/core/ReadFile.h"

namespace devserver {

namespace fs = std::filesystem;

namespace {

std::string md5Hex(const std::string& bytes) {
    char hex[MD5_DIGEST_STRING_LENGTH];
    MD5Data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), hex);
    return hex;
}

// The relative file name of a target, or nothing when it could leave the folder.
std::optional<fs::path> relativeName(const std::string& path) {
    if (path.size() < 2 || path.front() != '/')
        return std::nullopt;
    std::string name = path.substr(1);
    // A second leading "/" would make the name absolute, and joining an absolute path to root_
    // discards root_.
    if (name.front() == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    fs::path relative(name);
    // Compares whole segments: "a..b" passes, while "a/../b" is refused although it would stay
    // inside the folder.
    for (const auto& part : relative) {
        if (part == "..")
            return std::nullopt;
    }
    return relative;
}

// If-None-Match may hold several validators, quoted or not.
bool matchesValidator(const std::string& header, const std::string& digest) {
    std::stringstream list(header);
    std::string item;
    while (std::getline(list, item, ',')) {
        auto start = item.find_first_not_of(" \t\"");
        auto end = item.find_last_not_of(" \t\"");
        // An item of only blanks and quotes has no start and is skipped, which also keeps substr()
        // from throwing.
        if (start != std::string::npos && item.substr(start, end - start + 1) == digest)
            return true;
    }
    return false;
}

}  // namespace

ContentServer::ContentServer(fs::path root, unsigned short port) : HttpServer(port), root_(std::move(root)) {
    setHandler([this](const Request& request) { return serve(request); });
    startAccepting();
}

ContentServer::~ContentServer() {
    // Ends serving while root_, the mutex and the generated files still exist, as serve() uses
    // them.
    stop();
}

void ContentServer::setGeneratedFile(const std::string& name, std::string bytes) {
    std::lock_guard lock(mutex_);
    generated_[name] = std::move(bytes);
}

bool ContentServer::generatedFile(const std::string& name, std::string& bytes) const {
    std::lock_guard lock(mutex_);
    auto found = generated_.find(name);
    if (found == generated_.end())
        return false;
    // Copied under the lock, so a later replacement cannot change bytes already being answered.
    bytes = found->second;
    return true;
}

Reply ContentServer::serve(const Request& request) const {
    if (request.method != "GET")
        return Reply::text(405, "only GET\n");
    auto relative = relativeName(request.path());
    if (!relative)
        return Reply::text(400, "bad path\n");
    std::string bytes;
    // Generated names win and spare the disk read. They are looked up with "/" between segments,
    // so they must be registered in that form.
    if (!generatedFile(relative->generic_string(), bytes) &&
        !engine::readFile((root_ / *relative).string(), bytes))
        return Reply::text(404, "not found\n");
    std::string digest = md5Hex(bytes);

    std::string validator = request.header("If-None-Match");
    if (!validator.empty() && matchesValidator(validator, digest)) {
        Reply reply;
        // The client keeps its copy, so only the ETag goes back, without a body.
        reply.status = 304;
        reply.headers.emplace_back("ETag", "\"" + digest + "\"");
        return reply;
    }
    Reply reply = Reply::text(200, std::move(bytes), "application/octet-stream");
    reply.headers.emplace_back("ETag", "\"" + digest + "\"");
    return reply;
}

}  // namespace devserver
