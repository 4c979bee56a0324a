#pragma once

#include <string>
#include <string_view>

// Writes and removes the download center's cached files by relative name inside the save folder.
// Every folder on the way is opened without following a link, so nothing planted in the save folder
// (a link to elsewhere, a file where a folder belongs, a folder where a file belongs) makes a write
// land outside it or fail for good: what stands in the way inside the save folder is removed.
class SaveFolderFile {
public:
    enum class Result {
        Written,
        Blocked,  // something in the way that cannot be removed
        Failed,   // the bytes could not be written (a full disk, no save folder)
    };

    // Writes the bytes through a temporary file beside the target, so that the old copy is replaced
    // only by a complete new one. The name must be safe (isSafeResourceName).
    static Result replace(const std::string& saveFolder, const std::string& name, std::string_view bytes);
    // Removes the cached copy (a file or link; a folder is left alone); true when none is there after.
    static bool remove(const std::string& saveFolder, const std::string& name);
};
