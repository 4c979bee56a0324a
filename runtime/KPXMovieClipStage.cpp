/*
 * Loads a movie-clip file with its sheet texture, steps the playing instances and draws their
 * quads. The load routes end in initWithANIAndTexture, which fills clips_, events_, memFiles_ and
 * texture_. After that, updateInstances steps and prunes instances_ and sets quadsDirty_; draw
 * reacts to that mark by gathering quads into quadBuffer_, then picks sprite batching or the
 * stage's own program. Dirty flags join the steps, so a change to order, quads or texture must set
 * its flag or the old picture stays. Outside code can run inside many of these calls, so lists are
 * copied and objects retained before walking them.
 */
#include "runtime/KPXMovieClipStage.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/core/Clock.h"
#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/core/ZipReader.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Matrix4.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/LabelTTF.h"
#include "runtime/KPXMemFileCache.h"
#include "runtime/KPXMemFileImpl.h"
#include "runtime/KPXMemTextureCache.h"
#include "runtime/KPXMovieClip.h"
#include "runtime/KPXMovieClipGL.h"
#include "runtime/KPXMovieClipInstance.h"
#include "runtime/KPXMovieClipInstanceLifeOb.h"
#include "runtime/KPXMovieEvent.h"
#include "runtime/KPXMovieFile.h"
#include "runtime/KPXStreamData.h"

namespace {

// The texture entry is read only when the texture cache holds nothing under the package's source
// key; the animation entry is read on each load.
constexpr const char* kZipTexture = "texture.png";
constexpr const char* kZipAnimation = "animation.ani";
// Quads lie packed one after another in quadBuffer_, so its byte size divided by this is the quad
// count, and i times this is the start of quad i.
constexpr std::size_t kQuadSize = sizeof(_kpxV3F_C4B2_T2F_Quad);
// Blend of the premultiplied colours the shader writes.
constexpr engine::BlendFunc kStageBlend{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};

}  // namespace

// The new stage starts with one reference. A failed init drops it, so the destructor must cope
// with a stage that is only partly loaded. On success the autorelease pool takes that reference
// over, so a caller who wants to keep the stage must retain it or add it to a parent.
template <typename Init>
KPXMovieClipStage* KPXMovieClipStage::createWith(Init init) {
    auto* stage = new KPXMovieClipStage();
    if (!stage->init() || !init(stage)) {
        stage->release();
        return nullptr;
    }
    stage->autorelease();
    return stage;
}

KPXMovieClipStage* KPXMovieClipStage::createWithANIFileAndTextureFile(const std::string& aniFile,
                                                                      const char* textureFile) {
    return createWith(
        [&](KPXMovieClipStage* s) { return s->initWithANIFileAndTextureFile(aniFile, textureFile); });
}

KPXMovieClipStage* KPXMovieClipStage::createWithANIFile(const std::string& aniFile) {
    return createWith([&](KPXMovieClipStage* s) { return s->initWithANIFile(aniFile); });
}

KPXMovieClipStage* KPXMovieClipStage::createWithZipFile(const std::string& zipFile) {
    return createWith([&](KPXMovieClipStage* s) { return s->initWithZipFile(zipFile); });
}

KPXMovieClipStage* KPXMovieClipStage::createWithZip(const engine::ZipReader& zip,
                                                    const std::string& sourceKey) {
    return createWith([&](KPXMovieClipStage* s) { return s->initWithZip(zip, sourceKey); });
}

KPXMovieClipStage* KPXMovieClipStage::createWithANIAndTexture(KPXStreamData& stream,
                                                              engine::Texture2D* texture, bool shared,
                                                              const std::string& sourceKey) {
    return createWith(
        [&](KPXMovieClipStage* s) { return s->initWithANIAndTexture(stream, texture, shared, sourceKey); });
}

// Instances were built on the clips, so they are removed and released before clips_ is cleared.
// Observers are released last, which keeps them registered while the instances are being removed.
KPXMovieClipStage::~KPXMovieClipStage() {
    // Removal listeners run below; an instance they start now would outlive the stage.
    dying_ = true;
    for (auto& [name, file] : memFiles_)
        KPXMemFileCache::getInstance().releaseMemFile(file);
    memFiles_.clear();
    releaseTexture();
    // A buffer name means something only in the context that generated it. After a context change
    // the same number could belong to another buffer, so it is left alone.
    if (vertexBuffer_ != 0 && vertexBufferContext_ == KPXMovieClipGL::currentContext()) {
        glDeleteBuffers(1, &vertexBuffer_);
    }
    // The list is swapped out first, so code called from removeSelf sees an empty instances_ and
    // cannot disturb this loop.
    std::vector<KPXMovieClipInstance*> instances;
    instances.swap(instances_);
    for (KPXMovieClipInstance* instance : instances) {
        instance->removeSelf();
        instance->release();
    }
    clips_.clear();
    events_.clear();
    for (KPXMovieClipInstanceLifeOb* observer : observers_)
        observer->getLifeObObject()->release();
    observers_.clear();
}

// Gives the reference back the way it was taken: through the memory cache for an embedded image,
// by a plain release for a passed texture or a private copy. Calling it again does nothing,
// because the pointer and both flags are reset.
void KPXMovieClipStage::releaseTexture() {
    if (!texture_)
        return;
    if (textureShared_ && textureFromMemCache_) {
        KPXMemTextureCache::getInstance().releaseTexture(texture_);
    } else {
        texture_->release();
    }
    texture_ = nullptr;
    textureShared_ = textureFromMemCache_ = false;
}

bool KPXMovieClipStage::initWithANIFile(const std::string& aniFile) {
    return initWithANIFileAndTextureFile(aniFile, nullptr);
}

// A named texture that is not found is logged but does not stop the load: the texture stays null,
// and initWithANIAndTexture then turns to the image embedded in the file. Only an unreadable
// animation file fails here. The texture comes from the common cache, hence the true passed for
// shared.
bool KPXMovieClipStage::initWithANIFileAndTextureFile(const std::string& aniFile, const char* textureFile) {
    std::string sourceKey = engine::FileUtils::getInstance()->fullPathForFilename(aniFile);
    engine::Texture2D* texture = nullptr;
    if (textureFile) {
        texture = engine::TextureCache::getInstance().addImage(
            engine::FileUtils::getInstance()->fullPathForFilename(textureFile));
        if (!texture)
            engine::log("movie clip %s: texture %s not found", aniFile.c_str(), textureFile);
    }
    KPXStreamDataFromFile stream(sourceKey);
    if (!stream.isOpen()) {
        engine::log("movie clip %s cannot be read", aniFile.c_str());
        return false;
    }
    return initWithANIAndTexture(stream, texture, true, sourceKey);
}

bool KPXMovieClipStage::initWithZipFile(const std::string& zipFile) {
    std::string sourceKey = engine::FileUtils::getInstance()->fullPathForFilename(zipFile);
    engine::ZipReader zip;
    zip.openFile(sourceKey);
    return initWithZip(zip, sourceKey);
}

// The sheet is cached under sourceKey, so a second stage from the same package skips reading and
// decoding the image. fitsTexture looks at the encoded bytes before initWithData decodes them. A
// missing or empty animation entry fails the load even when the texture is there.
bool KPXMovieClipStage::initWithZip(const engine::ZipReader& zip, const std::string& sourceKey) {
    const bool open = zip.isOpen();
    engine::TextureCache& textures = engine::TextureCache::getInstance();
    engine::Texture2D* texture = textures.textureForKey(sourceKey);
    if (!texture) {
        std::vector<unsigned char> png;
        engine::Image image;
        if (!open || !zip.readEntry(kZipTexture, png) ||
            !KPXMemTextureCache::fitsTexture(png.data(), png.size()) ||
            !image.initWithData(png.data(), png.size())) {
            engine::log("texture is NULL");
            return false;
        }
        texture = textures.addImage(image, sourceKey);
        if (!texture) {
            engine::log("texture is NULL");
            return false;
        }
    }
    std::vector<unsigned char> animation;
    if (!zip.readEntry(kZipAnimation, animation) || animation.empty())
        return false;
    KPXStreamData stream(animation.data(), animation.size());
    return initWithANIAndTexture(stream, texture, true, sourceKey);
}

// Every load route ends here. No member changes until the file has been read in full, so a refused
// file leaves the stage empty. A texture that was passed in wins over an embedded one. An embedded
// image that cannot be decoded is only logged: the load still returns true, and draw then stops at
// the null texture_.
bool KPXMovieClipStage::initWithANIAndTexture(KPXStreamData& stream, engine::Texture2D* texture, bool shared,
                                              const std::string& sourceKey) {
    KPXMovieFile file;
    if (!file.read(stream, texture == nullptr)) {
        engine::log("movie clip %s refused: %s", sourceKey.c_str(), file.error.c_str());
        return false;
    }
    version_ = file.version;
    frameRate_ = file.frameRate;
    events_ = std::move(file.events);
    clips_ = std::move(file.clips);
    for (auto& [name, clip] : clips_)
        clip->setStage(this);
    // The cache key joins source and block name, so block "b" of "x.ani" is kept as "x.ani@b" and
    // cannot clash with a "b" from another file. Repeated names are skipped before takeMemFile,
    // which keeps one take for each release in the destructor.
    KPXMemFileCache& files = KPXMemFileCache::getInstance();
    for (const KPXMovieFile::Block& block : file.embeddedFiles) {
        if (memFiles_.count(block.name) != 0)
            continue;  // the first of a name stays
        memFiles_[block.name] = files.takeMemFile(block.bytes, block.length, sourceKey + "@" + block.name);
    }
    if (texture) {
        texture_ = engine::retained(texture);
        textureShared_ = shared;
        textureFromMemCache_ = false;
    } else if (file.hasEmbeddedTexture) {
        const KPXMovieFile::Block& image = file.embeddedTexture;
        texture_ =
            KPXMemTextureCache::getInstance().takeTexture(image.bytes, image.length, image.name, sourceKey);
        // Both flags go up only when the cache delivered a texture, since releaseTexture uses them
        // to choose where the reference is returned.
        textureShared_ = textureFromMemCache_ = texture_ != nullptr;
        if (!texture_ && KPXMemTextureCache::isUndecodableKind(image.name)) {
            engine::log(
                "movie clip %s: embedded image %s is %s, which is not decoded here; the clips play "
                "without it",
                sourceKey.c_str(), image.name.c_str(), KPXMemTextureCache::imageKind(image.name));
        } else if (!texture_) {
            engine::log("movie clip %s: embedded image %s cannot be decoded", sourceKey.c_str(),
                        image.name.c_str());
        }
    }
    KPXMovieClipGL::program();
    return true;
}

KPXMovieClip* KPXMovieClipStage::getMovieClipByName(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second.get();
}

// The reference made by new belongs to instances_, and the caller gets a borrowed pointer. While
// the stage lives, entries leave that list only in updateInstances, so the pointer holds at least
// until the next update. Observers are told last, when the instance is already listed and entered.
KPXMovieClipInstance* KPXMovieClipStage::createMovieClipInstanceByName(const std::string& name) {
    KPXMovieClip* clip = dying_ ? nullptr : getMovieClipByName(name);
    if (!clip)
        return nullptr;
    auto* instance = new KPXMovieClipInstance(this, clip, engine::Clock::current().now());
    instances_.push_back(instance);
    // Instances are never in the scene graph; they run their actions while their stage runs.
    if (isRunning())
        instance->onEnter();
    quadsDirty_ = orderDirty_ = true;
    notifyCreateMovieClipInstance(instance);
    return instance;
}

// The pointer is compared, not followed, until it is found in the list, so one this stage no
// longer holds is ignored. The entry itself is not erased here; updateInstances drops instances
// that report being dead.
void KPXMovieClipStage::removeMovieClipInstance(KPXMovieClipInstance* instance) {
    if (std::find(instances_.begin(), instances_.end(), instance) != instances_.end())
        instance->removeSelf();
}

// Tags need not be unique: the first match in list order is returned, which after a sort is the
// one with the lowest z-order.
KPXMovieClipInstance* KPXMovieClipStage::getMovieClipInstanceByTag(const std::string& tag) const {
    for (KPXMovieClipInstance* instance : instances_) {
        if (instance->getTag() == tag)
            return instance;
    }
    return nullptr;
}

// Matches are collected before the first removal, because removeSelf can lead to code that appends
// to instances_ and would break a direct walk. The RefPtr copies keep each match alive until its
// turn.
void KPXMovieClipStage::removeMovieClipInstanceByTag(const std::string& tag) {
    std::vector<engine::RefPtr<KPXMovieClipInstance>> matches;
    for (KPXMovieClipInstance* instance : instances_) {
        if (instance->getTag() == tag)
            matches.emplace_back(instance);
    }
    for (auto& instance : matches)
        instance->removeSelf();
}

// Ends every instance whose getName equals clipName, collecting them first for the same reason as
// the removal by tag.
void KPXMovieClipStage::removeMovieClipInstanceByName(const std::string& clipName) {
    std::vector<engine::RefPtr<KPXMovieClipInstance>> matches;
    for (KPXMovieClipInstance* instance : instances_) {
        if (instance->getName() == clipName)
            matches.emplace_back(instance);
    }
    for (auto& instance : matches)
        instance->removeSelf();
}

const KPXMovieEvent* KPXMovieClipStage::getEvent(int number) const {
    if (number < 0 || static_cast<std::size_t>(number) >= events_.size())
        return nullptr;
    return events_[number].get();
}

KPXMemFile* KPXMovieClipStage::getMemFile(const std::string& name) const {
    auto it = memFiles_.find(name);
    return it == memFiles_.end() ? nullptr : it->second;
}

// Works on a copy of the list and holds each observer's object, so an observer may unregister
// itself or another during the call without being freed under the loop. One removed midway still
// gets this call; one added midway does not.
void KPXMovieClipStage::notifyCreateMovieClipInstance(KPXMovieClipInstance* instance) {
    std::vector<KPXMovieClipInstanceLifeOb*> observers = observers_;
    std::vector<engine::RefPtr<engine::Ref>> keep(observers.size());
    for (std::size_t i = 0; i < observers.size(); ++i)
        keep[i] = observers[i]->getLifeObObject();
    for (KPXMovieClipInstanceLifeOb* observer : observers)
        observer->afterCreateMovieClipInstance(instance);
}

// Uses the same copy and references as the creation notice, so observers may change the
// registration here too.
void KPXMovieClipStage::notifyDestroyMovieClipInstance(KPXMovieClipInstance* instance) {
    std::vector<KPXMovieClipInstanceLifeOb*> observers = observers_;
    std::vector<engine::RefPtr<engine::Ref>> keep(observers.size());
    for (std::size_t i = 0; i < observers.size(); ++i)
        keep[i] = observers[i]->getLifeObObject();
    for (KPXMovieClipInstanceLifeOb* observer : observers)
        observer->beforeDestroyMovieClipInstance(instance);
}

// A second registration is ignored, so a single removal always balances the single retain.
void KPXMovieClipStage::addMovieClipInstanceLifeOb(KPXMovieClipInstanceLifeOb* observer) {
    if (!observer || std::find(observers_.begin(), observers_.end(), observer) != observers_.end())
        return;
    observer->getLifeObObject()->retain();
    observers_.push_back(observer);
}

void KPXMovieClipStage::removeMovieClipInstanceLifeOb(KPXMovieClipInstanceLifeOb* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it == observers_.end())
        return;
    // The entry goes before the release, which may destroy the observer and must not leave a
    // dangling pointer in observers_.
    observers_.erase(it);
    observer->getLifeObObject()->release();
}

// No dirty mark is needed, as the weights are not part of the quads: draw tests their sum each
// time, and (0.5, 0.25, 0.25) sums to 1 and selects the stage's own program.
void KPXMovieClipStage::setGrey(float r, float g, float b) {
    // The program is shared by every stage: the factor is kept here and set before each draw.
    grey_[0] = r;
    grey_[1] = g;
    grey_[2] = b;
}

void KPXMovieClipStage::replaceMovieClip(const std::string& clipName, const std::string& imageFile) {
    engine::Image image;
    if (image.initWithFile(engine::FileUtils::getInstance()->fullPathForFilename(imageFile))) {
        replaceMovieClip(clipName, &image);
    }
}

// The rectangle is checked first, so a sprite is not rendered for a clip that cannot take it. The
// absolute value covers mirrored sprites: a width of 100 at scale -0.5 gives an image 50 pixels
// wide. Position and anchor are zeroed so that the sprite starts at the image's origin.
void KPXMovieClipStage::replaceMovieClip(const std::string& clipName, engine::Sprite* sprite) {
    if (!sprite || !replacedRect(clipName))
        return;
    const engine::Size& size = sprite->getContentSize();
    int width = static_cast<int>(std::abs(size.width * sprite->getScaleX()));
    int height = static_cast<int>(std::abs(size.height * sprite->getScaleY()));
    engine::Point position = sprite->getPosition(), anchor = sprite->getAnchorPoint();
    sprite->setPosition(engine::Point());
    sprite->setAnchorPoint(engine::Point());
    engine::Image image = KPXTexturePatch::imageOf(sprite, width, height);
    sprite->setPosition(position);
    sprite->setAnchorPoint(anchor);
    replaceMovieClip(clipName, &image);
}

void KPXMovieClipStage::replaceMovieClip(const std::string& clipName, const std::string& text,
                                         const std::string& fontName, float fontSize,
                                         const engine::Color3B& colour) {
    std::optional<KPXTexturePatch> patch = replacedRect(clipName);
    if (!patch)
        return;
    engine::Size size(static_cast<float>(patch->width), static_cast<float>(patch->height));
    engine::LabelTTF* label = engine::LabelTTF::create(text, fontName, fontSize);
    if (!label)
        return;
    label->setDimensions(size);
    label->setColor(colour);
    label->setAnchorPoint(engine::Point());
    // The label may come out at another size than requested, so it is scaled by the ratio: 120
    // pixels wanted and 100 laid out give 1.2. An empty layout is left unscaled, which avoids a
    // division by zero.
    const engine::Size& laidOut = label->getContentSize();
    if (laidOut.width > 0 && laidOut.height > 0) {
        label->setScaleX(size.width / laidOut.width);
        label->setScaleY(size.height / laidOut.height);
    }
    engine::Image image = KPXTexturePatch::imageOf(label, patch->width, patch->height);
    replaceMovieClip(clipName, &image);
}

// Restricting this to one frame with one quad gives a single rectangle to write to. The pixel
// check matters because a shared texture is copied from its image before it is patched.
std::optional<KPXTexturePatch> KPXMovieClipStage::replacedRect(const std::string& clipName) const {
    KPXMovieClip* clip = getMovieClipByName(clipName);
    if (!clip || clip->getFrameCount() != 1 || clip->getQuadCount(0) != 1)
        return std::nullopt;
    if (!texture_ || !texture_->hasPixels())
        return std::nullopt;
    return KPXTexturePatch::forQuad(clip->getQuads()[clip->getQuadOffsets()[0]], texture_->getPixelsWide(),
                                    texture_->getPixelsHigh());
}

// The patch and its pixel block are worked out before the texture is swapped; they stay valid
// because the copy is made from the same image. The block's own width and height are used for the
// write, as block reports them.
void KPXMovieClipStage::replaceMovieClip(const std::string& clipName, const engine::Image* image) {
    if (!image || image->empty())
        return;
    std::optional<KPXTexturePatch> patch = replacedRect(clipName);
    if (!patch)
        return;
    int blockWidth = 0, blockHeight = 0;
    std::vector<std::uint8_t> block = patch->block(*image, blockWidth, blockHeight);
    if (textureShared_) {
        // Other stages keep the cached pixels: this stage draws on a copy of its own.
        engine::Texture2D* copy = engine::Texture2D::createWithImage(texture_->getImage());
        if (!copy)
            return;
        // The copy is retained before the old texture is let go. releaseTexture also clears
        // textureShared_, so later replacements write straight into this private copy. If no copy
        // could be made, the stage has already returned with its old texture intact.
        copy->retain();
        releaseTexture();
        texture_ = copy;
        uploadDirty_ = true;  // the copy is single: its coordinates are its own
    }
    texture_->updateSubImage(patch->x, patch->y, blockWidth, blockHeight, block.data());
}

// The walk uses retained copies because an instance's onEnter may change the list. An instance
// created meanwhile is not in the copy; createMovieClipInstanceByName enters it itself when the
// stage is running.
void KPXMovieClipStage::onEnter() {
    engine::Node::onEnter();
    std::vector<engine::RefPtr<KPXMovieClipInstance>> instances(instances_.begin(), instances_.end());
    for (auto& instance : instances)
        instance->onEnter();
    scheduleUpdateWithPriority(kUpdatePriority);
}

// Undoes onEnter in reverse: updates stop first, then the instances exit, and the node itself
// leaves last.
void KPXMovieClipStage::onExit() {
    unscheduleUpdate();
    std::vector<engine::RefPtr<KPXMovieClipInstance>> instances(instances_.begin(), instances_.end());
    for (auto& instance : instances)
        instance->onExit();
    engine::Node::onExit();
}

// The instances are not child nodes, so the base cleanup would not reach them and the stage has to
// pass the call on.
void KPXMovieClipStage::cleanup() {
    std::vector<engine::RefPtr<KPXMovieClipInstance>> instances(instances_.begin(), instances_.end());
    for (auto& instance : instances)
        instance->cleanup();
    engine::Node::cleanup();
}

void KPXMovieClipStage::update(float) {
    updateInstances(engine::Clock::current().now());
}

// The sort is stable, so equal z-orders keep their creation order: A, B, C with z 1, 0, 1 become
// B, A, C, and C is drawn over A.
void KPXMovieClipStage::sortInstances() {
    std::stable_sort(instances_.begin(), instances_.end(),
                     [](const KPXMovieClipInstance* a, const KPXMovieClipInstance* b) {
                         return a->getZorder() < b->getZorder();
                     });
}

// All instances of a walk are stepped to the same moment. The extra reference keeps the stage
// alive if a listener drops the last one held elsewhere. Sorting before the walk makes the
// stepping follow z-order.
void KPXMovieClipStage::updateInstances(double now) {
    if (instances_.empty())
        return;
    engine::RefPtr<KPXMovieClipStage> keep(this);
    if (orderDirty_)
        sortInstances();
    // Listeners may create instances (appended, and stepped in this same walk) or end any of them; one
    // that ends after its turn stays, and is drawn, until the next update.
    std::vector<KPXMovieClipInstance*> alive, ended;
    alive.reserve(instances_.size());
    // The size is read again on each turn and entries are reached by index, because a listener's
    // new instance is pushed onto this vector and may move its storage.
    for (std::size_t i = 0; i < instances_.size(); ++i) {
        KPXMovieClipInstance* instance = instances_[i];
        // A disabled instance is not stepped, yet it stays in the list and its dirty mark is still
        // taken, so switching it off can lead to a new gathering.
        if (!instance->isDead() && instance->isEnable())
            instance->update(now);
        if (instance->isDead()) {
            ended.push_back(instance);
            quadsDirty_ = true;
        } else {
            alive.push_back(instance);
            if (instance->takeDirty())
                quadsDirty_ = true;
        }
    }
    // The cleaned list is in place before anything is released, so code run by an instance's
    // destruction finds no ended instance in instances_.
    instances_.swap(alive);
    for (KPXMovieClipInstance* instance : ended)
        instance->release();
    // The second sort places instances added or reordered during the walk. The flag is cleared
    // only here, so a change made by a listener is not lost.
    if (orderDirty_) {
        sortInstances();
        orderDirty_ = false;
    }
}

// Quads are copied in list order, which makes z-order the drawing order. Disabled instances and
// those with a negative current frame add nothing. The dirty mark is not cleared here but in draw,
// so until then each call gathers again.
int KPXMovieClipStage::gatherQuads() {
    if (!quadsDirty_)
        return quadCount_;
    quadBuffer_.clear(false);
    for (KPXMovieClipInstance* instance : instances_) {
        if (instance->isEnable() && instance->getCurrentFrame() >= 0)
            instance->copyCurrentQuad(quadBuffer_);
    }
    quadCount_ = static_cast<int>(quadBuffer_.getDataSize() / kQuadSize);
    return quadCount_;
}

void KPXMovieClipStage::uploadQuads() {
    const std::size_t bytes = static_cast<std::size_t>(quadCount_) * kQuadSize;
    const void* vertices = quadBuffer_.getData();
    // Page coordinates go into a copy, so quadBuffer_ keeps those of the sheet. Mapping in place
    // would apply the page offset a second time on the next upload.
    std::vector<_kpxV3F_C4B2_T2F_Quad> mapped;
    if (texture_->isPaged()) {
        mapped.resize(static_cast<std::size_t>(quadCount_));
        std::memcpy(mapped.data(), quadBuffer_.getData(), bytes);
        for (_kpxV3F_C4B2_T2F_Quad& quad : mapped) {
            for (_kpxV3F_C4B2_T2F& vertex : quad.v)
                texture_->mapToDrawn(vertex.u, vertex.v);
        }
        vertices = mapped.data();
    }
    // Remembered so that drawWithOwnProgram can notice when the texture is drawn from elsewhere
    // and upload again.
    uploadedFor_ = texture_->getDrawnTexture();
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), vertices, GL_STATIC_DRAW);
    uploadDirty_ = false;
}

bool KPXMovieClipStage::addsColour() const {
    const std::uint8_t* data = quadBuffer_.getData();
    for (int i = 0; i < quadCount_; ++i) {
        _kpxV3F_C4B2_T2F_Quad quad;
        std::memcpy(&quad, data + static_cast<std::size_t>(i) * kQuadSize, kQuadSize);
        for (const _kpxV3F_C4B2_T2F& vertex : quad.v) {
            // One non-zero byte is enough: added colour (0, 0, 0, 8) yields 8, and the whole stage
            // then uses its own program.
            if (vertex.acolor[0] | vertex.acolor[1] | vertex.acolor[2] | vertex.acolor[3])
                return true;
        }
    }
    return false;
}

void KPXMovieClipStage::draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) {
    if (instances_.empty() || !renderer || !renderer->hasContext())
        return;
    // Gathering waits until draw, so several updates between two draws cost one pass. addsColour
    // runs after the cap because it reads quadCount_ quads; quads over the cap are the last in
    // z-order.
    if (quadsDirty_) {
        if (gatherQuads() == 0)
            return;  // the mark stays until something is shown
        // 16-bit indices reach this many quads; more would wrap onto the first vertices.
        quadCount_ = std::min(quadCount_, KPXMovieClipGL::kMaxQuads);
        addsColour_ = addsColour();
        uploadDirty_ = true;
        quadsDirty_ = false;
    }
    if (quadCount_ == 0 || !texture_)
        return;
    // The choice is made for the stage as a whole, so its quads are not split between two paths
    // and their order is kept.
    if (addsColour_ || grey_[0] + grey_[1] + grey_[2] > 0)
        drawWithOwnProgram(renderer, nodeToWorld);
    else
        drawAmongSprites(renderer, nodeToWorld);
}

namespace {

// The sheet pixels a quad's texture coordinates cover, whole pixels outwards.
struct Block {
    // Position and size in sheet pixels. The size can be zero: on a sheet 100 wide, u from 1.2 to
    // 1.5 is cut to 100 at both ends.
    int x, y, w, h;
};
// Takes the least and greatest coordinate over all corners, since a turned or mirrored quad does
// not have them in fixed places.
Block blockOf(const _kpxV3F_C4B2_T2F_Quad& quad, float sheetWidth, float sheetHeight) {
    float u0 = quad.v[0].u, u1 = u0, v0 = quad.v[0].v, v1 = v0;
    for (const _kpxV3F_C4B2_T2F& vertex : quad.v) {
        u0 = std::min(u0, vertex.u), u1 = std::max(u1, vertex.u);
        v0 = std::min(v0, vertex.v), v1 = std::max(v1, vertex.v);
    }
    // The coordinates come from the file: what lies off the sheet (or is no number) is cut to it.
    auto onSheet = [](float pixel, float side) { return pixel >= 0 ? std::min(pixel, side) : 0.0f; };
    // Coordinates a rounding off a pixel edge stay on that edge.
    constexpr float kSlack = 1.0f / 256;
    // Starts round down and ends round up. On a sheet 256 wide, u from 0.126 to 0.25 covers 32.256
    // to 64 and gives x 32, width 32. The slack lets a start of 31.999 count as 32 instead of
    // taking in pixel 31.
    const int x0 = static_cast<int>(std::floor(onSheet(u0 * sheetWidth + kSlack, sheetWidth)));
    const int y0 = static_cast<int>(std::floor(onSheet(v0 * sheetHeight + kSlack, sheetHeight)));
    const int x1 = static_cast<int>(std::ceil(onSheet(u1 * sheetWidth - kSlack, sheetWidth)));
    const int y1 = static_cast<int>(std::ceil(onSheet(v1 * sheetHeight - kSlack, sheetHeight)));
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

// Moves each corner to world space here, because sprite batches mix quads from different nodes.
// Quads are handed over one by one, as each may come from a different paged part. Added colours
// are not passed on, so draw must have ruled them out.
void KPXMovieClipStage::drawAmongSprites(engine::Renderer* renderer,
                                         const engine::AffineTransform& nodeToWorld) {
    // A sheet too large for a page draws each quad from a paged copy of the part it shows.
    const bool byPart = !texture_->isPaged() && texture_->hasPixels();
    const float sheetWidth = static_cast<float>(texture_->getPixelsWide());
    const float sheetHeight = static_cast<float>(texture_->getPixelsHigh());
    const std::uint8_t* data = quadBuffer_.getData();
    for (int i = 0; i < quadCount_; ++i) {
        _kpxV3F_C4B2_T2F_Quad quad;
        std::memcpy(&quad, data + static_cast<std::size_t>(i) * kQuadSize, kQuadSize);
        engine::Texture2D* drawn = texture_;
        engine::Point origin;
        Block block{};
        if (byPart) {
            block = blockOf(quad, sheetWidth, sheetHeight);
            // Without a part the quad is drawn from the whole sheet, with its coordinates
            // unchanged.
            if (engine::Texture2D* part = texture_->pagedPart(block.x, block.y, block.w, block.h, origin))
                drawn = part;
        }
        engine::V2F_C4B_T2F_Quad out;
        // This order ties vertices 0 to 3 of the stored quad to bottom left, bottom right, top
        // left and top right.
        engine::V2F_C4B_T2F* corners[] = {&out.bl, &out.br, &out.tl, &out.tr};
        for (int k = 0; k < 4; ++k) {
            const _kpxV3F_C4B2_T2F& vertex = quad.v[k];
            const engine::Point p = nodeToWorld.apply(engine::Point(vertex.x, vertex.y));
            float u = vertex.u, v = vertex.v;
            if (drawn != texture_) {
                // Rebases sheet coordinates onto the part: u 0.5 on a sheet 1024 wide is pixel
                // 512; with the origin at 500 and a part 64 wide it becomes 12 / 64 = 0.1875.
                u = (u * sheetWidth - origin.x) / static_cast<float>(drawn->getPixelsWide());
                v = (v * sheetHeight - origin.y) / static_cast<float>(drawn->getPixelsHigh());
            }
            *corners[k] = {
                p.x, p.y, {vertex.mcolor[0], vertex.mcolor[1], vertex.mcolor[2], vertex.mcolor[3]}, u, v};
        }
        // The vertex colours go out as stored, not multiplied by alpha, so the blend differs from
        // kStageBlend.
        renderer->drawQuads(drawn, nullptr, engine::blend::kAlphaNonPremultiplied, &out, 1);
    }
}

// Draws all gathered quads in one call. The vertices stay in node space and the transform goes to
// the program as a matrix, so moving the stage needs no new upload.
void KPXMovieClipStage::drawWithOwnProgram(engine::Renderer* renderer,
                                           const engine::AffineTransform& nodeToWorld) {
    void* context = KPXMovieClipGL::currentContext();
    // A buffer made in another context is unusable here, so a new one is generated, and being
    // empty it must be filled before the draw.
    if (vertexBuffer_ == 0 || vertexBufferContext_ != context) {
        glGenBuffers(1, &vertexBuffer_);
        vertexBufferContext_ = context;
        uploadDirty_ = true;
    }
    // A texture that joins or leaves a page, or a patched copy in its place, moves its coordinates.
    if (uploadDirty_ || texture_->getDrawnTexture() != uploadedFor_) {
        KPXMovieClipGL::bindIndexBuffer(quadCount_);
        uploadQuads();
    }
    engine::GLProgram* program = KPXMovieClipGL::program();
    const engine::AffineTransform& t = nodeToWorld;
    if (!renderer->useProgram(program, engine::Matrix4::affine(t.a, t.b, t.c, t.d, t.tx, t.ty)))
        return;
    program->setUniform3f(program->getUniformLocation(KPXMovieClipGL::kUniformGreyFactor), grey_[0], grey_[1],
                          grey_[2]);
    renderer->setBlendFunc(kStageBlend);
    if (!texture_->bind())
        return;
    KPXMovieClipGL::bindIndexBuffer(quadCount_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    constexpr GLsizei stride = sizeof(_kpxV3F_C4B2_T2F);
    // With a vertex buffer bound, GL reads the pointer argument as a byte offset into that buffer.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(KPXMovieClipGL::kAttribPosition);
    glEnableVertexAttribArray(KPXMovieClipGL::kAttribMColor);
    glEnableVertexAttribArray(KPXMovieClipGL::kAttribTexCoord);
    glEnableVertexAttribArray(KPXMovieClipGL::kAttribAColor);
    glVertexAttribPointer(KPXMovieClipGL::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(_kpxV3F_C4B2_T2F, x)));
    glVertexAttribPointer(KPXMovieClipGL::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(_kpxV3F_C4B2_T2F, u)));
    // The colour bytes are normalised, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(KPXMovieClipGL::kAttribMColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(_kpxV3F_C4B2_T2F, mcolor)));
    glVertexAttribPointer(KPXMovieClipGL::kAttribAColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          at(offsetof(_kpxV3F_C4B2_T2F, acolor)));
    // Two triangles a quad take six indices, so 10 quads draw 60. The null pointer means the start
    // of the bound index buffer.
    glDrawElements(GL_TRIANGLES, quadCount_ * 6, GL_UNSIGNED_SHORT, nullptr);
    // These raw GL calls went past the renderer, so the added-colour array and buffers are
    // switched off and the renderer is told to forget its cached state; otherwise the next batch
    // could skip a state change it needs.
    glDisableVertexAttribArray(KPXMovieClipGL::kAttribAColor);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    renderer->invalidateStateCache();
    renderer->addDrawCalls(1);
}
