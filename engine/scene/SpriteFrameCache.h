#pragma once

#include <set>
#include <string>
#include <unordered_map>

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
    bool isLoaded(const std::string& plist) const { return loadedFiles_.count(plist) > 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* spriteFrameByName(const std::string& name) const;  // null when absent
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    std::size_t count() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;
    std::unordered_map<std::string, SpriteFrame*> frames_;
    std::set<std::string> loadedFiles_;
};

}  // namespace engine
