#include "world/AstartMap.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "ui/GameView.h"
#include "world/GridLayer.h"

namespace {

AstartMap* s_instance = nullptr;

// How far the floods that look for a walled-in target go before the search is left to decide.
constexpr std::size_t kFloodBudget = 256;

// An open entry: F in the high bits, the node's index in the low ones.
constexpr int kIndexBits = 12;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
static_assert(AstartMap::kSide * AstartMap::kSide <= (1 << kIndexBits));
// G grows by one step a round; H is at most the board's span.
static_assert((AstartMap::kStepCost * (AstartMap::kMaxRounds + 1) +
               (AstartMap::kSide - 1) * (AstartMap::kRowWeight + AstartMap::kColumnWeight)) <
              (1 << (32 - kIndexBits)));

std::uint32_t openEntry(int f, int index) {
    return (static_cast<std::uint32_t>(f) << kIndexBits) | static_cast<std::uint32_t>(index);
}

int entryIndex(std::uint32_t entry) {
    return static_cast<int>(entry & kIndexMask);
}

// F of a below F of b.
bool lessF(std::uint32_t a, std::uint32_t b) {
    return a < (b & ~kIndexMask);
}

// The sift of the heap sort: while a child has a larger F (the right one when the left's is smaller,
// else the left one), the entry changes place with it. Below i the entries form a heap, so the
// children met on the way are never larger than the one before: the sift runs the path of larger
// children to its end first, moving each up, and then takes the entry back up to where the swaps
// would have stopped (the first child on the path whose F is not larger). The same places, with one
// comparison a level where the swaps need two.
void siftDown(std::uint32_t* list, std::size_t i, std::size_t n) {
    const std::uint32_t entry = list[i];
    std::size_t hole = i;
    std::size_t child;
    while ((child = 2 * hole + 2) < n) {
        child -= lessF(list[child - 1], list[child]) ? 0 : 1;
        list[hole] = list[child];
        hole = child;
    }
    if (child == n) {  // a left child alone
        list[hole] = list[n - 1];
        hole = n - 1;
    }
    while (hole > i) {
        const std::size_t parent = (hole - 1) / 2;
        if (lessF(entry, list[parent]))
            break;
        list[hole] = list[parent];
        hole = parent;
    }
    list[hole] = entry;
}

}  // namespace

AstartMap* AstartMap::getInstance() {
    if (!s_instance)
        s_instance = new AstartMap();
    return s_instance;
}

void AstartMap::Destory() {
    delete std::exchange(s_instance, nullptr);
}

AstartMap::AstartMap() {
    for (int column = kFirstTile; column <= kLastTile; ++column) {
        for (int row = kFirstTile; row <= kLastTile; ++row) {
            AStartNode& node = board_[boardIndex(column, row)];
            node.column = column;
            node.row = row;
        }
    }
}

int AstartMap::boardIndex(int column, int row) {
    if (column < kFirstTile || column > kLastTile || row < kFirstTile || row > kLastTile)
        return -1;
    return (column - kFirstTile) * kSide + (row - kFirstTile);
}

void AstartMap::findPath(int startCol, int startRow, int targetCol, int targetRow,
                         std::vector<engine::Point>& path) {
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    // The grid's own rule, kept current by the grid; nothing changes it while a search runs.
    walkable_ = grid ? &grid->getWalkableBoard() : nullptr;
    search(startCol, startRow, targetCol, targetRow, path);
    walkable_ = nullptr;
}

std::vector<engine::Point> AstartMap::turningTiles(const std::vector<engine::Point>& path,
                                                   const engine::Point& start) {
    std::vector<engine::Point> walk{start};
    walk.insert(walk.end(), path.rbegin(), path.rend());
    std::vector<engine::Point> turns;
    for (std::size_t k = 1; k < walk.size(); ++k) {
        // A leg runs along one row or one column; its last tile stays.
        const bool last = k + 1 == walk.size();
        if (last || (walk[k].y == walk[k - 1].y) != (walk[k + 1].y == walk[k].y))
            turns.push_back(walk[k]);
    }
    return turns;
}

void AstartMap::search(int startCol, int startRow, int targetCol, int targetRow,
                       std::vector<engine::Point>& path) {
    const int start = boardIndex(startCol, startRow);
    const int target = boardIndex(targetCol, targetRow);
    if (start < 0 || target < 0)
        return;
    if (!connected(start, target)) {
        reset();
        return;
    }
    AStartNode& first = board_[start];
    first.G = first.H = first.F = 0;
    open_[openTail_++] = openEntry(0, start);
    listed_[start] = Listed::Open;
    for (int round = 0; round < kMaxRounds && openHead_ < openTail_; ++round) {
        sortOpenList();
        const int current = entryIndex(open_[openHead_]);
        expand(current, openHead_, target);
        listed_[current] = Listed::Closed;
        ++openHead_;
        if (current == target) {
            for (const AStartNode* node = &board_[current]; node->FID >= 0;
                 node = &board_[entryIndex(open_[node->FID])]) {
                path.emplace_back(static_cast<float>(node->column), static_cast<float>(node->row));
            }
            break;
        }
    }
    reset();
}

bool AstartMap::connected(int start, int target) {
    if (start == target)
        return true;
    if (isWall(target))
        return false;
    constexpr std::uint8_t kFromStart = 1, kFromTarget = 2;
    reached_.fill(0);
    std::size_t heads[2] = {0, 0}, tails[2] = {1, 1};
    floods_[0][0] = static_cast<std::int16_t>(start);
    floods_[1][0] = static_cast<std::int16_t>(target);
    reached_[start] = kFromStart;
    reached_[target] = kFromTarget;
    while (heads[0] < tails[0] && heads[1] < tails[1]) {
        if (heads[1] >= kFloodBudget)
            return true;  // not a small pocket: the search decides
        for (int side = 0; side < 2; ++side) {
            const std::uint8_t mine = side == 0 ? kFromStart : kFromTarget;
            const AStartNode& n = board_[floods_[side][heads[side]++]];
            for (const auto& [column, row] :
                 {std::pair{n.column, n.row - 1}, std::pair{n.column, n.row + 1},
                  std::pair{n.column - 1, n.row}, std::pair{n.column + 1, n.row}}) {
                const int m = boardIndex(column, row);
                if (m < 0 || (reached_[m] & mine) || isWall(m))
                    continue;
                if (reached_[m] != 0)
                    return true;  // the other flood has been here
                reached_[m] = mine;
                floods_[side][tails[side]++] = static_cast<std::int16_t>(m);
            }
        }
    }
    return false;
}

bool AstartMap::isWall(int index) const {
    return walkable_ && !(*walkable_)[static_cast<std::size_t>(index)];
}

void AstartMap::expand(int index, int fid, int targetIndex) {
    const AStartNode& n = board_[index];
    const AStartNode& target = board_[targetIndex];
    const int g = n.G + kStepCost;
    // (column, row - 1), (column, row + 1), (column - 1, row), (column + 1, row); -1 off the board.
    const int neighbours[4] = {n.row > kFirstTile ? index - 1 : -1, n.row < kLastTile ? index + 1 : -1,
                               n.column > kFirstTile ? index - kSide : -1,
                               n.column < kLastTile ? index + kSide : -1};
    for (const int m : neighbours) {
        if (m < 0 || listed_[m] == Listed::Closed || isWall(m))
            continue;
        AStartNode& node = board_[m];
        if (listed_[m] == Listed::Open) {
            if (g < node.G) {
                node.G = g;
                node.F = node.G + node.H;
                node.FID = fid;
                std::uint32_t* entry = std::find_if(open_.data() + openHead_, open_.data() + openTail_,
                                                    [m](std::uint32_t e) { return entryIndex(e) == m; });
                *entry = openEntry(node.F, m);
            }
            continue;
        }
        node.G = g;
        node.H = std::abs(target.row - node.row) * kRowWeight +
                 std::abs(target.column - node.column) * kColumnWeight;
        node.F = node.G + node.H;
        node.FID = fid;
        open_[openTail_++] = openEntry(node.F, m);
        listed_[m] = Listed::Open;
    }
}

// Heap sort by F (build the heap from the last entry down, then move the largest behind it one by
// one); equal F keep the order these exact steps give them.
void AstartMap::sortOpenList() {
    std::uint32_t* list = open_.data() + openHead_;
    const std::size_t n = static_cast<std::size_t>(openTail_ - openHead_);
    for (std::size_t i = n / 2; i-- > 0;)  // entries from n / 2 on have no children
        siftDown(list, i, n);
    for (std::size_t k = 1; k < n; ++k) {  // the last step would swap the first entry with itself
        std::swap(list[0], list[n - k]);
        siftDown(list, 0, n - k);
    }
}

void AstartMap::reset() {
    for (int i = 0; i < openTail_; ++i)
        board_[entryIndex(open_[i])].FID = -1;
    openHead_ = openTail_ = 0;
    listed_.fill(Listed::None);
}
