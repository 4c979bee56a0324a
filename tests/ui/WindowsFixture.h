#pragma once

// The long-lived layers of the root layer (window, dialog and top overlay) in a headless scene,
// registered in the layer registry, with the recording Java side. Tear-down drops the managers and
// the registry before the engine.

#include <gtest/gtest.h>

#include "app/HelloWorld.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "javaside/RecordingJavaHelper.h"
#include "platform/MoxWebview.h"
#include "platform/ThirdPartyManager.h"
#include "tests/support/HeadlessRuntime.h"
#include "tests/ui/UiArt.h"
#include "ui/DialogLayer.h"
#include "ui/DialogManager.h"
#include "ui/GameView.h"
#include "ui/TipManager.h"
#include "ui/TopLayer.h"
#include "ui/WindowLayer.h"
#include "ui/WindowManager.h"

class WindowsFixture : public engine::test::HeadlessRuntime {
protected:
    void SetUp() override {
        HeadlessRuntime::SetUp();
        ui_test::writeUiArt(writablePath() + "art/");
        GameView* view = GameView::getInstance();
        top_ = TopLayer::create(HelloWorld::kTopPriority);
        scene()->addChild(top_, HelloWorld::kTopZ);
        view->setTopLayer(top_);
        windows_ = WindowLayer::create(HelloWorld::kWindowLayerPriority);
        scene()->addChild(windows_, HelloWorld::kWindowLayerZ);
        view->setWindowLayer(windows_);
        dialogs_ = DialogLayer::create(HelloWorld::kDialogPriority);
        scene()->addChild(dialogs_, HelloWorld::kDialogZ);
        view->setDialogLayer(dialogs_);
    }
    void TearDown() override {
        WindowManager::Destory();
        DialogManager::Destory();
        TipManager::Destory();
        ThirdPartyManager::Destroy();
        MoxWebview::Destory();
        GameView::destroyInstance();
        LABEL_FNT_FILE.clear();
        TITLE_FNT_FILE.clear();
        HeadlessRuntime::TearDown();
    }

    javaside::RecordingJavaHelper java_;
    TopLayer* top_ = nullptr;
    WindowLayer* windows_ = nullptr;
    DialogLayer* dialogs_ = nullptr;
};
