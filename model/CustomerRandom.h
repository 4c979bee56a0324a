#pragma once

#include <cstdint>

#include "engine/base/Ref.h"

// The linear congruential generator shared with the server: seed x 214013 + 2531011 (mod 2^32),
// 15-bit values from bits 16 to 30.
class CustomerRandom : public engine::Ref {
public:
    explicit CustomerRandom(std::uint32_t start = 1) : seed(start) {}

    int rand_int() {
        seed = seed * 214013u + 2531011u;
        return static_cast<int>((seed >> 16) & 0x7FFFu);
    }
    // b when a equals b (the generator still advances); else a + (value rem (b - a)).
    int rand_int(int a, int b) {
        int value = rand_int();
        if (a == b)
            return b;
        // In 64 bits: neither b - a nor the sum may overflow (the sum wraps only when b < a leads
        // beyond the int range).
        return static_cast<int>(a + value % (static_cast<long long>(b) - a));
    }

    std::uint32_t seed;
};
