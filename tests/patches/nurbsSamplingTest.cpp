/*
 * Tests the NURBS sampling helpers one at a time, apart from evaluate. TSpanBasis builds tables of
 * span-local basis values and derivatives from a one-span knot window. bezierPiece turns a span's
 * de Boor points into Bézier points. contractSpanGrids combines a net with two sampled directions
 * and hands each sample to a visitor. The tests build small windows by hand, check derivatives
 * against central differences taken from a second table, and check that arrays or tables that do
 * not fit throw std::out_of_range before anything is computed.
 */
#include "nurbsSampling.h"
#include "nurbsCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

// The pieces of the NURBS sampling on their own: what their declarations promise beyond
// agreeing with evaluate, which the patch's sampling tests check.

namespace {

// Degree 3 over the window of span [2, 3] of the knots 0, 0.5, 2, 2, 3, 4.5, 5, 7.
const std::vector<double> window{0, 0.5, 2, 2, 3, 4.5, 5, 7};
// The window holds 2·(degree + 1) = 8 knots; a window of 7 throws, as
// ShortWindowAndParameterPastTheTableThrow checks.
constexpr unsigned degree = 3;

TEST(NurbsSpanBasisTest, ValuesSumToOneAndDerivativesFollowTheValues) {
    const double h = 1e-6;
    // The last parameter stays just below the span's end 3, so the step h still straddles it.
    const std::vector<double> x{2, 2.3, 2.9, 3 - 1e-7};
    std::vector<double> around;
    for (double t : x)
        around.insert(around.end(), {t - h, t + h});
    // nearby holds t − h and t + h for each t in turn, so its entries 2l and 2l + 1 bracket x[l].
    const TSpanBasis basis(x, window, degree), nearby(around, window, degree);
    ASSERT_EQ(basis.size(), x.size());
    // Each parameter has degree + 1 = 4 non-zero functions on the span.
    ASSERT_EQ(basis.width(), degree + 1);
    for (std::size_t l = 0; l < x.size(); ++l) {
        double sum = 0;
        for (std::size_t a = 0; a <= degree; ++a) {
            sum += basis.values(l)[a];
            // The span has length 1, so the span-local derivative is d/dx itself.
            const double difference =
                (nearby.values(2 * l + 1)[a] - nearby.values(2 * l)[a]) / (2 * h);
            // With h = 1e-6 the central difference is off by about h² times the third derivative
            // plus about 1e-16 / h from rounding, well inside 1e-7.
            EXPECT_NEAR(basis.derivatives(l)[a], difference, 1e-7) << x[l] << " " << a;
        }
        // The span's functions sum to 1 at every parameter, to within rounding.
        EXPECT_NEAR(sum, 1, 1e-15) << x[l];
    }
}

TEST(NurbsSpanBasisTest, DerivativesAreTakenPerSpanLocalParameter) {
    // The same knots stretched by 4: the span-local derivatives stay.
    std::vector<double> stretched;
    for (double k : window)
        stretched.push_back(4 * k);
    // 2.4 maps to 9.6, and the span [2, 3] becomes [8, 12] of length 4; d/dx shrinks by 4 and the
    // span length grows by 4, so their product stays the same.
    const TSpanBasis basis({2.4}, window, degree), wide({9.6}, stretched, degree);
    for (std::size_t a = 0; a <= degree; ++a)
        EXPECT_NEAR(wide.derivatives(0)[a], basis.derivatives(0)[a], 1e-13) << a;
}

TEST(NurbsSpanBasisTest, ClampedEndsGiveExactlyZeroAndOne) {
    // Degree 2 clamped at 0: at the start only the first function is non-zero, exactly.
    const TSpanBasis basis({0.0}, {0, 0, 0, 1, 2, 3}, 2);
    // EXPECT_EQ, not EXPECT_NEAR: the clamped end must give exactly 1 and 0.
    EXPECT_EQ(basis.values(0)[0], 1.0);
    EXPECT_EQ(basis.values(0)[1], 0.0);
    EXPECT_EQ(basis.values(0)[2], 0.0);
}

TEST(NurbsSpanBasisTest, ShortWindowAndParameterPastTheTableThrow) {
    // Degree 3 needs 8 knots in the window, and this one has 7.
    EXPECT_THROW(TSpanBasis({2.5}, {0, 1, 2, 3, 4, 5, 6}, degree), std::out_of_range);
    const TSpanBasis basis({2.5}, window, degree);
    // The table holds one parameter, so index 1 is past its end.
    EXPECT_THROW(basis.values(1), std::out_of_range);
}

TEST(NurbsBezierPieceTest, OfABezierWindowIsTheNetItself) {
    // Knots a⁴ b⁴: the span's de Boor points are its Bézier points already.
    const std::vector<TPoint4> d{{0, 0, 0, 1}, {1, 2, 0, 0}, {2, -1, 1, 0.5}, {3, 0, 0, 1}};
    const std::vector<TPoint4> piece = bezierPiece(d, {1, 1, 1, 1, 4, 4, 4, 4}, degree);
    ASSERT_EQ(piece.size(), d.size());
    for (std::size_t k = 0; k < d.size(); ++k) {
        // Exact equality, so weights 0 and 0.5 come through unchanged.
        EXPECT_EQ(piece[k].x, d[k].x) << k;
        EXPECT_EQ(piece[k].y, d[k].y) << k;
        EXPECT_EQ(piece[k].z, d[k].z) << k;
        EXPECT_EQ(piece[k].w, d[k].w) << k;
    }
}

TEST(NurbsBezierPieceTest, ShortArraysThrow) {
    const std::vector<TPoint4> d(degree + 1, TPoint4{1, 1, 1, 1});
    // One de Boor point short (3 of 4), then one knot short (7 of 8).
    EXPECT_THROW(bezierPiece({d.begin(), d.end() - 1}, window, degree), std::out_of_range);
    EXPECT_THROW(bezierPiece(d, {window.begin(), window.end() - 1}, degree), std::out_of_range);
}

TEST(NurbsContractionTest, RefusesNetsAndTablesThatDoNotFit) {
    const std::vector<unsigned> spans{3};
    const std::vector<TSpanBasis> bases{TSpanBasis({2.5}, window, degree)};
    const std::vector<TSpanBasis> lowerBases{TSpanBasis({2.5}, window, degree - 1)};
    // The net below is 4 × 4, which span 3 with degree 3 fills exactly.
    const TSampledDirection u{degree, spans, bases, 4, 1}, v{degree, spans, bases, 4, 4};
    std::vector<double> work;
    int visits = 0;
    const auto count = [&](std::size_t, std::size_t, std::size_t, std::size_t,
                           const THomogeneousSample&) { ++visits; };
    const std::vector<TPoint4> net(16, TPoint4{1, 2, 3, 1});
    contractSpanGrids(net, u, v, work, count);
    // One span pair with one parameter each gives exactly one visit.
    EXPECT_EQ(visits, 1);
    EXPECT_THROW(contractSpanGrids(std::vector<TPoint4>(15), u, v, work, count), std::out_of_range);
    const TSampledDirection wrongDegree{degree, spans, lowerBases, 4, 4};
    // The bases were built for degree 2 while the direction claims degree 3.
    EXPECT_THROW(contractSpanGrids(net, u, wrongDegree, work, count), std::out_of_range);
    const std::vector<unsigned> pastTheNet{4};
    const TSampledDirection outside{degree, pastTheNet, bases, 4, 4};
    EXPECT_THROW(contractSpanGrids(net, u, outside, work, count), std::out_of_range);
    // The count has not grown, so each refusal comes before any sample is handed to the visitor.
    EXPECT_EQ(visits, 1);
}

} // namespace
