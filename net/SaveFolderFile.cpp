#include "net/SaveFolderFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace {

constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;
// Deeper folders than this in the way of a file are not taken apart (nor is the stack spent on them).
constexpr int kMaxRemovedDepth = 32;
constexpr int kTemporaryNameAttempts = 16;

// Closes the descriptor whatever way the call ends.
class Folder {
public:
    explicit Folder(int fd = -1) : fd_(fd) {}
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    ~Folder() { reset(-1); }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int fd() const { return fd_; }

private:
    int fd_;
};

int openFolderAt(int parent, const char* name) {
    return ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Removes the folder entry of parent with all it holds; links inside are removed, never followed.
bool removeTreeAt(int parent, const char* entry, int depth) {
    if (depth > kMaxRemovedDepth)
        return false;
    const int fd = openFolderAt(parent, entry);
    if (fd < 0)
        return false;
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return false;
    }
    std::vector<std::string> names;
    while (dirent* item = ::readdir(listing)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool emptied = true;
    for (const std::string& name : names) {
        if (::unlinkat(fd, name.c_str(), 0) == 0)
            continue;
        emptied = errno == EISDIR && removeTreeAt(fd, name.c_str(), depth + 1) && emptied;
    }
    ::closedir(listing);
    return emptied && ::unlinkat(parent, entry, AT_REMOVEDIR) == 0;
}

// The parts of a name between its slashes, without empty and "." parts.
std::vector<std::string> partsOf(const std::string& name) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= name.size()) {
        std::size_t end = name.find('/', at);
        if (end == std::string::npos)
            end = name.size();
        std::string part = name.substr(at, end - at);
        if (!part.empty() && part != ".")
            parts.push_back(std::move(part));
        at = end + 1;
    }
    return parts;
}

// Opens the folder that holds the last part of the name, inside the save folder. With create, a
// missing folder is made and anything else in a folder's place (a file, a link) is replaced by one;
// blocked tells when that failed for something other than a missing save folder.
bool openParent(const std::string& saveFolder, const std::vector<std::string>& parts, bool create,
                Folder& folder, bool& blocked) {
    blocked = false;
    folder.reset(::open(saveFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.fd() < 0)
        return false;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* part = parts[i].c_str();
        int next = openFolderAt(folder.fd(), part);
        if (next < 0 && create) {
            if (errno == ENOTDIR || errno == ELOOP)
                ::unlinkat(folder.fd(), part, 0);  // a file or link where a folder belongs
            if (::mkdirat(folder.fd(), part, kFolderMode) == 0 || errno == EEXIST)
                next = openFolderAt(folder.fd(), part);
        }
        if (next < 0) {
            blocked = create;
            return false;
        }
        folder.reset(next);
    }
    return true;
}

bool writeAll(int fd, std::string_view bytes) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// A new file beside the target, opened for writing; its name goes to temporary.
int createTemporary(int folder, const std::string& leaf, std::string& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        temporary = leaf + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".part";
        const int fd = ::openat(folder, temporary.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

SaveFolderFile::Result SaveFolderFile::replace(const std::string& saveFolder, const std::string& name,
                                               std::string_view bytes) {
    const std::vector<std::string> parts = partsOf(name);
    if (parts.empty())
        return Result::Failed;
    Folder folder;
    bool blocked = false;
    if (!openParent(saveFolder, parts, true, folder, blocked))
        return blocked ? Result::Blocked : Result::Failed;
    const std::string& leaf = parts.back();
    std::string temporary;
    const int fd = createTemporary(folder.fd(), leaf, temporary);
    if (fd < 0)
        return Result::Failed;
    bool ok = ::fchmod(fd, kFileMode) == 0 && writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlinkat(folder.fd(), temporary.c_str(), 0);
        return Result::Failed;
    }
    // A rename replaces a file, a link, a pipe or a device node, never a folder: that is removed first.
    if (::renameat(folder.fd(), temporary.c_str(), folder.fd(), leaf.c_str()) == 0)
        return Result::Written;
    const bool folderInTheWay = errno == EISDIR || errno == ENOTEMPTY || errno == EEXIST;
    if (folderInTheWay && removeTreeAt(folder.fd(), leaf.c_str(), 0) &&
        ::renameat(folder.fd(), temporary.c_str(), folder.fd(), leaf.c_str()) == 0) {
        return Result::Written;
    }
    ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return folderInTheWay ? Result::Blocked : Result::Failed;
}

bool SaveFolderFile::remove(const std::string& saveFolder, const std::string& name) {
    const std::vector<std::string> parts = partsOf(name);
    if (parts.empty())
        return false;
    Folder folder;
    bool blocked = false;
    if (!openParent(saveFolder, parts, false, folder, blocked))
        return errno == ENOENT;
    return ::unlinkat(folder.fd(), parts.back().c_str(), 0) == 0 || errno == ENOENT;
}
