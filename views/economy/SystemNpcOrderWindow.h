#pragma once

#include "engine/base/RefPtr.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class Node;
class Ref;
}  // namespace engine
class ItemNameWithNum;
class SystemOrder;

// A walking visitor's order: the visitor and its greeting, the item it wants with the count and the
// host's stock, and the gold it pays; the host delivers, refuses or asks it to wait. The window closes
// when its order is refused, here or elsewhere ("SYSTEM_NPC_ORDER_CANCEL"); it claims every touch.
class SystemNpcOrderWindow : public CustomerLayer {
public:
    static constexpr int kDeliverTag = 0;
    static constexpr int kRefuseTag = 1;
    static constexpr int kWaitTag = 2;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kDeliveredSound = "NPCOK.mp3";
    // The first visitor's order row, whose accepted delivery reports the tutorial's first bit.
    static constexpr int kTutorialOrderRow = 1;
    static constexpr int kTutorialBit = 1;

    static SystemNpcOrderWindow* create(int priority) {
        return createWithPriority<SystemNpcOrderWindow>(priority);
    }
    ~SystemNpcOrderWindow() override;

    bool init() override;
    void initWithSysNpcOrder(SystemOrder* order);
    void menuCallback(engine::Ref* sender);
    void systemOrderCancel(engine::Ref* object);
    // The material gate's answer: above 0 delivers.
    void deliverNpcOrderCallback(int value);

    void touchMoved(engine::Touch*, engine::Event*) override {}
    void touchEnded(engine::Touch*, engine::Event*) override {}
    void touchCancelled(engine::Touch*, engine::Event*) override {}

    SystemOrder* getOrder() const { return order_.get(); }
    engine::Layer* getFrame() const { return frame_; }
    engine::Node* getGreeting() const { return greeting_; }
    engine::Node* getWantedIcon() const { return wantedIcon_; }
    engine::Node* getWantedCount() const { return wantedCount_; }
    engine::Node* getGoldCount() const { return goldCount_; }
    ItemNameWithNum* getOwned() const { return owned_; }
    engine::Node* getPicture() const { return picture_; }

protected:
    friend class engine::Layer;
    SystemNpcOrderWindow();

private:
    void buildAnswers();
    engine::Node* replacePicture(engine::Node* old, const std::string& image, float side,
                                 const engine::Point& centre, int z);

    engine::RefPtr<SystemOrder> order_;
    engine::Layer* frame_ = nullptr;  // children
    engine::Node* greeting_ = nullptr;
    engine::Node* wantedIcon_ = nullptr;
    engine::Node* wantedCount_ = nullptr;
    engine::Node* goldIcon_ = nullptr;
    engine::Node* goldCount_ = nullptr;
    ItemNameWithNum* owned_ = nullptr;
    engine::Node* picture_ = nullptr;
};
