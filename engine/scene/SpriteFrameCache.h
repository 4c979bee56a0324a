#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class SpriteFrame;
class Texture2D;

// Sprite frames by name, loaded from property-list atlases (formats 0 to 3: "frames" with a
// rectangle, offset, rotation and source size per frame, "metadata" naming the sheet image).
class SpriteFrameCache {
public:
    static SpriteFrameCache& getInstance();

    // Loads every frame of the atlas (once per file); the sheet is the image named in its metadata,
    // or the atlas name with ".png". False when the file, its sheet or its frames cannot be read.
    bool addSpriteFramesWithFile(const std::string& plist);
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    // Frames of an atlas text over a sheet already loaded.
    bool addSpriteFramesWithContents(const std::string& xml, Texture2D* texture);
    bool isLoaded(const std::string& plist) const { return atlases_.count(plist) > 0; }
    // Loads again every atlas whose atlas or sheet file was replaced since it was loaded (a download
    // saved a copy that the search paths now find first, or rewrote the copy they found): its frames
    // and its sheet together, so that the frames and a batch opening the sheet by name share one
    // texture. Returns how many atlases were loaded again.
    int reloadReplacedAtlases();
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;  // null when absent
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t count() const { return frames_.size(); }

private:
    // Which file a name resolved to, and how that file looked, when it was read.
    struct FileStamp {
        std::string path;
        std::filesystem::file_time_type written;
        std::uintmax_t size = 0;
        static FileStamp of(const std::string& name);
        bool operator==(const FileStamp&) const = default;
    };
    struct LoadedAtlas {
        std::string textureFile;  // as the caller gave it (empty: from the metadata)
        std::string sheet;
        FileStamp plistStamp;
        FileStamp sheetStamp;
        std::vector<std::string> frameNames;
    };

    SpriteFrameCache() = default;
    // Reads the atlas and its sheet; a stale sheet path is dropped from the texture cache first.
    bool loadAtlas(const std::string& plist, const std::string& textureFile,
                   const std::string& staleSheetPath);
    bool addFrames(const std::string& xml, Texture2D* texture, std::vector<std::string>* names);
    bool reloadAtlas(const std::string& plist);

    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::map<std::string, LoadedAtlas> atlases_;
};

}  // namespace engine
