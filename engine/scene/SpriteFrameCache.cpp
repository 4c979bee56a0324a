/*
 * Keeps sprite frames by name and remembers which files each atlas came from. loadAtlas reads a
 * property list, finds and loads its sheet, and leaves the entries to addFrames, which checks them
 * and stores each good one through addSpriteFrame. reloadReplacedAtlases compares the remembered
 * file stamps with the disk and sends changed atlases through reloadAtlas. All atlases share one
 * map of names, so a frame added later replaces an earlier one of the same name.
 */
#include "engine/scene/SpriteFrameCache.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/base/Dictionary.h"
#include "engine/base/String.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/ReadFile.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/PropertyList.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

namespace {

// Reads the numbers of "{x,y}" or "{{x,y},{w,h}}" into out; false unless exactly count are there.
bool readNumbers(const Ref* value, float* out, int count) {
    const auto* text = dynamic_cast<const String*>(value);
    if (!text)
        return false;
    const char* p = text->getCString();
    int found = 0;
    // Runs one number past count so that a surplus is noticed: "{1,2,3}" with count 2 fills out
    // with 1 and 2, ends with found at 3 and fails. On failure out may therefore be partly
    // written.
    while (*p && found <= count) {
        while (*p && *p != '-' && *p != '+' && *p != '.' && (*p < '0' || *p > '9'))
            ++p;
        if (!*p)
            break;
        char* end = nullptr;
        const float v = std::strtof(p, &end);
        // A lone sign or dot starts like a number but converts to nothing; without this exit p
        // would not advance and the loop would not end.
        if (end == p)
            return false;
        if (found < count)
            out[found] = v;
        ++found;
        p = end;
    }
    return found == count;
}

// A value that is not a string counts as 0, the same as a written zero.
float number(const Dictionary* dict, const char* key) {
    const auto* text = dynamic_cast<const String*>(dict->objectForKey(key));
    return text ? static_cast<float>(text->doubleValue()) : 0.0f;
}

}  // namespace

SpriteFrameCache& SpriteFrameCache::getInstance() {
    // Created once on first use and not deleted, so the pointer captured by the purger stays
    // valid.
    static SpriteFrameCache* cache = [] {
        auto* created = new SpriteFrameCache();
        // Frames hold their sheets: the sheets become unused once the frames are gone.
        Director::getInstance()->addCachePurger([created] {
            created->removeSpriteFrames();
            TextureCache::getInstance().removeUnusedTextures();
        });
        return created;
    }();
    return *cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSpriteFramesWithFile(plist, {});
}

// An atlas already loaded answers true without reading anything, and textureFile is then ignored.
// Changed files are picked up by reloadReplacedAtlases instead.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return !isLoaded(plist) ? loadAtlas(plist, textureFile, {}) : true;
}

// staleSheetPath is empty for a first load; a reload passes the old sheet's path so that its
// cached texture is dropped.
bool SpriteFrameCache::loadAtlas(const std::string& plist, const std::string& textureFile,
                                 const std::string& staleSheetPath) {
    const std::string path = TextureCache::getInstance().fullPathFor(plist);
    std::string xml;
    if (!readFile(path, xml))
        return false;
    Dictionary* root = PropertyList::dictionaryWithContents(xml);
    if (!root)
        return false;

    // A sheet named by the caller wins, then realTextureFileName, then textureFileName, and last
    // the atlas's own name with .png.
    std::string sheet = textureFile;
    if (sheet.empty()) {
        auto* metadata = dynamic_cast<Dictionary*>(root->objectForKey("metadata"));
        const String* name = nullptr;
        if (metadata) {
            name = dynamic_cast<const String*>(metadata->objectForKey("realTextureFileName"));
            if (!name)
                name = dynamic_cast<const String*>(metadata->objectForKey("textureFileName"));
        }
        // The sheet sits next to the atlas unless its name is a path of its own.
        const std::string folder = std::filesystem::path(plist).parent_path().string();
        // For ui/shop.plist the name a.png gives ui/a.png, img/a.png is taken as it is, and no
        // name gives ui/shop.png.
        if (name && !name->getString().empty()) {
            sheet = name->getString().find('/') == std::string::npos && !folder.empty()
                        ? folder + "/" + name->getString()
                        : name->getString();
        } else {
            sheet = std::filesystem::path(plist).replace_extension(".png").string();
        }
    }
    // The cache keys a sheet by its path: a file rewritten in place would get the old texture back.
    if (!staleSheetPath.empty())
        TextureCache::getInstance().removeTextureForKey(staleSheetPath);
    Texture2D* texture = TextureCache::getInstance().addImage(sheet);
    if (!texture)
        return false;
    LoadedAtlas atlas{textureFile, sheet, FileStamp::of(plist), FileStamp::of(sheet), {}};
    if (!addFrames(xml, texture, &atlas.frameNames))
        return false;
    // Recorded only after the frames were added, so a failed load leaves no record and can be
    // tried again. textureFile is kept as the caller gave it, which lets a reload choose the sheet
    // anew when it was empty.
    atlases_[plist] = std::move(atlas);
    return true;
}

// The error_code overloads do not throw for a missing file; they return fixed error values, so a
// file that vanishes no longer matches its earlier stamp.
SpriteFrameCache::FileStamp SpriteFrameCache::FileStamp::of(const std::string& name) {
    FileStamp stamp;
    stamp.path = TextureCache::fullPathFor(name);
    std::error_code error;
    stamp.written = std::filesystem::last_write_time(stamp.path, error);
    stamp.size = std::filesystem::file_size(stamp.path, error);
    return stamp;
}

int SpriteFrameCache::reloadReplacedAtlases() {
    // Names are collected first because reloadAtlas erases and inserts entries in atlases_, which
    // must not happen while iterating over it.
    std::vector<std::string> replaced;
    for (const auto& [plist, atlas] : atlases_) {
        if (FileStamp::of(plist) != atlas.plistStamp || FileStamp::of(atlas.sheet) != atlas.sheetStamp)
            replaced.push_back(plist);
    }
    int reloaded = 0;
    for (const std::string& plist : replaced)
        reloaded += reloadAtlas(plist) ? 1 : 0;
    return reloaded;
}

bool SpriteFrameCache::reloadAtlas(const std::string& plist) {
    // A copy, since the entry is erased on the next line and its names and paths are needed
    // afterwards.
    const LoadedAtlas old = atlases_[plist];
    atlases_.erase(plist);
    if (!loadAtlas(plist, old.textureFile, old.sheetStamp.path)) {
        // The frames loaded before stay, and so does their sheet.
        log("atlas %s was replaced but cannot be read again; its frames stay as they were", plist.c_str());
        // The old stamps come back too, so the next reloadReplacedAtlases sees the difference
        // again and makes another attempt.
        atlases_[plist] = old;
        return false;
    }
    // Names in both versions already got their new frames from addFrames; only vanished ones go.
    // With a, b before and b, c now, a is removed.
    const std::vector<std::string>& kept = atlases_[plist].frameNames;
    for (const std::string& name : old.frameNames) {
        if (std::find(kept.begin(), kept.end(), name) == kept.end())
            removeSpriteFrameByName(name);
    }
    return true;
}

// Leaves no atlas record, so frames added this way are not covered by reloadReplacedAtlases.
bool SpriteFrameCache::addSpriteFramesWithContents(const std::string& xml, Texture2D* texture) {
    return addFrames(xml, texture, nullptr);
}

// Entries that are malformed or off the sheet are skipped one by one, and the result is still
// true. False means that the list, the texture or the format number was unusable, and then no
// frame was added.
bool SpriteFrameCache::addFrames(const std::string& xml, Texture2D* texture,
                                 std::vector<std::string>* names) {
    Dictionary* root = PropertyList::dictionaryWithContents(xml);
    auto* frames = root ? dynamic_cast<Dictionary*>(root->objectForKey("frames")) : nullptr;
    if (!frames || !texture)
        return false;
    float formatNumber = 0;
    if (auto* metadata = dynamic_cast<Dictionary*>(root->objectForKey("metadata")))
        formatNumber = number(metadata, "format");
    // Checked before it becomes an integer: the file may name any number, or none.
    if (!(formatNumber >= 0 && formatNumber < 4))
        return false;
    // Only formats 0 to 3 get here. NaN fails both comparisons and is refused, and 2.5 is cut to
    // 2.
    const int format = static_cast<int>(formatNumber);
    const Size sheet = texture->getContentSize();
    for (const auto& [name, value] : *frames) {
        auto* entry = dynamic_cast<Dictionary*>(value);
        if (!entry)
            continue;
        Rect rect;
        Point offset;
        Size original;
        bool rotated = false;
        float r[4] = {}, o[2] = {}, s[2] = {};
        // Format 0 has a key for each number, format 3 uses its own key names, and 1 and 2 share
        // theirs but only 2 honours rotation.
        if (format == 0) {
            rect = {number(entry, "x"), number(entry, "y"), number(entry, "width"), number(entry, "height")};
            offset = {number(entry, "offsetX"), number(entry, "offsetY")};
            original = {std::abs(number(entry, "originalWidth")), std::abs(number(entry, "originalHeight"))};
        } else if (format == 3) {
            if (!readNumbers(entry->objectForKey("textureRect"), r, 4) ||
                !readNumbers(entry->objectForKey("spriteOffset"), o, 2) ||
                !readNumbers(entry->objectForKey("spriteSourceSize"), s, 2)) {
                continue;
            }
            rect = {r[0], r[1], r[2], r[3]};
            offset = {o[0], o[1]};
            original = {s[0], s[1]};
            rotated = PropertyList::boolValue(entry->objectForKey("textureRotated"));
        } else {
            if (!readNumbers(entry->objectForKey("frame"), r, 4) ||
                !readNumbers(entry->objectForKey("offset"), o, 2) ||
                !readNumbers(entry->objectForKey("sourceSize"), s, 2)) {
                continue;
            }
            rect = {r[0], r[1], r[2], r[3]};
            offset = {o[0], o[1]};
            original = {s[0], s[1]};
            rotated = format == 2 && PropertyList::boolValue(entry->objectForKey("rotated"));
        }
        // A frame must lie on the sheet (rotated frames occupy h x w there).
        const float w = rotated ? rect.size.height : rect.size.width;
        const float h = rotated ? rect.size.width : rect.size.height;
        // Example: a rotated 60 x 40 frame at (100, 0) covers 40 x 60, so the sheet must be at
        // least 140 wide and 60 high.
        if (rect.origin.x < 0 || rect.origin.y < 0 || w <= 0 || h <= 0 || rect.origin.x + w > sheet.width ||
            rect.origin.y + h > sheet.height) {
            continue;
        }
        // Without a usable original size the picture counts as untrimmed.
        if (original.width <= 0 || original.height <= 0)
            original = rect.size;
        addSpriteFrame(SpriteFrame::create(texture, rect, rotated, offset, original), name);
        if (names)
            names->push_back(name);
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    // The new frame is retained before the old one is released, so adding the same frame again
    // under its name cannot destroy it.
    frame->retain();
    auto [it, inserted] = frames_.emplace(name, frame);
    if (!inserted) {
        it->second->release();
        it->second = frame;
    }
}

// The pointer rests on the cache's reference; a caller that needs it beyond the frame's removal
// must retain it.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end())
        return;
    SpriteFrame* frame = it->second;
    frames_.erase(it);
    frame->release();
}

void SpriteFrameCache::removeSpriteFrames() {
    // The frames are moved out first, so the cache is already empty while they are released. The
    // atlas records go as well; otherwise an atlas would still count as loaded with its frames
    // gone.
    auto frames = std::move(frames_);
    frames_.clear();
    atlases_.clear();
    for (auto& [name, frame] : frames)
        frame->release();
}

}  // namespace engine
