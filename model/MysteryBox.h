#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The two mystery boxes: box 1 on the own farm, box 2 on a visited farm.
class MysteryBox : public GameObject {
public:
    static MysteryBox* generateByAmf(mox::MoxASObject* node);
    ~MysteryBox() override;

    int nextOpenBoxTime1 = 0;
    int nextOpenBoxTime2 = 0;
    int lastOpenBoxTime1 = 0;
    int lastOpenBoxTime2 = 0;
    int openTime1 = 0;
    int openTime2 = 0;

private:
    friend class ModelKeyTable<MysteryBox>;
    MysteryBox() = default;
};
