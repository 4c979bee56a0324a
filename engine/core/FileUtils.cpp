/*
 * Turns resource names into paths and reads, writes and manages whole files. The reading methods
 * first pass the name through fullPathForFilename, while those that write, remove or rename use
 * the path exactly as given. Folders are stored with a trailing slash, so a path is made by plain
 * joining. Failures come back as false or empty results for the caller to check.
 */
#include "engine/core/FileUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/ReadFile.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
FileUtils* instance = nullptr;

// The error_code form reports a missing or unreadable path as false instead of throwing. A folder
// is false as well.
bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}
}  // namespace

FileUtils::FileUtils() = default;

FileUtils* FileUtils::getInstance() {
    if (!instance)
        instance = new FileUtils();
    return instance;
}

void FileUtils::destroyInstance() {
    delete instance;
    instance = nullptr;
}

// An empty path stays empty: adding a slash would turn "relative to here" into the root folder.
std::string FileUtils::withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

std::string FileUtils::getWritablePath() const {
    // Worked out once and kept, so later changes of the environment have no effect. Setting an
    // empty path brings the default back at the next call.
    if (writablePath_.empty()) {
        std::string base;
        // A variable that is set but empty counts as unset.
        if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
            base = data;
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            base = std::string(home) + "/.local/share";
        } else {
            base = fs::temp_directory_path().string();
        }
        // With only HOME=/home/u set, this gives /home/u/.local/share/farm/.
        writablePath_ = withSlash(withSlash(base) + std::string(kAppFolder));
        createDirectory(writablePath_);
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& path) {
    // The folder is not created here, unlike the default one.
    writablePath_ = withSlash(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths)
        searchPaths_.push_back(withSlash(path));
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), withSlash(path));
    } else {
        searchPaths_.push_back(withSlash(path));
    }
}

void FileUtils::setResourceRoot(const std::string& path) {
    resourceRoot_ = withSlash(path);
}

// With root "pkg/" and search paths "hd/" and "/mods/", "a.png" is tried as pkg/hd/a.png,
// /mods/a.png and pkg/a.png, and comes back as "a.png" if none exists. An absolute name is
// returned without a check.
std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || isAbsolutePath(name))
        return name;
    for (const std::string& folder : searchPaths_) {
        const std::string candidate = (isAbsolutePath(folder) ? folder : resourceRoot_ + folder) + name;
        if (isRegularFile(candidate))
            return candidate;
    }
    const std::string packaged = resourceRoot_ + name;
    if (isRegularFile(packaged))
        return packaged;
    return name;
}

bool FileUtils::isFileExist(const std::string& name) const {
    const std::string path = fullPathForFilename(name);
    // A name found along the search paths was just checked there; only an unresolved one is asked
    // again (as given, relative to the working folder).
    return (path != name && !name.empty()) || isRegularFile(path);
}

bool FileUtils::getFileData(const std::string& name, std::vector<std::uint8_t>& bytes) const {
    // An unresolved name is still tried as it is, relative to the working folder.
    return readFile(fullPathForFilename(name), bytes);
}

std::vector<std::uint8_t> FileUtils::getFileData(const std::string& name) const {
    std::vector<std::uint8_t> bytes;
    getFileData(name, bytes);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    std::string text;
    readFile(fullPathForFilename(name), text);
    return text;
}

bool FileUtils::createDirectory(const std::string& path) const {
    std::error_code error;
    fs::create_directories(path, error);
    // The answer comes from this test, because create_directories also returns false when the
    // folder was already there.
    return fs::is_directory(path, error);
}

bool FileUtils::isDirectoryExist(const std::string& path) const {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool FileUtils::writeFile(const std::string& path, const void* data, std::size_t size) const {
    // Opening with "wb" empties an existing file at once, so its old content is gone even if the
    // write then fails.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    // Size 0 skips fwrite, so data may be null when an empty file is wanted.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // Closing flushes the buffer, so a full disk may show only here. The file is closed after a
    // short write too.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool FileUtils::removeFile(const std::string& path) const {
    std::error_code error;
    // False also when there was nothing to remove.
    return fs::remove(path, error);
}

bool FileUtils::renameFile(const std::string& from, const std::string& to) const {
    std::error_code error;
    fs::rename(from, to, error);
    return !error;
}

}  // namespace engine
