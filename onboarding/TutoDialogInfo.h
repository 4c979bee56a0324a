#pragma once

#include <string>

#include "engine/base/Ref.h"

// One story or instruction dialog waiting in the tutorial's queue: its text, the background kind
// (0-3, 5) and the speaker (0 none, 1 the guide, 2 a bare bubble, 3 the minister).
class TutoDialogInfo : public engine::Ref {
public:
    static TutoDialogInfo* createInfo(const std::string& text, int dialogType, int npc);

    std::string text;
    int dialogType = 0;
    int npc = 0;

private:
    TutoDialogInfo() = default;
};
