#pragma once

#include <string>

#include "model/GameObject.h"

namespace engine {
struct Point;
}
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

    // The first entry with an id and a count; the outputs stay unchanged when there is none.
    void getRewardinfo(int& id, int& count) const;
    // Grants every entry with a positive count, flying in from a point; nothing once past endTime.
    void addToPlayer(const engine::Point& from) const;

private:
    friend class ModelKeyTable<Reward>;
    Reward() = default;
};
