#pragma once

#include "engine/base/Geometry.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Array;
class Layer;
class Ref;
class Sprite;
}  // namespace engine

// The language window: English and traditional Chinese, one check box each. Choosing one (the current
// one too) stores it and restarts the whole game in it on the next frame.
class SelectLanguageView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kMenuTag = 300;
    static constexpr int kLanguageCount = 2;
    static constexpr const char* kLanguageKey = "PLAYER_CURRENT_LANGUAGE";
    static constexpr const char* kCheckedImage = "ui/dialog/003007.png";
    static constexpr const char* kUncheckedImage = "ui/dialog/003008.png";

    static SelectLanguageView* create(int priority) {
        return createWithPriority<SelectLanguageView>(priority);
    }
    ~SelectLanguageView() override;

    bool init() override;
    void menuCallback(engine::Ref* sender);
    // Checks box i, stores i and restarts on the next frame.
    void languageSelect(int index);

    // A touch ending on a check box chooses its language.
    void touchEnded(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getContent() const { return content_; }
    // The check box of a language index; null outside 0 and 1.
    engine::Sprite* getCheckBox(int index) const;
    // The language whose box shows the checked picture.
    int getCheckedIndex() const { return checked_; }

protected:
    SelectLanguageView() = default;
    friend class engine::Layer;

private:
    engine::Layer* content_ = nullptr;     // a child
    engine::Array* checkBoxes_ = nullptr;  // retained, by language index
    int checked_ = 0;
    bool restarting_ = false;
};
