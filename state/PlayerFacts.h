#pragma once

#include <string>
#include <vector>

// What the shell reads of the host player. Placeholder seam until the player model exists: the
// global state holds the host player as this interface, and the player model will implement it.

// One building as the background notification sees it: the building table row's kind and id, and
// the remaining seconds and subject names of the four notification passes.
struct NotifyBuilding {
    int kind = 0;               // building table type: 0 crop field, 1 animal building, 2 machine, 5 function
    int configId = 0;           // building table row id
    double productLeft = 0;     // crop field: seconds until ripe
    std::string productName;    // localised name of the product item
    double animalFullLeft = 0;  // animal building: shortest time of its animals still eating
    std::string animalName;     // localised name of that animal's row
    double buildLeft = 0;       // seconds until the construction finishes
    double exploreLeft = 0;     // exploration building: seconds until the exploration finishes
    std::string buildingName;   // localised name of the building row
};

class PlayerFacts {
public:
    virtual ~PlayerFacts() = default;

    virtual std::string accountName() const = 0;
    // The player's notification switch n (0 crops, 1 animals, 3 construction, 6 explorations).
    virtual bool isNotifyEnable(int option) const = 0;
    // The player's buildings; null when the player has no building list.
    virtual const std::vector<NotifyBuilding>* notifyBuildings() const = 0;
    // The aType of every animal row 20000 to 20003 of which the player has an animal, by row id.
    virtual std::vector<int> ownedAnimalTypes() const = 0;
    // The player's current activity exists and is running.
    virtual bool isActivityRunning() const = 0;
    // No purchase for three days.
    virtual bool isThreeDayNoRecharge() const = 0;
    // The social account id the player is bound to; empty when none.
    virtual std::string boundThirdPartId() const = 0;
    // The storage of the item's kind has room for count more.
    virtual bool checkItemsCapacityEnough(int itemId, int count) const = 0;
    // The player holds at least count of the item (1 gold, 2 premium money).
    virtual bool checkEnoughForCID(int itemId, int count) const = 0;
    // The player wants spending confirmed a second time.
    virtual bool needSecondConfirm() const = 0;
};
