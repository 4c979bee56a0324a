#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/world/WorldFixture.h"
#include "world/BuildingLayer.h"

namespace {

using world_test::WorldFixture;

// The search as written, with nothing made faster: lists of nodes scanned for membership, the open
// list heap-sorted every round (from its last entry down), the walls asked of the map grid each time.
class ReferencePathFinder {
public:
    struct Node {
        int column = 0, row = 0, G = 0, H = 0, F = 0, FID = -1;
    };

    // With stableSort the open list is sorted keeping equal F in their order instead: what a search
    // that ignored the heap sort's ties would find.
    explicit ReferencePathFinder(mox::GridLayer* grid, bool stableSort = false)
        : grid_(grid), stable_(stableSort) {
        for (int column = 40; column <= 100; ++column) {
            for (int row = 40; row <= 100; ++row)
                board_.push_back(Node{column, row});
        }
    }

    std::vector<engine::Point> findPath(int startCol, int startRow, int targetCol, int targetRow) {
        std::vector<engine::Point> path;
        Node* start = node(startCol, startRow);
        target_ = node(targetCol, targetRow);
        if (!start || !target_)
            return path;
        start->G = start->H = start->F = 0;
        open_ = {start};
        for (int round = 0; round < 1001; ++round) {
            if (open_.empty())
                break;
            if (stable_)
                std::stable_sort(open_.begin(), open_.end(), [](Node* a, Node* b) { return a->F < b->F; });
            else
                heapSort();
            Node* current = open_.front();
            expand(current, static_cast<int>(close_.size()));
            close_.push_back(current);
            open_.erase(open_.begin());
            if (current == target_) {
                for (Node* n = current; n->FID >= 0; n = close_[n->FID])
                    path.emplace_back(static_cast<float>(n->column), static_cast<float>(n->row));
                break;
            }
        }
        for (Node& n : board_)
            n.FID = -1;
        open_.clear();
        close_.clear();
        return path;
    }

private:
    Node* node(int column, int row) {
        if (column < 40 || column > 100 || row < 40 || row > 100)
            return nullptr;
        return &board_[static_cast<std::size_t>((column - 40) * 61 + (row - 40))];
    }
    static bool listed(const std::vector<Node*>& list, const Node* n) {
        for (const Node* m : list) {
            if (m == n)
                return true;
        }
        return false;
    }
    void expand(Node* n, int fid) {
        const int neighbours[4][2] = {{n->column, n->row - 1},
                                      {n->column, n->row + 1},
                                      {n->column - 1, n->row},
                                      {n->column + 1, n->row}};
        for (const auto& [column, row] : neighbours) {
            Node* m = node(column, row);
            if (!m || !grid_->canWalk(column, row) || listed(close_, m))
                continue;
            if (listed(open_, m)) {
                if (n->G + 10 < m->G) {
                    m->G = n->G + 10;
                    m->F = m->G + m->H;
                    m->FID = fid;
                }
            } else {
                open_.push_back(m);
                m->G = n->G + 10;
                m->H = std::abs(target_->row - m->row) * 10 + std::abs(target_->column - m->column) * 8;
                m->F = m->G + m->H;
                m->FID = fid;
            }
        }
    }
    void siftDown(std::size_t i, std::size_t n) {
        while (2 * i + 1 < n) {
            std::size_t c = 2 * i + 1;
            if (2 * i + 2 < n && open_[2 * i + 1]->F < open_[2 * i + 2]->F)
                c = 2 * i + 2;
            if (open_[i]->F >= open_[c]->F)
                return;
            std::swap(open_[i], open_[c]);
            i = c;
        }
    }
    void heapSort() {
        const std::size_t n = open_.size();
        for (std::size_t i = n; i-- > 0;)
            siftDown(i, n);
        for (std::size_t k = 1; k <= n; ++k) {
            std::swap(open_[0], open_[n - k]);
            siftDown(0, n - k);
        }
    }

    mox::GridLayer* grid_;
    bool stable_;
    std::vector<Node> board_;
    std::vector<Node*> open_;
    std::vector<Node*> close_;
    Node* target_ = nullptr;
};

class AstartMapTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        grid_ = makeGrid();
        wall_ = BuildingLayer::create();
    }
    void TearDown() override {
        wall_ = nullptr;
        WorldFixture::TearDown();
    }
    std::vector<engine::Point> find(int sc, int sr, int tc, int tr) {
        std::vector<engine::Point> path;
        AstartMap::getInstance()->findPath(sc, sr, tc, tr, path);
        return path;
    }
    void wall(int x, int y) { grid_->setBuilding(x, y, wall_.get()); }

    engine::RefPtr<BuildingLayer> wall_;
};

using Path = std::vector<engine::Point>;

TEST_F(AstartMapTest, GoldenCases) {
    EXPECT_EQ(find(50, 50, 50, 53), (Path{{50, 53}, {50, 52}, {50, 51}}));
    EXPECT_EQ(find(50, 50, 50, 50), Path{});
    // A target on a building is never reached; a start on one is left.
    wall(60, 60);
    EXPECT_EQ(find(55, 60, 60, 60), Path{});
    EXPECT_EQ(find(60, 60, 60, 62), (Path{{60, 62}, {60, 61}}));
    // Off the board: nothing appended to what the list held.
    Path kept{{1, 2}};
    AstartMap::getInstance()->findPath(39, 50, 50, 50, kept);
    AstartMap::getInstance()->findPath(50, 50, 50, 101, kept);
    EXPECT_EQ(kept, (Path{{1, 2}}));
    // Appended, not replaced.
    AstartMap::getInstance()->findPath(50, 50, 51, 50, kept);
    EXPECT_EQ(kept, (Path{{1, 2}, {51, 50}}));
    // Walled in on four sides: the first round ends the search.
    for (auto [x, y] : {std::pair{70, 69}, {70, 71}, {69, 70}, {71, 70}})
        wall(x, y);
    EXPECT_EQ(find(70, 70, 75, 75), Path{});
    // A target inside a closed fence, small or too large to be told at a glance: out of reach. From
    // inside, the same fence's tiles are reached.
    for (int side = 0; side <= 20; ++side) {
        for (auto [x, y] : {std::pair{75 + side, 75}, {75 + side, 95}, {75, 75 + side}, {95, 75 + side}})
            wall(x, y);
    }
    EXPECT_EQ(find(60, 60, 85, 85), Path{});
    EXPECT_EQ(find(80, 80, 82, 80), (Path{{82, 80}, {81, 80}}));
    // Locked land is a wall too.
    useAreas({{1, 80, 40, 5, 61}});
    host();
    EXPECT_EQ(find(78, 50, 86, 50), Path{});
}

// On hundreds of random fields the search returns exactly the paths of the plain search. Half the
// fields are sparse with a wall straight between start and target: there the way round it can go
// either side at equal cost, and the heap sort's order of equal F decides (a stable sort would often
// go the other way). The other half are denser, with targets near, far, walled in or off the board.
TEST_F(AstartMapTest, SamePathsAsThePlainSearchOnRandomFields) {
    ReferencePathFinder reference(grid_);
    ReferencePathFinder stable(grid_, true);
    std::mt19937 random(20240611);
    auto draw = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    int found = 0, exhausted = 0, tieDecides = 0;
    for (int field = 0; field < 300; ++field) {
        SCOPED_TRACE(field);
        grid_->remove(40, 40, 61, 61, wall_.get());
        const bool detour = field % 2 == 0;
        const int density = detour ? draw(0, 10) : draw(0, 45);
        for (int x = 40; x <= 100; ++x) {
            for (int y = 40; y <= 100; ++y) {
                if (draw(0, 99) < density)
                    wall(x, y);
            }
        }
        int sc, sr, tc, tr;
        if (detour) {
            sc = draw(45, 95);
            sr = draw(45, 95);
            const int d = draw(3, 12) * (draw(0, 1) ? 1 : -1);
            const bool sameColumn = draw(0, 1) == 1;
            tc = sameColumn ? sc : sc + d;
            tr = sameColumn ? sr + d : sr;
            wall(sameColumn ? sc : sc + d / 2, sameColumn ? sr + d / 2 : sr);
            grid_->clearEntity(sc, sr);
            grid_->clearEntity(tc, tr);
        } else {
            sc = draw(38, 102);
            sr = draw(38, 102);
            const int spread = field % 3 == 0 ? 30 : 6;
            tc = sc + draw(-spread, spread);
            tr = sr + draw(-spread, spread);
            if (field % 10 == 1) {
                for (auto [x, y] : {std::pair{tc, tr - 1}, {tc, tr + 1}, {tc - 1, tr}, {tc + 1, tr}})
                    wall(x, y);
            }
        }
        const Path expected = reference.findPath(sc, sr, tc, tr);
        EXPECT_EQ(find(sc, sr, tc, tr), expected) << sc << "," << sr << " to " << tc << "," << tr;
        (expected.empty() ? exhausted : found)++;
        if (detour)
            tieDecides += stable.findPath(sc, sr, tc, tr) != expected ? 1 : 0;
    }
    // The fields give every outcome plenty of times.
    EXPECT_GT(found, 100);
    EXPECT_GT(exhausted, 30);
    EXPECT_GT(tieDecides, 20);
}

// Locked land on random fields: overlapping areas, some opened, where the first area in table order
// that holds a tile decides; the search walls off the same tiles as the grid and takes the same paths.
TEST_F(AstartMapTest, SamePathsAsThePlainSearchAcrossOverlappingAreas) {
    ReferencePathFinder reference(grid_);
    std::mt19937 random(20261227);
    auto draw = [&random](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    int found = 0, exhausted = 0;
    for (int field = 0; field < 60; ++field) {
        SCOPED_TRACE(field);
        grid_->remove(40, 40, 61, 61, wall_.get());
        std::vector<world_test::Area> areas;
        std::vector<int> opened;
        for (int gid = 1; gid <= 5; ++gid) {
            // Some reach past the board's edges.
            areas.push_back({gid, draw(30, 95), draw(30, 95), draw(3, 25), draw(3, 25)});
            if (draw(0, 1))
                opened.push_back(gid);
        }
        useAreas(areas);
        host(opened);
        // Half the fields have the locked tiles of the fences too: a tile of an unopened area is a
        // wall then even where an earlier opened area holds it.
        if (field % 2 == 0)
            grid_->refreshUnlockArea();
        for (int x = 40; x <= 100; ++x) {
            for (int y = 40; y <= 100; ++y) {
                if (draw(0, 99) < 8)
                    wall(x, y);
            }
        }
        const int sc = draw(40, 100), sr = draw(40, 100), tc = draw(40, 100), tr = draw(40, 100);
        const Path expected = reference.findPath(sc, sr, tc, tr);
        EXPECT_EQ(find(sc, sr, tc, tr), expected) << sc << "," << sr << " to " << tc << "," << tr;
        (expected.empty() ? exhausted : found)++;
    }
    EXPECT_GT(found, 10);
    EXPECT_GT(exhausted, 10);
}

// The search's walls are the grid's own canWalk, kept current as the farm changes: over fields of
// buildings, overlapping locked areas (some opened), the fences' locked tiles and roads, after every
// change, every board tile agrees.
TEST_F(AstartMapTest, TheSearchsWallsAreTheGridsCanWalkAsTheFarmChanges) {
    auto expectSame = [this](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<bool>& walkable = grid_->getWalkableBoard();
        ASSERT_EQ(walkable.size(), static_cast<std::size_t>(AstartMap::kSide * AstartMap::kSide));
        int differ = 0;
        for (int x = AstartMap::kFirstTile; x <= AstartMap::kLastTile; ++x) {
            for (int y = AstartMap::kFirstTile; y <= AstartMap::kLastTile; ++y)
                differ +=
                    walkable[static_cast<std::size_t>(AstartMap::boardIndex(x, y))] != grid_->canWalk(x, y);
        }
        EXPECT_EQ(differ, 0);
    };
    struct Field {
        std::vector<world_test::Area> areas;
        std::vector<int> opened;
        std::vector<engine::Rect> buildings;
        const char* roads;
    };
    const std::vector<Field> fields = {
        // Areas reaching past the board's edges, one opened; a building past the board.
        {{{1, 30, 30, 15, 15}, {2, 95, 95, 10, 10}, {3, 90, 40, 11, 30}}, {1}, {{99, 99, 4, 4}}, ""},
        // Two overlapping areas, the later opened: the first decides their shared tiles.
        {{{1, 50, 50, 20, 20}, {2, 60, 60, 20, 20}}, {2}, {{45, 45, 3, 3}, {65, 65, 2, 2}}, "55:40:10:2"},
        // No locked land: buildings and roads only.
        {{}, {}, {{40, 40, 61, 1}, {70, 70, 5, 5}}, "60:60:20:3;40:80:61:2"},
    };
    // (Each field has no more areas than the one before: it reuses the rows of the table before.)
    for (std::size_t i = 0; i < fields.size(); ++i) {
        SCOPED_TRACE(i);
        const Field& field = fields[i];
        grid_->remove(30, 30, 80, 80, wall_.get());
        settings()->initRoadInfo = field.roads;
        useAreas(field.areas);
        mox::Player* player = host(field.opened);
        for (const engine::Rect& r : field.buildings)
            grid_->apply(static_cast<int>(r.origin.x), static_cast<int>(r.origin.y),
                         static_cast<int>(r.size.width), static_cast<int>(r.size.height), wall_.get());
        expectSame("the field");
        grid_->refreshUnlockArea();
        expectSame("with the fences' locked tiles");
        grid_->apply(66, 66, 3, 3, wall_.get());
        expectSame("a building placed on locked land");
        for (const world_test::Area& area : field.areas)
            player->expanMap(area.gid);
        expectSame("every area opened");
        grid_->remove(30, 30, 80, 80, wall_.get());
        expectSame("the buildings gone");
    }
}

// A walker (a wild animal, a pet) heads for the turning tiles of its path and the target, from the
// start on.
TEST_F(AstartMapTest, APathKeepsOnlyItsTurningTilesAndTheTarget) {
    const engine::Point start(50, 50);
    struct Case {
        const char* name;
        Path path;  // as the path finder gives it: target first, start left out
        Path turns;
    };
    for (const Case& c :
         {Case{"straight", {{53, 50}, {52, 50}, {51, 50}}, {{53, 50}}},
          Case{"one turn", {{53, 52}, {53, 51}, {53, 50}, {52, 50}, {51, 50}}, {{53, 50}, {53, 52}}},
          Case{"along the column, then the row",
               {{52, 53}, {51, 53}, {50, 53}, {50, 52}, {50, 51}},
               {{50, 53}, {52, 53}}},
          Case{"stairs", {{52, 52}, {52, 51}, {51, 51}, {51, 50}}, {{51, 50}, {51, 51}, {52, 51}, {52, 52}}},
          Case{"stairs up the column first",
               {{52, 52}, {51, 52}, {51, 51}, {50, 51}},
               {{50, 51}, {51, 51}, {51, 52}, {52, 52}}},
          Case{"one step", {{50, 51}}, {{50, 51}}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AstartMap::turningTiles(c.path, start), c.turns);
    }
}

// A wall straight between start and target: the way round may pass either side at equal cost. The
// heap sort's order takes the right-hand one (column 61); keeping equal F in list order would take
// column 59.
TEST_F(AstartMapTest, TheHeapSortChoosesBetweenEqualWays) {
    wall(60, 63);
    const Path path = find(60, 60, 60, 66);
    EXPECT_EQ(path, (Path{{60, 66}, {61, 66}, {61, 65}, {61, 64}, {61, 63}, {61, 62}, {60, 62}, {60, 61}}));
    EXPECT_EQ(path, ReferencePathFinder(grid_).findPath(60, 60, 60, 66));
    EXPECT_NE(path, ReferencePathFinder(grid_, true).findPath(60, 60, 60, 66));
    EXPECT_EQ(find(60, 60, 60, 66), path);
}

}  // namespace
