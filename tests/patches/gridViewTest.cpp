#include "gridView.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

TEST(GridViewTest, ReachesElementsRowAfterRow) {
    std::vector<int> elements{0, 1, 2, 10, 11, 12};
    const TGridView grid(elements, 3, 2);
    EXPECT_EQ(grid.at(2, 0), 2);
    EXPECT_EQ(grid.at(0, 1), 10);
    grid.at(1, 1) = 7;
    EXPECT_EQ(elements[4], 7);
}

// Past the end of a row is outside the grid, not the start of the next row.
TEST(GridViewTest, RefusesIndicesOutsideEitherCount) {
    const std::vector<int> elements(6);
    const TGridView grid(elements, 3, 2);
    EXPECT_THROW(grid.at(3, 0), std::out_of_range);
    EXPECT_THROW(grid.at(0, 2), std::out_of_range);
}

TEST(GridViewTest, RefusesAVectorSmallerThanTheGrid) {
    const std::vector<int> elements(5);
    EXPECT_THROW(TGridView(elements, 3, 2), std::out_of_range);
    EXPECT_NO_THROW(TGridView(elements, 0, 100));
    // A product past the range of size_t is no grid either.
    EXPECT_THROW(TGridView(elements, std::size_t(1) << 40, std::size_t(1) << 40),
                 std::out_of_range);
}

} // namespace
