#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Array;
class Sprite;
}  // namespace engine

// A progress bar driven by a fraction from 0 to 1. Mode 1 crops a single image to the fraction of its
// width; mode 0 is a three-piece bar (start cap, stretched middle, mirrored end cap) that grows from
// the two caps alone to the full length; any other mode sizes the node itself.
class CustomerProgress : public engine::Node {
public:
    enum Mode { kThreePiece = 0, kSingleImage = 1 };
    // Inset of a bar inside its background, and the background width the bar leaves free.
    static constexpr float kBackgroundInsetX = 10;
    static constexpr float kBackgroundInsetY = 9;
    static constexpr float kBackgroundMargin = 20;

    // An empty bar; one of the initialisations below fills it.
    static CustomerProgress* create();
    ~CustomerProgress() override;

    // Single image from a file, or from a sprite frame; false when the picture cannot be loaded.
    bool initWithImageByName(const std::string& imageFile, float length);
    bool initWithImage(const std::string& frameName, float length);
    // A background with the single-image bar inside it (its width less 20, at (10, 9)).
    bool initWithImageAndBg(const std::string& imageFile, const std::string& backgroundFile);
    // Three-piece bar of the length, from files or from sprite frames.
    bool initWithMiddleImage1(const std::string& middleFile, const std::string& capFile, float length);
    bool initWithMiddleImage(const std::string& middleFrame, const std::string& capFrame, float length);
    // A background with the three-piece bar inside it.
    bool initWithStartAndMidImage(const std::string& middleFile, const std::string& capFile,
                                  const std::string& backgroundFile);

    // Marks along the bar: one sprite of the frame per entry, at x = entry (a number in text) x length.
    void addBiaoChiImage(const std::string& frameName, const std::vector<std::string>& positions);

    void setCurScale(float fraction);
    float getCurScale() const { return curScale_; }
    int getMode() const { return mode_; }
    void setMode(int mode) { mode_ = mode; }
    float getLength() const { return length_; }

    engine::Sprite* getImage() const { return image_; }
    engine::Sprite* getStartCap() const { return startCap_; }
    engine::Sprite* getMiddle() const { return middle_; }
    engine::Sprite* getEndCap() const { return endCap_; }

protected:
    CustomerProgress();

private:
    bool setSingleImage(engine::Sprite* image, float length);
    bool setThreePieces(engine::Sprite* middle, engine::Sprite* startCap, engine::Sprite* endCap,
                        float length);
    engine::Sprite* addBackground(const std::string& backgroundFile);
    void layoutThreePieces(float fraction);

    int mode_ = kThreePiece;
    float length_ = 0;
    float curScale_ = 1;
    engine::Sprite* image_ = nullptr;  // children
    engine::Sprite* startCap_ = nullptr;
    engine::Sprite* middle_ = nullptr;
    engine::Sprite* endCap_ = nullptr;
    engine::Rect fullRect_;
    double middleFullScale_ = 0;
    double capShare_ = 0;
    engine::Array* marks_ = nullptr;  // retained
};
