#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// What the game shows of another player.
class SimplePlayerInfo : public GameObject {
public:
    static SimplePlayerInfo* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~SimplePlayerInfo() override;

    int level = 0;
    int imageId = 0;
    std::string showName;
    int npcId = 0;
    int npcLevel = 0;
    // Copies level, head image, shown name and the lent adventurer; the names stay.
    void updateInfo(const SimplePlayerInfo* other);

private:
    static const ModelKeyTable<SimplePlayerInfo>& keys();
    friend class ModelKeyTable<SimplePlayerInfo>;
    SimplePlayerInfo() = default;
};
