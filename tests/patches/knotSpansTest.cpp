/*
 * Tests the knot-span helpers on one degree-2 knot vector with five control points and a doubled
 * knot 3. spanHolding maps a parameter to its span, clamped into spans 2 to 4. nonEmptySpans lists
 * only spans of positive length. knotWindow takes the knots around a span and throws past the end.
 * knotAfter returns a knot strictly above its argument, even where adding 1 would round back.
 */
#include "knotSpans.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Degree 2, five control points: spans 2, 3 and 4, of which 3 is empty.
const std::vector<double> repeated{0, 1, 2, 3, 3, 4, 5, 6};

struct TSpanCase {
    std::string name;
    double t;
    unsigned span;
};

class SpanHoldingTest : public testing::TestWithParam<TSpanCase> {};

TEST_P(SpanHoldingTest, IsTheLastSpanWhoseStartIsNotAbove) {
    // The arguments are the knots, degree 2, five control points and t. Values below the domain,
    // or even infinity, still map to span 2 or span 4.
    EXPECT_EQ(spanHolding(repeated, 2, 5, GetParam().t), GetParam().span);
}

INSTANTIATE_TEST_SUITE_P(
    Parameters, SpanHoldingTest,
    testing::Values(TSpanCase{"domainStart", 2, 2}, TSpanCase{"insideFirst", 2.5, 2},
                    TSpanCase{"repeatedKnotTakesTheSpanAfterItsLastCopy", 3, 4},
                    TSpanCase{"domainEndStaysInTheLastSpan", 5, 4},
                    TSpanCase{"pastTheEndStaysInTheLastSpan", 1e300, 4},
                    TSpanCase{"belowTheDomainGivesTheFirstSpan", -1, 2},
                    TSpanCase{"infinity", std::numeric_limits<double>::infinity(), 4}),
    [](const testing::TestParamInfo<TSpanCase>& info) { return info.param.name; });

TEST(KnotSpansTest, NonEmptySpansSkipEqualKnots) {
    EXPECT_EQ(nonEmptySpans(repeated, 2, 5), (std::vector<unsigned>{2, 4}));
    // No more control points than the degree: no span at all.
    EXPECT_TRUE(nonEmptySpans(repeated, 5, 5).empty());
}

TEST(KnotSpansTest, WindowHoldsTheKnotsAroundTheSpan) {
    // Span 4 with degree 2 takes knot indices 4 − 2 to 4 + 2 + 1, that is 2 to 7. Span 5 would
    // need index 8, past the eight knots.
    EXPECT_EQ(knotWindow(repeated, 4, 2), (std::vector<double>{2, 3, 3, 4, 5, 6}));
    EXPECT_THROW(knotWindow(repeated, 5, 2), std::out_of_range);
}

TEST(KnotSpansTest, KnotAfterAlwaysLiesAbove) {
    EXPECT_EQ(knotAfter(2.5), 3.0);
    const double big = 9007199254740992.0; // 2^53: adding 1 rounds back
    EXPECT_GT(knotAfter(big), big);
}

} // namespace
