#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "runtime/KPXDataBuffer.h"
#include "runtime/KPXTexturePatch.h"

namespace engine {
class Image;
class Sprite;
class Texture2D;
class ZipReader;
}  // namespace engine
class KPXMemFile;
class KPXMemFileImpl;
class KPXMovieClip;
class KPXMovieClipInstance;
class KPXMovieClipInstanceLifeOb;
class KPXMovieEvent;
class KPXStreamData;

// The scene node that owns one loaded movie-clip file and every playing instance of its clips. It
// steps the instances once per frame from the clock and draws all of them with one indexed draw call.
class KPXMovieClipStage : public engine::Node {
public:
    // Priority of the stage's per-frame update.
    static constexpr int kUpdatePriority = 1;

    // Each returns an auto-released stage, or null when the file cannot be loaded. A null textureFile
    // uses the file's own image.
    static KPXMovieClipStage* createWithANIFileAndTextureFile(const std::string& aniFile,
                                                              const char* textureFile);
    static KPXMovieClipStage* createWithANIFile(const std::string& aniFile);
    static KPXMovieClipStage* createWithZipFile(const std::string& zipFile);
    // The package already open (the source key names its texture in the texture cache).
    static KPXMovieClipStage* createWithZip(const engine::ZipReader& zip, const std::string& sourceKey);
    static KPXMovieClipStage* createWithANIAndTexture(KPXStreamData& stream, engine::Texture2D* texture,
                                                      bool shared, const std::string& sourceKey);
    ~KPXMovieClipStage() override;

    virtual bool initWithANIFile(const std::string& aniFile);
    virtual bool initWithANIFileAndTextureFile(const std::string& aniFile, const char* textureFile);
    virtual bool initWithZipFile(const std::string& zipFile);
    virtual bool initWithZip(const engine::ZipReader& zip, const std::string& sourceKey);
    virtual bool initWithANIAndTexture(KPXStreamData& stream, engine::Texture2D* texture, bool shared,
                                       const std::string& sourceKey);

    // Clips and instances.
    KPXMovieClip* getMovieClipByName(const std::string& name) const;
    const std::map<std::string, std::unique_ptr<KPXMovieClip>>& getMovieClips() const { return clips_; }
    // A new instance of the clip (null without such a clip, or while the stage is being destroyed), to
    // be configured before the next update.
    KPXMovieClipInstance* createMovieClipInstanceByName(const std::string& name);
    void removeMovieClipInstance(KPXMovieClipInstance* instance);
    KPXMovieClipInstance* getMovieClipInstanceByTag(const std::string& tag) const;
    void removeMovieClipInstanceByTag(const std::string& tag);
    void removeMovieClipInstanceByName(const std::string& clipName);
    const std::vector<KPXMovieClipInstance*>& getMovieClipInstances() const { return instances_; }
    const KPXMovieEvent* getEvent(int number) const;
    int getVersion() const { return version_; }
    int getFrameRate() const { return frameRate_; }
    KPXMemFile* getMemFile(const std::string& name) const;
    engine::Texture2D* getTexture() const { return texture_; }
    void setZorderDirty() { orderDirty_ = true; }
    void notifyCreateMovieClipInstance(KPXMovieClipInstance* instance);
    void notifyDestroyMovieClipInstance(KPXMovieClipInstance* instance);

    // Life observers (registered once; the observer's object is retained while registered).
    void addMovieClipInstanceLifeOb(KPXMovieClipInstanceLifeOb* observer);
    void removeMovieClipInstanceLifeOb(KPXMovieClipInstanceLifeOb* observer);

    // A positive sum turns every drawn pixel grey with these weights; (0, 0, 0) turns it off.
    void setGrey(float r, float g, float b);
    // Writes the image into the texture rectangle of a clip of one frame holding one quad (turned as the
    // rectangle is stored); a shared texture is first replaced by a private copy.
    void replaceMovieClip(const std::string& clipName, const engine::Image* image);
    void replaceMovieClip(const std::string& clipName, const std::string& imageFile);
    // The sprite as drawn at the origin (its position and anchor are restored afterwards).
    void replaceMovieClip(const std::string& clipName, engine::Sprite* sprite);
    // The text laid out in the clip's rectangle and stretched to fill it exactly.
    void replaceMovieClip(const std::string& clipName, const std::string& text, const std::string& fontName,
                          float fontSize, const engine::Color3B& colour);

    // Steps every instance to the clock's now (the frame time is not used).
    void update(float dt) override;
    void updateInstances(double now);
    // Gathers the visible quads of every instance when they changed; returns the quad count.
    int gatherQuads();
    int getQuadCount() const { return quadCount_; }
    const KPXDataBuffer& getQuadBuffer() const { return quadBuffer_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld) override;

private:
    KPXMovieClipStage() = default;
    template <typename Init>
    static KPXMovieClipStage* createWith(Init init);
    // Null unless the clip has one frame of one quad and the stage has texture pixels.
    std::optional<KPXTexturePatch> replacedRect(const std::string& clipName) const;
    void sortInstances();
    void releaseTexture();
    // Uploads the gathered quads, their texture coordinates on the page of a paged texture.
    void uploadQuads();
    // Whether a gathered quad has an added colour, which only the stage's program draws.
    bool addsColour() const;
    // Plain quads (no added colour, no grey) go out with the sprites drawn before and after them.
    void drawAmongSprites(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld);
    void drawWithOwnProgram(engine::Renderer* renderer, const engine::AffineTransform& nodeToWorld);

    int version_ = -1;
    int frameRate_ = -1;
    std::vector<std::unique_ptr<KPXMovieEvent>> events_;
    std::map<std::string, std::unique_ptr<KPXMovieClip>> clips_;
    std::vector<KPXMovieClipInstance*> instances_;  // owned: one reference each
    std::vector<KPXMovieClipInstanceLifeOb*> observers_;
    KPXDataBuffer quadBuffer_;
    int quadCount_ = 0;
    bool quadsDirty_ = false;
    bool orderDirty_ = false;
    engine::Texture2D* texture_ = nullptr;
    bool textureShared_ = false;
    bool textureFromMemCache_ = false;
    unsigned vertexBuffer_ = 0;
    void* vertexBufferContext_ = nullptr;
    // What the uploaded texture coordinates point into: the texture, or the page it is drawn from.
    const engine::Texture2D* uploadedFor_ = nullptr;
    bool uploadDirty_ = false;
    bool addsColour_ = false;
    std::map<std::string, KPXMemFileImpl*> memFiles_;
    float grey_[3] = {0, 0, 0};
    bool dying_ = false;
};
