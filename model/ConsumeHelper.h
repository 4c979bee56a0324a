#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "platform/SingletonSeam.h"

namespace engine {
class Dictionary;
}

// The one place where the host player's materials are checked and spent. Needs come as item list
// text ("id:count;...") or as a material dictionary (id text -> engine integer).
class ConsumeHelper : public SingletonSeam<ConsumeHelper> {
public:
    // Called with 2 when the action may go ahead.
    using Callback = std::function<void(int)>;
    static constexpr int kProceed = 2;
    // Results of the gate: 1 going ahead (or a confirmation is open), 3 a purchase window was opened.
    static constexpr int kGoingAhead = 1;
    static constexpr int kPurchaseOpened = 3;

    // The need as a material dictionary; null for an empty text or without a host player.
    engine::Dictionary* getMaterialDict(std::string_view text) const;
    bool checkMaterialEnough(engine::Dictionary* need) const;
    bool checkMaterialEnough(std::string_view text) const;
    // A new dictionary of every short entry: id -> needed minus held.
    engine::Dictionary* getNoEnoughMaterial(engine::Dictionary* need) const;
    engine::Dictionary* getNoEnoughMaterial(std::string_view text) const;
    // Spends every entry the host holds, with the spend animation at the point; an entry it cannot pay
    // declares the data out of step and the rest are still spent.
    void consumeMateria(engine::Dictionary* need, const engine::Point& at) const;
    void consumeMateria(std::string_view text, const engine::Point& at) const;
    // The gate with the last-items confirmation when checkLast is set.
    int checkMeterialEnoughAndCallBack(engine::Dictionary* need, Callback callback, int flag,
                                       bool checkLast) const;
    // The gate without the last-items confirmation.
    int checkMeterialEnoughAndCallBack(const std::string& text, Callback callback, int flag) const;
};
