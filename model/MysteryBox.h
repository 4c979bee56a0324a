#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
struct Point;
}
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The two mystery boxes: box 1 on the own farm, box 2 on a visited farm.
class MysteryBox : public GameObject {
public:
    static MysteryBox* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~MysteryBox() override;

    int nextOpenBoxTime1 = 0;
    int nextOpenBoxTime2 = 0;
    int lastOpenBoxTime1 = 0;
    int lastOpenBoxTime2 = 0;
    int openTime1 = 0;
    int openTime2 = 0;

    static constexpr int kOwnFarmBox = 1;
    static constexpr int kVisitBox = 2;

    bool canOpenFree(int box) const;
    bool canShoBox(int box) const;
    // Opens a box (free or paid) and grants its drop with the fly-in from the box's point: 1 done, 2 a
    // free opening that is not due, 3 the premium purchase window was opened.
    int openBox(bool paid, int box, const engine::Point& at);
    // Dismisses a box (its cool time starts); 1.
    int cancelOpen(int box);

private:
    static const ModelKeyTable<MysteryBox>& keys();
    friend class ModelKeyTable<MysteryBox>;
    MysteryBox() = default;
};
