/*
 * Hands a tip to the top overlay and drops it silently when there is none.
 */
#include "ui/TipManager.h"

#include "ui/GameView.h"
#include "ui/TopLayer.h"

void TipManager::showTipMessage(const std::string& text, int colourFlag) {
    if (TopLayer* top = GameView::getInstance()->getTopLayer())
        top->addShowPiao(text, colourFlag);
}
