#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Dictionary;
}
namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// The player's operation counts: totals and best days per operation key ("op" or "op:sub").
class PlayerRecord : public GameObject {
public:
    static PlayerRecord* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    static PlayerRecord* create();
    ~PlayerRecord() override;

    engine::RefPtr<engine::Dictionary> dailyMaxRecord;
    engine::RefPtr<engine::Dictionary> totalRecord;

    // The operation key: "op" when sub is below 1, else "op:sub".
    static std::string optKey(int op, int sub);
    // Counts n operations under op and, when sub is above 0, under op:sub. When op's collection drop falls
    // due, returns its drop (the sub-kind is then not counted); else null.
    engine::Dictionary* addOptTimes(int op, int sub, int n = 1);
    // Adds to one key's total; an achievement whose current phase needed exactly one more shows its banner.
    void addTimesToTotalRecord(const std::string& key, int n = 1);
    int getOptTimes(const std::string& key) const;
    int getOptTimesByMax(const std::string& key) const;

private:
    static const ModelKeyTable<PlayerRecord>& keys();
    friend class ModelKeyTable<PlayerRecord>;
    PlayerRecord() = default;
};
