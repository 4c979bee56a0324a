/*
 * Checks farm commands against the ids found in a player record. The constructor gathers the ids
 * of buildings, animals and orders into sets, and answering a command splits its argument text and
 * tests the fields that its type says are ids. The sets are not updated after construction, so an
 * object made later is recognised only by having an id above the stored counter. That counter is
 * shared, so such an id passes as a building, an animal or an order alike.
 */
#include "devserver/FarmObjects.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Array.h"
#include "net/codec/MoxASObject.h"

namespace devserver {

namespace {

std::optional<int> intOf(const mox::MoxASObject* node) {
    if (!node)
        return std::nullopt;
    // An id may be stored as an integer or as a double, whose fraction is cut off. Other types
    // give nothing, so an entry with a text id is left out of the sets.
    switch (node->getType()) {
        case mox::kAmfInteger:
            return node->getIntValue();
        case mox::kAmfDouble:
            return static_cast<int>(node->getDoubleValue());
        default:
            return std::nullopt;
    }
}

// The children of a list member; empty when the member is missing or no list.
std::vector<const mox::MoxASObject*> listOf(const mox::MoxASObject* node, std::string_view key) {
    std::vector<const mox::MoxASObject*> items;
    const mox::MoxASObject* list = node ? node->valueForKey(key) : nullptr;
    engine::Array* children = list ? list->getChildren() : nullptr;
    if (!children)
        return items;
    for (std::size_t i = 0; i < children->count(); ++i) {
        // The cast drops children of other classes, so callers get no null entries.
        if (auto* child = dynamic_cast<const mox::MoxASObject*>(children->objectAtIndex(i)))
            items.push_back(child);
    }
    return items;
}

// The decimal fields of an argument text; nothing when any field is not a whole number.
std::optional<std::vector<int>> fieldsOf(const std::string& args) {
    std::vector<int> fields;
    std::string_view rest = args;
    while (true) {
        const std::size_t comma = rest.find(',');
        // For the last field comma is npos, and substr then takes all that is left. One bad field
        // refuses the whole text: "5,,7" and "" both give nothing.
        const std::string_view field = rest.substr(0, comma);
        int value = 0;
        auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
        if (error != std::errc() || end != field.data() + field.size() || field.empty())
            return std::nullopt;
        fields.push_back(value);
        if (comma == std::string_view::npos)
            return fields;
        rest.remove_prefix(comma + 1);
    }
}

constexpr int kBuyStar = 10004;
constexpr int kRepair = 10009;
constexpr int kFinishOrder = 60001;
constexpr int kCancelOrder = 60002;
constexpr int kOpenBox = 60007;
constexpr int kCancelBox = 60009;

bool isBox(int box) {
    return box == 1 || box == 2;
}

}  // namespace

FarmObjects::FarmObjects(const mox::MoxASObject* record) {
    if (!record)
        return;
    // Without a stored counter this is 0, and every positive id then counts as new and is
    // accepted.
    lastOid_ = intOf(record->valueForKey("curOid")).value_or(0);
    for (const mox::MoxASObject* building : listOf(record, "buildList")) {
        if (std::optional<int> oid = intOf(building->valueForKey("gid")))
            buildings_.insert(*oid);
        // Animals are read even when their building has no readable id, because the two are stored
        // separately.
        for (const mox::MoxASObject* animal : listOf(building, "aniList")) {
            if (std::optional<int> oid = intOf(animal->valueForKey("gid")))
                animals_.insert(*oid);
        }
    }
    // Both order lists feed one set, so a command need not say which list its order came from.
    for (const char* list : {"sysOrderList", "sysNpcOrderList"}) {
        for (const mox::MoxASObject* order : listOf(record, list)) {
            if (std::optional<int> gid = intOf(order->valueForKey("gid")))
                orders_.insert(*gid);
        }
    }
}

bool FarmObjects::knowsBuilding(int oid) const {
    // With a counter of 120 and buildings 100 and 110, id 110 is known from the set and 121 as
    // new, while 115 is refused.
    return buildings_.count(oid) > 0 || isNew(oid);
}

bool FarmObjects::knowsAnimal(int oid) const {
    return animals_.count(oid) > 0 || isNew(oid);
}

bool FarmObjects::knowsOrder(int gid) const {
    return orders_.count(gid) > 0 || isNew(gid);
}

bool FarmObjects::isObjectCommand(int type) {
    // Keep in step with the switch in answerFarmCommand: a type listed here without a case there
    // would be answered with the error for each argument.
    switch (type) {
        case kBuyStar:
        case kRepair:
        case kFinishOrder:
        case kCancelOrder:
        case kOpenBox:
        case kCancelBox:
            return true;
        default:
            return false;
    }
}

mox::MoxASObject* FarmObjects::answerFarmCommand(const GameChannel::Command& command) const {
    std::optional<std::vector<int>> fields = fieldsOf(command.args);
    // Starts false, so an unreadable argument, a wrong number of fields and a type without a case
    // all end in the error object.
    bool known = false;
    if (fields) {
        const std::vector<int>& f = *fields;
        switch (command.type) {
            case 20000:  // kind, building
                // The size is tested first, which guards the indexing after it; the cases below do
                // the same. The kind itself is not checked.
                known = f.size() == 2 && knowsBuilding(f[1]);
                break;
            case 20001:  // animal, building, bowl
                known = f.size() == 3 && knowsAnimal(f[0]) && knowsBuilding(f[1]);
                break;
            case 20002:  // animal, building
            case 20003:
                known = f.size() == 2 && knowsAnimal(f[0]) && knowsBuilding(f[1]);
                break;
            case 20004:  // building, bowl
                // Only the building is looked up; the bowl just has to be a whole number.
                known = f.size() == 2 && knowsBuilding(f[0]);
                break;
            case kBuyStar:
            case kRepair:
                known = f.size() == 1 && knowsBuilding(f[0]);
                break;
            case kFinishOrder:
                known = f.size() == 1 && knowsOrder(f[0]);
                break;
            case kCancelOrder:  // order, expired
                known = f.size() == 2 && knowsOrder(f[0]);
                break;
            case kOpenBox:  // box, paid
                // Boxes have fixed numbers and do not go through the new-id rule, so box 3 is
                // refused whatever the counter says.
                known = f.size() == 2 && isBox(f[0]);
                break;
            case kCancelBox:
                known = f.size() == 1 && isBox(f[0]);
                break;
            default:
                break;
        }
    }
    if (!known)
        return GameChannel::errorObject(kUnknownObjectError, "unknown object");
    return GameChannel::object(0);
}

}  // namespace devserver
