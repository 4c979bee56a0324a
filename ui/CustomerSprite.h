#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "ui/PressScale.h"

namespace engine {
class SpriteFrame;
class Texture2D;
}  // namespace engine

// The sprite every custom image and button face is made of: image lookup that loads the home-screen
// atlas on demand, a grey mode with its own shader, and pressed-scale feedback.
class CustomerSprite : public engine::Sprite {
public:
    // The frame list loaded on demand for names under kHomeFolder.
    static constexpr const char* kHomeAtlas = "ui/home.plist";
    static constexpr const char* kHomeFolder = "ui/home/";

    static CustomerSprite* create();
    // A name under "ui/home/" is first a frame of the home atlas (loaded when the frame is missing);
    // otherwise, or when that fails, the image file; else a frame already cached; else null.
    static CustomerSprite* create(const std::string& name);
    static CustomerSprite* create(const std::string& file, const engine::Rect& rect);
    static CustomerSprite* createWithTexture(engine::Texture2D* texture);
    static CustomerSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
    static CustomerSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static CustomerSprite* createWithSpriteFrameName(const std::string& name);
    // The home-atlas frame of a name under kHomeFolder (the atlas is loaded when the frame is
    // missing); null for other names or when there is no such frame.
    static engine::SpriteFrame* homeFrame(const std::string& name);

    // Grey: luminance of the picture with its alpha (own colour and opacity not applied); off: the
    // standard program. Nothing when already in that state.
    void setGray(bool gray);
    bool isGray() const { return gray_; }

    // Press feedback of the home screen's image buttons (only while visible).
    void selected();
    void unselected();

protected:
    CustomerSprite() = default;

private:
    template <typename Init>
    static CustomerSprite* make(Init init);

    bool gray_ = false;
    PressScale press_;
};
