#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "platform/SingletonSeam.h"

class Building;
class EmployHouseConfig;
class PlayerExplore;
class PlayerExploreNPC;
namespace mox {
class Player;
}

// The tavern's and the explorations' actions on the host player: hiring, redrawing the hire list,
// buying slots, dismissing, naming the helper lent to friends, buying off a rest, and preparing,
// starting, speeding up and ending an exploration building's exploration. Each action checks in a
// fixed order, changes the host, queues one batched command and re-publishes the host; the loopback
// server runs the same action on its copy of the account. A check that finds the model contradicting
// the server declares the data out of step. Results: kDone, kRefused (a tip, or out of step), kShort
// (a purchase or storage window is open). The windows pass the placed building and the point its
// effects start from (BuildingLayer::getPositionForAni).
class ExploreManager : public SingletonSeam<ExploreManager> {
public:
    static constexpr int kDone = 1;
    static constexpr int kRefused = 2;
    static constexpr int kShort = 3;
    // The booster a party may use once: it raises every participant's roll.
    static constexpr int kCloverItem = 9;
    // The operations an ending counts: gold earned, explorations ended, adventurers come home, and
    // the event bonus gold.
    static constexpr int kGoldOperation = 6;
    static constexpr int kExploreOperation = 16;
    static constexpr int kAdventurerOperation = 17;
    static constexpr int kBonusGoldOperation = 1;

    // The tavern (hire-list position, adventurer object ids).
    int employNpcAction(int position);
    int refreshNpcListAction(bool paid);
    int addEmployNPCNumAction();
    int fireNPCAction(int npcOid);
    int setExplorNPCHelperAction(int npcOid);
    int speedUpNpcExploreCoolTimeAction(int npcOid);

    // An exploration building's exploration.
    int addNpcToExploreAction(int npcOid, Building* building, int level, const engine::Point& at);
    // friendName: the account name as the server sent it in the friend summaries.
    int addFrinedNPCToExploreAction(Building* building, const std::string& friendName);
    int startExploreAction(Building* building);
    int endExploreAction(Building* building, const engine::Point& at);
    virtual int speedExploreAction(Building* building);
    int cancelSendNpcToExplor(Building* building, int npcOid);
    int userItemForExploreAction(Building* building);
    int cancelFriendNpcToExploreAction(Building* building);

    // A finished construction: the tavern's first slots and hire list, or a site's idle exploration.
    // No command: the construction's own command carries it.
    virtual void buildCollectFinish(Building* building);
    // The picture of an exploration result (0 big failure, 1 small success, 2 big success; clamped).
    static std::string getResultImage(int result);
    // Whether the free redraw of the hire list is due now (never again without a redraw period).
    bool freeRedrawDue() const;
    // Redraws the hire list (paid, or the free redraw when due): true when it was redrawn.
    bool refreshCanEmployNpcList(bool paid);
    // The guards of the tavern's and of a building's exploration actions (out of step when false).
    bool checkCanOptEmployHouse();
    PlayerExplore* checkCanOptExplore(int buildingOid);

private:
    int redrawHireList(bool paid);
    // The hired adventurer of a tavern action; null (out of step) without the tavern or the adventurer.
    PlayerExploreNPC* tavernAdventurer(int npcOid);
    PlayerExplore* exploreOf(Building* building);
    void payOutEnding(mox::Player& player, PlayerExplore& explore, const engine::Point& at);
    void sendAdventurersHome(mox::Player& player, PlayerExplore& explore);
};
