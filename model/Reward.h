#pragma once

#include <string>

#include "model/GameObject.h"

namespace mox {
class MoxASObject;
}
template <typename T>
class ModelKeyTable;

// A reward letter the server mails to the player.
class Reward : public GameObject {
public:
    static Reward* generateByAmf(mox::MoxASObject* node);
    ~Reward() override;

    std::string title;
    std::string message;
    std::string rewardItems;
    std::string rewardKey;
    long long endTime = 0;

private:
    friend class ModelKeyTable<Reward>;
    Reward() = default;
};
