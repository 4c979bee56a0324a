/*
 * Opens a path, checks that it names a regular file within a size limit, and reads it either whole
 * into a caller's buffer or block by block into a callback. Both ways start with the same
 * open-and-check step and count the bytes again while reading, because the listed size can go
 * stale once the file is open. Failures come back as false with the path and the reason in the
 * optional error string. The descriptor belongs to a local guard, so early returns close it too.
 */
#include "engine/core/ReadFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Returns false so that a failing check can report and leave in one statement; a null error drops
// the text.
bool refuse(std::string* error, const std::string& path, const std::string& why) {
    if (error)
        *error = path + ": " + why;
    return false;
}

// Closes the descriptor whatever way the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Opens a regular file no larger than maxBytes by its listed size. The type is checked on the opened
// file, so it cannot change between the check and the read; a pipe or device is opened without
// waiting for a writer and then refused.
bool openChecked(const std::string& path, Descriptor& file, std::size_t& size, std::string* error,
                 std::size_t maxBytes) {
    if (path.empty())
        return refuse(error, path, "no file named");
    // O_NONBLOCK makes opening a pipe return at once, so the type check below gets its turn;
    // O_NOCTTY stops a terminal device from becoming the controlling terminal.
    file.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (file.fd < 0)
        return refuse(error, path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        return refuse(error, path, std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        return refuse(error, path, "is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        return refuse(error, path, "is not a regular file");
    // A size equal to maxBytes passes. The sign is tested first because a negative size would turn
    // into a huge unsigned one.
    if (info.st_size < 0 || static_cast<unsigned long long>(info.st_size) > maxBytes)
        return refuse(error, path, "larger than " + std::to_string(maxBytes) + " bytes");
    size = static_cast<std::size_t>(info.st_size);
    return true;
}

template <typename Bytes>
bool readInto(const std::string& path, Bytes& out, std::string* error, std::size_t maxBytes) {
    // Cleared before the checks, so a refusal leaves no bytes of an earlier read in out.
    out.clear();
    Descriptor file{-1};
    std::size_t size = 0;
    if (!openChecked(path, file, size, error, maxBytes))
        return false;
    out.resize(size);
    std::size_t done = 0;
    // Read to the end even if the file grew meanwhile, but never past the limit.
    for (;;) {
        // A full buffer doesn't prove the end of the file; a read returning 0 does. With a 10-byte
        // file the first read fills 10, the buffer grows to 65546, the next read gives 0 and the
        // final resize trims it back to 10.
        if (done == out.size()) {
            // At the limit the buffer can't grow, so one byte is read aside: none left means the
            // file is exactly maxBytes long and accepted.
            if (out.size() >= maxBytes) {
                char probe;
                const ssize_t more = ::read(file.fd, &probe, 1);
                if (more == 0)
                    break;
                out.clear();
                return refuse(error, path, more < 0 ? std::strerror(errno) : "grew past the size limit");
            }
            out.resize(std::min(maxBytes, out.size() + 64 * 1024));
        }
        const ssize_t n = ::read(file.fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // Saved first, since clearing the buffer comes between the failed read and the use of
            // errno.
            const int cause = errno;
            out.clear();
            return refuse(error, path, std::strerror(cause));
        }
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    out.resize(done);
    return true;
}

}  // namespace

bool readFileInBlocks(const std::string& path, const FileBlockConsumer& consume, std::string* error,
                      std::size_t maxBytes) {
    Descriptor file{-1};
    std::size_t size = 0;
    if (!openChecked(path, file, size, error, maxBytes))
        return false;
    std::uint8_t block[64 * 1024];
    std::size_t done = 0;
    for (;;) {
        const ssize_t n = ::read(file.fd, block, sizeof block);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return refuse(error, path, std::strerror(errno));
        if (n == 0)
            return true;
        done += static_cast<std::size_t>(n);
        // Tested before the block is handed on, so consume never gets more than maxBytes in total.
        if (done > maxBytes)
            return refuse(error, path, "grew past the size limit");
        consume(block, static_cast<std::size_t>(n));
    }
}

bool readFile(const std::string& path, std::string& out, std::string* error, std::size_t maxBytes) {
    return readInto(path, out, error, maxBytes);
}

bool readFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error,
              std::size_t maxBytes) {
    return readInto(path, out, error, maxBytes);
}

}  // namespace engine
