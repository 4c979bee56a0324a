#pragma once

#include <string>

#include "engine/scene/MenuItem.h"
#include "ui/CustomerLayer.h"

namespace engine {
class Layer;
class MenuItem;
class Ref;
}  // namespace engine
class NeedItemAndBuyLayer;

// The land expansion window of a locked area: its materials owned against needed, each missing one
// with a buy button, and the confirm button, enabled while every material is there. A confirmed
// expansion plays its sound and closes the window; a refused one leaves it open and silent.
class UnlockMapView : public CustomerLayer {
public:
    static constexpr int kCloseTag = 0;
    static constexpr int kConfirmTag = 1;
    static constexpr int kTitleTag = 100;
    static constexpr int kMenuTag = 300;
    static constexpr const char* kUnlockSound = "Place_Unlock.mp3";

    static UnlockMapView* create(int priority) { return createWithPriority<UnlockMapView>(priority); }

    bool init() override;
    void createKuoJianDailog(const engine::MenuCallback& callback);
    void initWithGid(int areaId);
    void refreshView();
    void buyMenuCallback(engine::Ref* sender);
    void menuCallback(engine::Ref* sender);

    int getAreaId() const { return areaId_; }
    engine::Layer* getDialog() const { return dialog_; }
    NeedItemAndBuyLayer* getMaterialRow() const { return row_; }
    engine::MenuItem* getConfirmButton() const { return confirm_; }

protected:
    friend class engine::Layer;
    UnlockMapView() = default;

private:
    std::string material() const;
    void expand();

    int areaId_ = 0;
    engine::Layer* dialog_ = nullptr;  // children
    engine::MenuItem* confirm_ = nullptr;
    NeedItemAndBuyLayer* row_ = nullptr;
};
