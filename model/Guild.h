#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
}  // namespace engine
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// A guild record, carried as the server sends it.
class Guild : public GameObject {
public:
    static Guild* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~Guild() override;

    int memberNumber = 0;
    int accInvertment = 0;
    int level = 0;
    int isVisible = 0;
    int createTime = 0;
    int popularity = 0;
    std::string guildName;
    std::string guildIcon;
    std::string master;
    std::string guildDescription;
    engine::RefPtr<engine::Array> vices;
    engine::RefPtr<engine::Array> member;
    engine::RefPtr<engine::Array> guest;
    int excMemeber = 0;
    int guildType = 0;

    // Investment still missing for the next guild level; 0 at the top level.
    int needAccInvNext() const;

private:
    static const ModelKeyTable<Guild>& keys();
    friend class ModelKeyTable<Guild>;
    Guild() = default;
};
