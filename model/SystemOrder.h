#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "model/GameObject.h"

namespace engine {
class Array;
class Dictionary;
}  // namespace engine
namespace mox {
class MoxASObject;
}
class SystemOrderConfig;
template <typename T>
class ModelKeyTable;

// An order of a walking visitor (type 2) or of the delivery cart (type 4).
class SystemOrder : public GameObject {
public:
    static SystemOrder* generateByAmf(mox::MoxASObject* node);
    // The record of the object as the server keeps it (auto-released): what generateByAmf reads back.
    mox::MoxASObject* toAmf() const;
    ~SystemOrder() override;

    int cid = 0;
    int status = 0;
    int createTime = 0;
    int coolTime = 0;
    int leaveTime = 0;
    int exp = 0;
    int gold = 0;
    int card = 0;
    std::string needItems;
    int npcId = 0;
    int type = 0;
    int arrivalTime = 0;  // set by the movers when the visitor first walks onto the map; never sent

    static constexpr int kActive = 0;
    static constexpr int kDelivered = 1;
    static constexpr int kCooling = 2;
    static constexpr int kVisitor = 2;
    static constexpr int kCart = 4;

    // A new order appended to the host's visitor / cart list, with the host's next object id.
    static SystemOrder* createNpcOrder();
    static SystemOrder* createSysOrder();

    // Redraws the order from a template (the template's draws first, then one count draw per entry).
    void refreshOrder(SystemOrderConfig* row);
    // Returns a cooling order to active once its cool time is strictly over; true when it did.
    bool checkOrderStatus();
    // Seconds left of a cooling cart order (releasing it when none are left); 0 otherwise.
    int coolNeedTime();
    int coolTimeNeedMoney();
    void enterCoolTime();
    // The model side of refusing the order: out of step when it is not active; the bringer's favour - 1.
    void cancelOrder();
    bool checkCanFinish();
    bool checkMaterialEnough() const;
    engine::Dictionary* getNeedItemDict() const;
    // The movie path of the character who brings the order, or empty.
    std::string getAniName() const;

private:
    static const ModelKeyTable<SystemOrder>& keys();
    friend class ModelKeyTable<SystemOrder>;
    SystemOrder() = default;
    static SystemOrder* createInto(engine::RefPtr<engine::Array>& list, int kind);
};
