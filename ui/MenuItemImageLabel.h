#pragma once

#include <string>

#include "ui/CustomerMenuItem.h"

namespace engine {
class LabelTTF;
class SpriteFrame;
}  // namespace engine

// An image button with a TTF text label. Select type 0 scales when pressed, 1 swaps to the selected
// image and turns the label white, 2 only swaps the images; a selected image makes it type 1.
class MenuItemImageLabel : public CustomerMenuItem {
public:
    static constexpr const char* kDefaultNormalImage = "ui/common/135x46_2.png";
    static constexpr const char* kDefaultSelectedImage = "ui/common/135x46_1.png";
    static constexpr float kDefaultFontSize = 20;
    static constexpr engine::Color3B kPressedLabelColor{255, 255, 255};
    static constexpr engine::Color3B kReleasedLabelColor{0, 0, 0};
    static constexpr int kLabelZOrder = 2;
    static constexpr int kShadowZOrder = 1;

    // Label mode 0: the label is boxed to the normal image, text centred both ways; otherwise a plain
    // label centred on the normal image. Empty image names mean no such image. Null on failure.
    static MenuItemImageLabel* create(const std::string& text, const std::string& normal,
                                      const std::string& selected, const std::string& disabled,
                                      engine::MenuCallback callback, int labelMode);
    static MenuItemImageLabel* create(const std::string& text, engine::MenuCallback callback, int labelMode);
    static MenuItemImageLabel* create(const std::string& text, const std::string& normal,
                                      const std::string& selected, int labelMode);
    static MenuItemImageLabel* create(const std::string& text, const std::string& normal,
                                      const std::string& selected, engine::MenuCallback callback,
                                      int labelMode);
    static MenuItemImageLabel* create(const std::string& text, const std::string& normal,
                                      const std::string& selected, const std::string& disabled,
                                      int labelMode);

    void setSelectType(int type) { selectType_ = type; }
    int getSelectType() const { return selectType_; }

    // Also the shadow label's, while it is shown.
    void setString(const std::string& text);
    void setFontSize(float size);
    void setFontName(const std::string& name);
    // Creates the shadow label (one point below, behind the label) on first use, then shows or hides it.
    void setHasShadowLabel(bool on);

    engine::LabelTTF* getLabel() const { return label_; }
    engine::LabelTTF* getLabel1() const { return shadowLabel_; }
    void setLabel(engine::LabelTTF* label);
    void setLabel1(engine::LabelTTF* label);
    void setSelectedSpriteFrame(engine::SpriteFrame* frame);
    void setDisabledSpriteFrame(engine::SpriteFrame* frame);

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemImageLabel() = default;
    bool initWithNormalImage(const std::string& text, const std::string& normal, const std::string& selected,
                             const std::string& disabled, engine::MenuCallback callback, int labelMode);

private:
    void replaceLabel(engine::LabelTTF*& slot, engine::LabelTTF* label);

    engine::LabelTTF* label_ = nullptr;        // a child
    engine::LabelTTF* shadowLabel_ = nullptr;  // a child, or null
    int selectType_ = 0;
    float fontSize_ = kDefaultFontSize;
    std::string fontName_;
};
