#include "world/AstartMap.h"

#include <cstdlib>
#include <utility>

#include "ui/GameView.h"
#include "world/GridLayer.h"

namespace {

AstartMap* s_instance = nullptr;

// How far the floods that look for a walled-in target go before the search is left to decide.
constexpr std::size_t kFloodBudget = 256;

std::uint64_t openEntry(int f, int index) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(f)) << 32) |
           static_cast<std::uint32_t>(index);
}

int entryF(std::uint64_t entry) {
    return static_cast<int>(static_cast<std::uint32_t>(entry >> 32));
}

int entryIndex(std::uint64_t entry) {
    return static_cast<int>(static_cast<std::uint32_t>(entry));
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
            AStartNode& node = board_[indexOf(column, row)];
            node.column = column;
            node.row = row;
        }
    }
    open_.reserve(kTiles);
    close_.reserve(kMaxRounds);
}

int AstartMap::indexOf(int column, int row) {
    if (column < kFirstTile || column > kLastTile || row < kFirstTile || row > kLastTile)
        return -1;
    return (column - kFirstTile) * kSide + (row - kFirstTile);
}

void AstartMap::findPath(int startCol, int startRow, int targetCol, int targetRow,
                         std::vector<engine::Point>& path) {
    mox::GridLayer* grid = GameView::exists() ? GameView::getInstance()->getGridLayer() : nullptr;
    search(startCol, startRow, targetCol, targetRow, path, grid);
}

void AstartMap::search(int startCol, int startRow, int targetCol, int targetRow,
                       std::vector<engine::Point>& path, mox::GridLayer* grid) {
    const int start = indexOf(startCol, startRow);
    const int target = indexOf(targetCol, targetRow);
    if (start < 0 || target < 0)
        return;
    if (!connected(start, target, grid)) {
        reset();
        return;
    }
    AStartNode& first = board_[start];
    first.G = first.H = first.F = 0;
    open_.push_back(openEntry(0, start));
    listed_[start] = Listed::Open;
    for (int round = 0; round < kMaxRounds && !open_.empty(); ++round) {
        sortOpenList();
        const int current = entryIndex(open_.front());
        expand(current, static_cast<int>(close_.size()), target, grid);
        close_.push_back(current);
        listed_[current] = Listed::Closed;
        open_.erase(open_.begin());
        if (current == target) {
            for (const AStartNode* node = &board_[current]; node->FID >= 0; node = &board_[close_[node->FID]])
                path.emplace_back(static_cast<float>(node->column), static_cast<float>(node->row));
            break;
        }
    }
    reset();
}

bool AstartMap::connected(int start, int target, mox::GridLayer* grid) {
    if (start == target)
        return true;
    if (isWall(target, grid))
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
                const int m = indexOf(column, row);
                if (m < 0 || (reached_[m] & mine) || isWall(m, grid))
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

bool AstartMap::isWall(int index, mox::GridLayer* grid) {
    Ground& ground = ground_[index];
    if (ground == Ground::Unknown) {
        const AStartNode& node = board_[index];
        ground = !grid || grid->canWalk(node.column, node.row) ? Ground::Walkable : Ground::Wall;
    }
    return ground == Ground::Wall;
}

void AstartMap::expand(int index, int fid, int targetIndex, mox::GridLayer* grid) {
    const AStartNode& n = board_[index];
    const AStartNode& target = board_[targetIndex];
    const int neighbours[4][2] = {
        {n.column, n.row - 1}, {n.column, n.row + 1}, {n.column - 1, n.row}, {n.column + 1, n.row}};
    for (const auto& [column, row] : neighbours) {
        const int m = indexOf(column, row);
        if (m < 0 || listed_[m] == Listed::Closed || isWall(m, grid))
            continue;
        AStartNode& node = board_[m];
        const int g = n.G + kStepCost;
        if (listed_[m] == Listed::Open) {
            if (g < node.G) {
                node.G = g;
                node.F = node.G + node.H;
                node.FID = fid;
                for (std::uint64_t& entry : open_) {
                    if (entryIndex(entry) == m) {
                        entry = openEntry(node.F, m);
                        break;
                    }
                }
            }
            continue;
        }
        node.G = g;
        node.H = std::abs(target.row - node.row) * kRowWeight +
                 std::abs(target.column - node.column) * kColumnWeight;
        node.F = node.G + node.H;
        node.FID = fid;
        open_.push_back(openEntry(node.F, m));
        listed_[m] = Listed::Open;
    }
}

// Heap sort by F; equal F keep the order these exact steps give them.
void AstartMap::sortOpenList() {
    const std::size_t n = open_.size();
    for (std::size_t i = n / 2; i-- > 0;)  // entries from n / 2 on have no children
        siftDown(i, n);
    for (std::size_t k = 1; k <= n; ++k) {
        std::swap(open_[0], open_[n - k]);
        siftDown(0, n - k);
    }
}

void AstartMap::siftDown(std::size_t i, std::size_t n) {
    // While a child is larger, the larger child (the right one only when the left is smaller) moves up
    // into the entry's place: the plain swaps, with half the writes.
    std::uint64_t* list = open_.data();
    const std::uint64_t entry = list[i];
    const int f = entryF(entry);
    for (std::size_t c = 2 * i + 1; c < n; c = 2 * i + 1) {
        if (c + 1 < n && entryF(list[c]) < entryF(list[c + 1]))
            ++c;
        if (f >= entryF(list[c]))
            break;
        list[i] = list[c];
        i = c;
    }
    list[i] = entry;
}

void AstartMap::reset() {
    for (int index : close_)
        board_[index].FID = -1;
    for (std::uint64_t entry : open_)
        board_[entryIndex(entry)].FID = -1;
    open_.clear();
    close_.clear();
    listed_.fill(Listed::None);
    ground_.fill(Ground::Unknown);
}
