#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File lookup and whole-file access. A relative name is looked up in the search paths in order and
// then under the resource root (the packaged content); the first existing file wins, and nothing is
// cached, so a file saved later is found at once. The writable folder holds the player's data.
class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    // Folder for saved data, ending in "/": set by the host or a test; by default
    // $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/ (created on first use).
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);
    static constexpr std::string_view kAppFolder = "farm";

    // Searched before the resource root, in order. Relative entries are taken under the resource root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    // Where the packaged content lives (default: the working directory).
    void setResourceRoot(const std::string& path);
    const std::string& getResourceRoot() const { return resourceRoot_; }

    // The full path of the first existing match, or the name unchanged when nothing matches.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    static bool isAbsolutePath(std::string_view path) { return !path.empty() && path.front() == '/'; }

    // Reads the whole file (the name is looked up first). False and empty bytes on failure.
    bool getFileData(const std::string& name, std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> getFileData(const std::string& name) const;
    // The whole file as text, empty on failure.
    std::string getStringFromFile(const std::string& name) const;

    // Makes the folder and its missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& path) const;
    bool isDirectoryExist(const std::string& path) const;
    // Writes (replaces) the file at the path as given; false on failure.
    bool writeFile(const std::string& path, const void* data, std::size_t size) const;
    bool writeFile(const std::string& path, std::string_view text) const {
        return writeFile(path, text.data(), text.size());
    }
    bool removeFile(const std::string& path) const;
    bool renameFile(const std::string& from, const std::string& to) const;

private:
    FileUtils();
    static std::string withSlash(std::string path);

    mutable std::string writablePath_;
    std::vector<std::string> searchPaths_;
    std::string resourceRoot_;
};

}  // namespace engine
