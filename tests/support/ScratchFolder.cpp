/*
 * Creates a uniquely named temporary folder and removes it again on destruction.
 */
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "farm-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()))
        path_ = pattern + "/";
}

ScratchFolder::~ScratchFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!path_.empty())
        fs::remove_all(path_, error);
}

}  // namespace testsupport
