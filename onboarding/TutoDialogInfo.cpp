/*
 * Builds one dialog for the queue, autoreleased, so whoever keeps it must retain it.
 */
#include "onboarding/TutoDialogInfo.h"

TutoDialogInfo* TutoDialogInfo::createInfo(const std::string& text, int dialogType, int npc) {
    auto* info = new TutoDialogInfo();
    info->text = text;
    info->dialogType = dialogType;
    info->npc = npc;
    info->autorelease();
    return info;
}
