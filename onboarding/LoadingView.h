#pragma once

#include <string>

#include "ui/CustomerLayer.h"

namespace engine {
class LabelTTF;
class Layer;
}  // namespace engine
class CustomerProgress;

// The full-screen loading picture: status line, progress bar, a tip that changes every 5 s, the
// version and notice lines. Type 1 (a farm visit) has 10 steps and fills half of them by itself, one
// every 0.1 s; any other type (the start-up's 0) has 5 steps that its owner sets. Modal while shown.
class LoadingView : public CustomerLayer {
public:
    static constexpr int kVisitType = 1;
    static constexpr int kVisitStepCount = 10;
    static constexpr int kStepCount = 5;
    static constexpr float kVisitStepInterval = 0.1f;
    static constexpr float kTipInterval = 5.0f;
    static constexpr float kInitialFill = 0.5f;

    static LoadingView* create(int priority) { return createWithPriority<LoadingView>(priority); }

    bool init() override;
    void initWithType(int type);
    // Stores the step and fills the bar to step / step count.
    void showStep(int step);
    void showDesc(const std::string& text);
    void updateProgressForVisitOtherCity(float dt);
    // The next tip of the language's block, on the counter every loading screen shares.
    void updateTipInfo(float dt);

    int getCurStep() const { return curStep_; }
    int getViewType() const { return viewType_; }
    int getStepCount() const { return stepCount_; }
    CustomerProgress* getProgressBar() const { return progressBar_; }
    engine::LabelTTF* getDescLabel() const { return descLabel_; }
    engine::LabelTTF* getTipLabel() const { return tipLabel_; }
    engine::Layer* getContentLayer() const { return contentLayer_; }

    // Tips shown in this process so far (the shared counter).
    static int tipCounter();

protected:
    LoadingView() = default;
    friend class engine::Layer;

private:
    engine::Layer* contentLayer_ = nullptr;  // children
    int curStep_ = 0;
    int viewType_ = 0;
    // Set before initWithType, so a step shown first never divides by zero.
    int stepCount_ = kStepCount;
    CustomerProgress* progressBar_ = nullptr;
    engine::LabelTTF* descLabel_ = nullptr;
    engine::LabelTTF* tipLabel_ = nullptr;
};
