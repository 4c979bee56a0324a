#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

// One tile of the path finder's board.
struct AStartNode {
    int column = 0;
    int row = 0;
    int G = 0;     // cost from the start
    int H = 0;     // estimate to the target
    int F = 0;     // G + H
    int FID = -1;  // index in the close list of the node it was reached from; -1 for none
};

// Walking paths for the creatures that go from tile to tile (wild animals, pets): an A* search on the
// fixed board of columns and rows 40 to 100, four neighbours a tile, a step cost of 10 and an
// estimate that weighs rows 10 and columns 8. The walls are the tiles on which the map grid lets
// nothing walk. Which of several equally short paths is taken follows from the open list's order,
// which a heap sort by F sets every round; the search keeps those steps and their ties exactly (a
// creature takes the same way on every device), and only finds its nodes and lists faster. The walls
// are read from the grid's walkability board (GridLayer::getWalkableBoard), its canWalk kept current.
class AstartMap {
public:
    static constexpr int kFirstTile = 40;
    static constexpr int kLastTile = 100;
    static constexpr int kSide = kLastTile - kFirstTile + 1;
    static constexpr int kMaxRounds = 1001;
    static constexpr int kStepCost = 10;
    static constexpr int kRowWeight = 10;
    static constexpr int kColumnWeight = 8;

    // Made with its board on first use; it outlives a game restart.
    static AstartMap* getInstance();
    static void Destory();

    // Appends the path from the target back to the tile next to the start (x = column, y = row); the
    // list is not cleared first. Nothing is appended for a start or target off the board, a target
    // that is a wall or out of reach within the rounds, or a target equal to the start. The walls are
    // the registered map grid's (none without a grid).
    void findPath(int startCol, int startRow, int targetCol, int targetRow, std::vector<engine::Point>& path);

    // The tiles a walker heads for along a found path (target first, start left out, as findPath gives
    // it), from the start: the tiles where it turns from a row to a column or back, and the target.
    static std::vector<engine::Point> turningTiles(const std::vector<engine::Point>& path,
                                                   const engine::Point& start);
    // The index of a tile on the board ((column - kFirstTile) * kSide + row - kFirstTile), -1 off it.
    static int boardIndex(int column, int row);

private:
    static constexpr int kTiles = kSide * kSide;
    enum class Listed : std::uint8_t { None, Open, Closed };

    AstartMap();
    void search(int startCol, int startRow, int targetCol, int targetRow, std::vector<engine::Point>& path);
    // False when the target cannot lie in the start's open ground: two floods, one from each end, grown
    // a tile at a time in turn, one ran out before they met. A search can end at the target only in
    // the start's open ground, so its answer would be the empty path whatever its rounds did. The
    // floods give up (true) once the target's has grown past a small pocket.
    bool connected(int start, int target);
    bool isWall(int index) const;
    void expand(int index, int fid, int targetIndex);
    void sortOpenList();
    void reset();

    std::array<AStartNode, kTiles> board_;
    // Per search: the map grid's walls (none without a grid) and which list a node is on.
    const std::vector<bool>* walkable_ = nullptr;
    std::array<Listed, kTiles> listed_{};
    // The floods of connected(): which end reached a tile, and the tiles each has to grow from.
    std::array<std::uint8_t, kTiles> reached_{};
    std::array<std::array<std::int16_t, kTiles>, 2> floods_{};
    // The open list, entries of F above the node's index (ordered by F alone), from openHead_ to
    // openTail_. Each round closes the head entry, and a node is opened at most once a search, so the
    // entries before the head are the close list, in expansion order.
    std::array<std::uint32_t, kTiles> open_{};
    int openHead_ = 0;
    int openTail_ = 0;
};
