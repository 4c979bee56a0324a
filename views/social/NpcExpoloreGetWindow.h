#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ScrollView.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
class Touch;
}  // namespace engine
class BuildingLayer;
class PlayerExplore;

// What each member of a finished exploration brought back, one layer per member in a scroll list:
// head, name, level, result and up to three of its finds. Either button ends the exploration through
// ExploreManager and closes the window; when the finds do not fit, the storage window opens and the
// exploration stays finished for a later try.
class NpcExpoloreGetWindow : public CustomerLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kOkTag = 1;
    static constexpr int kMenuTag = 300;
    static constexpr int kHeadTag = 1;
    static constexpr int kNameTag = 2;
    static constexpr int kLevelTag = 3;
    static constexpr int kResultTag = 4;
    static constexpr int kFirstItemTag = 5;
    static constexpr int kShownItems = 3;
    static constexpr float kViewWidth = 330;
    static constexpr float kViewHeight = 240;
    static constexpr float kMemberHeight = 220;

    static NpcExpoloreGetWindow* create(int priority) {
        return createWithPriority<NpcExpoloreGetWindow>(priority);
    }
    ~NpcExpoloreGetWindow() override;
    bool init() override;

    void initWithObject(BuildingLayer* layer);
    void createScrollView(int count);
    engine::Layer* createNpcGetLayer();
    void menuCallback(engine::Ref* sender);
    void scrollViewDidScroll(engine::ScrollView* /*view*/) override {}
    void scrollViewDidZoom(engine::ScrollView* /*view*/) override {}

    bool touchBegan(engine::Touch* touch, engine::Event* event) override;
    void touchMoved(engine::Touch* touch, engine::Event* event) override;
    void touchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchCancelled(engine::Touch* touch, engine::Event* event) override;

    engine::Layer* getFrame() const { return frame_; }
    engine::ScrollView* getScroll() const { return scroll_; }
    engine::Node* getContent() const { return content_; }
    // The layer of the i-th member (from 1).
    engine::Node* getMember(int i) const;

protected:
    friend class engine::Layer;
    NpcExpoloreGetWindow();

private:
    void fillMember(int i, int npcKind, int level, int result, const std::string& items);

    engine::RefPtr<BuildingLayer> layer_;
    engine::RefPtr<PlayerExplore> explore_;
    engine::Layer* frame_ = nullptr;  // children
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* content_ = nullptr;
};
