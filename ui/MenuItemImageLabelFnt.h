#pragma once

#include <string>

#include "ui/CustomerMenuItem.h"

namespace engine {
class LabelBMFont;
}  // namespace engine

// An image button with a bitmap-font label (the label font chosen at start-up) that shrinks to fit
// the image's width minus 10 points; pressing scales it.
class MenuItemImageLabelFnt : public CustomerMenuItem {
public:
    // On this image the label sits kLowImageOffset points lower.
    static constexpr const char* kLowLabelImage = "ui/dialog/004036.png";
    static constexpr float kLowImageOffset = 3;
    static constexpr float kLabelMargin = 10;
    static constexpr int kLabelZOrder = 2;

    // An empty image name: no image. Null when the label font cannot be read.
    static MenuItemImageLabelFnt* create(const std::string& text, const std::string& image,
                                         engine::MenuCallback callback);

    void setString(const std::string& text);
    // The label's scale when the text fits (default 1), applied at once.
    void setStringLabelFactor(float factor);
    engine::LabelBMFont* getLabel() const { return label_; }

    void selected() override;
    void unselected() override;
    void activate() override;
    void setEnabled(bool enabled) override;

protected:
    MenuItemImageLabelFnt() = default;
    bool initWithImage(const std::string& text, const std::string& image, engine::MenuCallback callback);

private:
    engine::LabelBMFont* label_ = nullptr;  // a child
    float labelFactor_ = 1;
};
