#pragma once

#include "platform/SingletonSeam.h"

// Two development aids that no path of the game reaches: the rest of the experience to the next
// level, and premium currency. Each changes the host player, re-publishes it and sends its command
// at once (3000 and 3001).
class CheatManager : public SingletonSeam<CheatManager> {
public:
    // 1 done; 2 without a host player.
    int cheatLevelUp();
    int cheatAddMoney(int amount);
};
