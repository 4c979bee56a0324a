#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's lucky wheel.
class MyTurntable : public GameObject {
public:
    static MyTurntable* generateByAmf(mox::MoxASObject* node);
    ~MyTurntable() override;

    int nextFreeTime = 0;
    int lastOpenTime = 0;
    int openTime = 0;
    int luckTimes = 0;
    std::string items;
    int freeTime = 0;
    int cid = 0;

private:
    friend class ModelKeyTable<MyTurntable>;
    MyTurntable() = default;
};
