#include "platform/render/SpatialGrid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace lb {
namespace {

// Items are ints; the grid only keeps their addresses.
struct GridFixture : ::testing::Test {
    SpatialGrid<int> grid{10, 1000, 16};
    int items[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    GridCells cells[8];

    std::vector<int> Found(const WorldRect& r) const {
        std::vector<int> out;
        grid.Query(r, [&](int* i) { out.push_back(*i); });
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(GridFixture, QueryReportsEveryOverlappingItemOnceEvenAcrossCells) {
    ASSERT_TRUE(grid.Insert(&items[0], {1, 1, 2, 2}, cells[0]));       // one cell
    ASSERT_TRUE(grid.Insert(&items[1], {5, 5, 25, 15}, cells[1]));     // 3 x 2 cells
    ASSERT_TRUE(grid.Insert(&items[2], {-35, -5, -31, 4}, cells[2]));  // left of the origin
    ASSERT_TRUE(grid.Insert(&items[3], {100, 100, 101, 101}, cells[3])); // grows the grid
    EXPECT_EQ(grid.count(), 4u);

    EXPECT_EQ(Found({0, 0, 30, 30}), (std::vector<int>{0, 1}));
    // Starting inside the wide item's later cells still reports it, once.
    EXPECT_EQ(Found({21, 11, 22, 12}), (std::vector<int>{1}));
    EXPECT_EQ(Found({-40, -40, 200, 200}), (std::vector<int>{0, 1, 2, 3}));
    // A query beyond the grid on every side is clamped to it, not lost.
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Found({-inf, -inf, inf, inf}), (std::vector<int>{0, 1, 2, 3}));
    // Wholly beside the grid: nothing, even from the cells at its border.
    EXPECT_TRUE(Found({500, 500, 600, 600}).empty());
    EXPECT_TRUE(Found({-inf, -inf, -1000, -1000}).empty());
    EXPECT_TRUE(Found({std::nanf(""), 0, 1, 1}).empty());

    grid.Remove(&items[1], cells[1]);
    EXPECT_EQ(grid.count(), 3u);
    EXPECT_EQ(Found({-40, -40, 200, 200}), (std::vector<int>{0, 2, 3}));
}

TEST_F(GridFixture, ItemsTouchingACellEdgeAreFoundFromBothSides) {
    // An edge on a cell boundary (x = 10) sits in the cell beyond it too, as the rectangle
    // test counts touching as overlapping.
    ASSERT_TRUE(grid.Insert(&items[0], {0, 0, 10, 5}, cells[0]));
    ASSERT_TRUE(grid.Insert(&items[1], {-5, 0, -0.0f, 5}, cells[1]));
    EXPECT_EQ(Found({10, 0, 15, 5}), (std::vector<int>{0}));
    EXPECT_EQ(Found({0, 0, 0, 0}), (std::vector<int>{0, 1}));
}

TEST_F(GridFixture, RefusesWhatItCannotHold) {
    const float inf = std::numeric_limits<float>::infinity();
    GridCells c;
    EXPECT_FALSE(grid.Insert(&items[0], {std::nanf(""), 0, 1, 1}, c));
    EXPECT_FALSE(grid.Insert(&items[0], {0, 0, inf, 1}, c));
    EXPECT_FALSE(grid.Insert(&items[0], {1, 1, 0, 0}, c));     // inverted
    EXPECT_FALSE(grid.Insert(&items[0], {0, 0, 50, 50}, c));   // 36 cells, over 16 per item
    ASSERT_TRUE(grid.Insert(&items[1], {0, 0, 1, 1}, cells[1]));
    // Far enough that the grid would need more than its 1000 cells.
    EXPECT_FALSE(grid.Insert(&items[2], {5000, 5000, 5001, 5001}, c));
    EXPECT_EQ(grid.count(), 1u);
    EXPECT_EQ(Found({-inf, -inf, inf, inf}), (std::vector<int>{1}));
}

TEST_F(GridFixture, GrowingKeepsWhatWasIn) {
    // Put in piece by piece in every direction, as a level's art arrives.
    const WorldRect at[6] = {{0, 0, 1, 1}, {95, 0, 96, 1}, {-95, 0, -94, 1}, {0, 95, 1, 96}, {0, -95, 1, -94}, {40, 40, 41, 41}};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(grid.Insert(&items[i], at[i], cells[i])) << i;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Found(at[i]), (std::vector<int>{i})) << i;
    for (int i = 0; i < 6; ++i) grid.Remove(&items[i], cells[i]);
    EXPECT_EQ(grid.count(), 0u);
    EXPECT_TRUE(Found({-200, -200, 200, 200}).empty());
}

} // namespace
} // namespace lb
