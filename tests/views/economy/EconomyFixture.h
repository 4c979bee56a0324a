#pragma once

// A sample farm on the map with the home screen for the shop, production and level-up tests: the
// animals' fixture (the map grid and the home screen ticked every frame, the farm's visitors and wild
// animals kept away), a tutorial recorder that also records the level-up check, and helpers
// that find the shop's cards and the production panel's slots on screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scheduler.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/TableView.h"
#include "model/ItemConfig.h"
#include "model/SystemConfig.h"
#include "tests/world/AnimalsFixture.h"
#include "ui/CustomerSprite.h"
#include "ui/ItemNameWithNum.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"
#include "views/economy/LevelUpWindow.h"
#include "views/economy/ProductSelectView.h"
#include "views/economy/ShopView.h"
#include "views/economy/ShowViewTableCell.h"

namespace economy_test {

// The tutorial's state and every call made of it, the level-up check included.
class Tutorial : public buildings_test::Tutorial {
public:
    void checkTuto(bool afterLevelUp) override {
        calls.push_back(afterLevelUp ? "checkTuto(true)" : "checkTuto");
    }
};

class EconomyFixture : public animals_test::AnimalsFixture {
protected:
    static constexpr int kWindowLayerPriority = -800000;
    static constexpr int kWindowLayerZ = 800000;
    static constexpr int kTopPriority = -100010000;
    static constexpr int kTopZ = 100010000;

    void SetUp() override {
        AnimalsFixture::SetUp();
        tutorial_ = new Tutorial();
        TutoLayerSeam::replaceImplementation(tutorial_);  // the base's recorder, with the level-up check
    }

    // The window and top layers of the root layer, and the real window manager in place of the
    // buildings' recorder.
    void useWindowManager() {
        windows_layer_ = WindowLayer::create(kWindowLayerPriority);
        scene()->addChild(windows_layer_, kWindowLayerZ);
        GameView::getInstance()->setWindowLayer(windows_layer_);
        top_ = TopLayer::create(kTopPriority);
        scene()->addChild(top_, kTopZ);
        GameView::getInstance()->setTopLayer(top_);
        WindowManager::Destory();  // the next one takes this window layer
        WindowManagerSeam::replaceImplementation(nullptr);
        windows_ = nullptr;
        WindowManagerSeam::install([] { return WindowManager::getInstance(); });
    }
    // The newest window, when it is a level-up window.
    LevelUpWindow* topWindow() const {
        const auto& children = windows_layer_->getChildren();
        return children.empty() ? nullptr : dynamic_cast<LevelUpWindow*>(children.back());
    }
    static engine::MenuItem* okButton(LevelUpWindow* window) {
        engine::Node* menu = window->getDialog()->getChildByTag(LevelUpWindow::kMenuTag);
        return menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(LevelUpWindow::kOkTag)) : nullptr;
    }

    void seconds(double s) { stepFrames(static_cast<int>(s * 30 + 0.5)); }

    // --- The shop ---
    ShopView* openShop(int id) {
        home_->showShopView(id > 0 ? engine::Integer::create(id) : nullptr);
        stepFrames(1);
        return home_->getShopView();
    }
    ShopView* shop() const { return home_->getShopView(); }
    // The card of a row id among the cards on screen; null when it is not shown.
    ShowViewTableCell* card(int id) const {
        ShopView* view = shop();
        if (!view)
            return nullptr;
        for (unsigned i = 0; i < view->numberOfCellsInTableView(view->getTable()); ++i) {
            auto* cell = dynamic_cast<ShowViewTableCell*>(view->getTable()->cellAtIndex(i));
            if (cell && cell->getConfig() && cell->getConfig()->gid == id)
                return cell;
        }
        return nullptr;
    }
    // The ids of the listed rows, in order.
    std::vector<int> listed() const {
        std::vector<int> ids;
        for (engine::Ref* row : shop()->getList()->snapshot())
            ids.push_back(dynamic_cast<GameConfig*>(row)->gid);
        return ids;
    }
    // The middle of a card's picture, and of its description, on screen.
    static engine::Point pictureOf(ShowViewTableCell* cell) {
        CustomerSprite* picture = cell->getPicture();
        return picture->convertToWorldSpace(
            engine::Point(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
    }
    static engine::Point textOf(ShowViewTableCell* cell) {
        return cell->convertToWorldSpace(engine::Point(64, 60));
    }
    engine::Point tabButton(int tab) const {
        engine::Node* button = shop()->getTabButton(tab);
        return button->convertToWorldSpace(
            engine::Point(button->getContentSize().width / 2, button->getContentSize().height / 2));
    }
    // A finger presses the point, moves by the offset in steps and stays down.
    void pressAndMove(const engine::Point& from, const engine::Point& by, int steps = 3) {
        touchBegan(from);
        for (int i = 1; i <= steps; ++i)
            touchMoved(from + by * (static_cast<float>(i) / static_cast<float>(steps)));
    }

    // --- The production panel ---
    ProductSelectView* panel() const { return home_->getProductView(); }
    engine::Point slotOf(int tag) const {
        engine::Node* slot = panel()->getQueuePanel()->getChildByTag(tag);
        return slot->convertToWorldSpace(
            engine::Point(slot->getContentSize().width / 2, slot->getContentSize().height / 2));
    }
    std::vector<int> visibleWaitingSlots() const {
        std::vector<int> tags;
        for (int tag = ProductSelectView::kFirstWaitingTag; tag <= ProductSelectView::kLastWaitingTag;
             ++tag) {
            if (panel()->getQueuePanel()->getChildByTag(tag)->isVisible())
                tags.push_back(tag);
        }
        return tags;
    }

    WindowLayer* windows_layer_ = nullptr;
    TopLayer* top_ = nullptr;
};

}  // namespace economy_test
