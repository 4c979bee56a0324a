#pragma once

#include <string>

namespace testsupport {

// A folder of the test's own under the system's temporary folder (a fresh, unique name), removed with
// everything in it when the object goes. Tests write their scratch files only in such folders.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder, ending in "/"; empty when it could not be made.
    const std::string& path() const { return path_; }
    // path() + name.
    std::string file(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

}  // namespace testsupport
