#pragma once

// The one speed-up price rule: premium money for the whole seconds left at perMoney seconds per unit,
// rounded up; 0 when nothing is left or the rate is not positive.
inline int speedUpPrice(long long left, long long perMoney) {
    if (left <= 0 || perMoney <= 0)
        return 0;
    return static_cast<int>(left / perMoney + (left % perMoney != 0 ? 1 : 0));
}
