/*
 * Tests TNurbsPatch through its public calls: knot-vector normalisation, the defaults of a new
 * patch, which edits drop the evaluated state, the sphere and cylinder presets, evaluation and
 * blossoms on one span, sampling into point and normal grids, and the assertions on the direction
 * argument. Most tests build a patch, edit it, and then either read knots and control points back
 * or call evaluateAll and inspect pointGrids and normalGrids. Single-span evaluation goes through
 * a Span from spanData, whose local net and knot windows are passed on to evaluate and blossom.
 * Edits that change knots, degree, counts, the net or the sample count are expected to clear
 * isEvaluated, and evaluateAll sets it again even when it makes no grid.
 */
#include "nurbsPatch.h"
#include "nurbsNets.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Used as knot values, to check that normalisation and sampling cope with values that are not
// finite.
const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

// Copies one direction's knot vector so that whole vectors can be compared with EXPECT_EQ.
std::vector<double> knots(const TNurbsPatch& patch, int dir) {
    std::vector<double> result;
    for (int i = 0; i < patch.knotCount(dir); ++i)
        result.push_back(patch.knot(dir, i));
    return result;
}

// The flat index is i + countU · j for column i and row j; the patch rejects a TIndex built with
// false.
TPoint4 point(const TNurbsPatch& patch, unsigned index) {
    return patch.controlPoint(TIndex(true, index));
}

// Copies the double's bytes into an integer so that weights are compared as exact bit patterns.
std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

// Knot vectors compared value by value, a NaN matching a NaN.
bool sameKnots(const std::vector<double>& a, const std::vector<double>& b) {
    // Vectors of different lengths never match.
    if (a.size() != b.size())
        return false;
    // Plain == would fail every NaN case, since NaN compares unequal to itself.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i]))))
            return false;
    return true;
}

// Joins the knots with spaces for failure messages; std::to_string shows six decimals.
std::string show(const std::vector<double>& k) {
    std::string s;
    for (double x : k)
        s += std::to_string(x) + " ";
    return s;
}

// The result is the homogeneous point, with the weights still multiplied in; du and dv receive the
// two partial derivatives.
TPoint4 evaluateAt(const TNurbsPatch& patch, const Span& span, double u, double v, TPoint4& du,
                   TPoint4& dv) {
    return patch.evaluate(u, v, span.net, span.uWindow, span.vWindow, du, dv);
}

// Divides out the weight to get the Cartesian position, which is the quantity the
// finite-difference check differentiates.
TPoint4 positionAt(const TNurbsPatch& patch, const Span& span, double u, double v) {
    TPoint4 du, dv;
    return divideByWeight(evaluateAt(patch, span, u, v, du, dv));
}

// Control points picked by their index, each with what it must be.
struct NetRow {
    unsigned index;
    TPoint4 expected;
};

// Only the listed indices are checked, so a table can name just the telling points of a large net.
void expectRows(const TNurbsPatch& patch, const std::vector<NetRow>& rows, double tolerance) {
    for (const NetRow& row : rows)
        expectPoint(point(patch, row.index), row.expected, tolerance);
}

// --- knot normalisation ---

struct NormaliseCase {
    // The vector before is normalised in place with the degree and a control-point count of 3, and
    // must then equal after.
    std::vector<double> before;
    unsigned degree;
    std::vector<double> after;
};

// Parameterised over NormaliseCase; the instantiations below supply the cases.
class NormaliseKnotsTest : public testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseKnotsTest, KeepsTheVectorValid) {
    const NormaliseCase& c = GetParam();
    // A copy, because normaliseKnotVector edits its argument in place.
    std::vector<double> k = c.before;
    // The last argument is the control-point count, and the result has count + degree + 1 knots: 8
    // knots at degree 2 are cut to 6, and 6 knots at degree 3 grow to 7.
    TNurbsPatch::normaliseKnotVector(k, c.degree, 3);
    EXPECT_TRUE(sameKnots(k, c.after)) << show(k) << "instead of " << show(c.after);
}

// As these cases expect, a knot that falls below its predecessor, or that would make a run longer
// than degree + 1, becomes the predecessor's whole part plus one. For example, 0 after 1 gives 2,
// 2.2 after 2.5 gives 3, and a fourth −2.5 gives −1. Missing knots are added the same way,
// starting from 0 when the vector is empty.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, NormaliseKnotsTest,
    testing::Values(NormaliseCase{{}, 2, {0, 1, 2, 3, 4, 5}},
                    NormaliseCase{{0, 0, 0, 0, 5}, 2, {0, 0, 0, 1, 5, 6}},
                    NormaliseCase{{0, 1, 0, 3, 4, 5}, 2, {0, 1, 2, 3, 4, 5}},
                    NormaliseCase{{0, 1, 2, 2.5, 2.2, 5}, 2, {0, 1, 2, 2.5, 3, 5}},
                    NormaliseCase{{1.5, 1.5, 1.5, 1.5, 1.5, 1.5}, 2, {1.5, 1.5, 1.5, 2, 3, 4}},
                    NormaliseCase{{-2.5, -2.5, -2.5, -2.5, 0, 1}, 2, {-2.5, -2.5, -2.5, -1, 0, 1}},
                    NormaliseCase{{5, 4, 3, 2, 1, 0}, 2, {5, 6, 7, 8, 9, 10}},
                    NormaliseCase{{0, 1, 2, 3, 4, 5, 6, 7}, 2, {0, 1, 2, 3, 4, 5}},
                    NormaliseCase{{0, 1, 2, 3, 4, 5}, 3, {0, 1, 2, 3, 4, 5, 6}},
                    NormaliseCase{{0, 1, 2, 3, 4, 5}, 1, {0, 1, 2, 3, 4}}));

// Replacements are whole numbers in double precision, also beyond the 32-bit range, and
// values that are not finite follow the same comparisons.
INSTANTIATE_TEST_SUITE_P(
    LargeAndNonFinite, NormaliseKnotsTest,
    testing::Values(NormaliseCase{{0, 1, 3e9, 3, 4, 5}, 2, {0, 1, 3e9, 3e9 + 1, 3e9 + 2, 3e9 + 3}},
                    NormaliseCase{{0, 1, -5e9 - 0.5, 3, 4, 5}, 2, {0, 1, 2, 3, 4, 5}},
                    NormaliseCase{{-5e9 - 0.5, 1, 0, 3, 4, 5}, 2, {-5e9 - 0.5, 1, 2, 3, 4, 5}},
                    NormaliseCase{{-5e9 - 0.5, -6e9},
                                  2,
                                  {-5e9 - 0.5, -5e9 + 1, -5e9 + 2, -5e9 + 3, -5e9 + 4, -5e9 + 5}},
                    NormaliseCase{{0, 1, inf, 3, 4, 5}, 2, {0, 1, inf, inf, inf, inf}},
                    NormaliseCase{{0, 1, nan, 3, 4, 5}, 2, {0, 1, nan, 3, 4, 5}},
                    NormaliseCase{{0, 1, 2, nan, 1, 0}, 2, {0, 1, 2, nan, 1, 2}},
                    NormaliseCase{{-inf, 1, 2, 3, 4, 5}, 2, {-inf, 1, 2, 3, 4, 5}},
                    NormaliseCase{{nan}, 2, {nan, nan, nan, nan, nan, nan}}));

// Non-decreasing with no value more than degree + 1 times in a row.
::testing::AssertionResult validKnots(const std::vector<double>& k, unsigned degree) {
    // Length of the current streak of equal knots; the first knot starts a streak of one.
    std::size_t run = 1;
    for (std::size_t i = 1; i < k.size(); ++i) {
        // A knot below its predecessor.
        if (k[i] < k[i - 1])
            return ::testing::AssertionFailure() << "knot " << i << " falls: " << show(k);
        // NaN equals nothing, so a NaN ends any streak.
        run = k[i] == k[i - 1] ? run + 1 : 1;
        // Up to degree + 1 equal knots in a row are allowed, and one more is not.
        if (run > degree + 1)
            return ::testing::AssertionFailure()
                   << "run of " << run << " at " << i << ": " << show(k);
    }
    return ::testing::AssertionSuccess();
}

// From 2^53 on, previous + 1 rounds back to previous: the replacements must still rise.
TEST(NormaliseKnotsTest, ReplacementsRiseAboveTwoToTheFiftyThree) {
    for (double value : {1e17, 1e300, -1e17, -1e300})
        for (int degree : {1, 2}) {
            TNurbsPatch patch;
            patch.setDegree(0, degree);
            // Setting knot 0 to 1e17 leaves knots 1 to 5 below it, so all five are replaced; with
            // −1e17 the vector is already valid.
            patch.setKnot(0, 0, value);
            // The set knot itself is kept exactly.
            EXPECT_EQ(patch.knot(0, 0), value);
            EXPECT_TRUE(validKnots(knots(patch, 0), unsigned(degree))) << value << " " << degree;

            // A whole vector of the value: all knots past the first degree + 1 are replaced.
            std::vector<double> k(8, value);
            TNurbsPatch::normaliseKnotVector(k, unsigned(degree), 3);
            EXPECT_TRUE(validKnots(k, unsigned(degree))) << value << " " << degree;
            // The last knot must lie above the value, which shows that the replacements rose
            // rather than repeated.
            EXPECT_GT(k.back(), value);
        }
}

// --- the new patch and its edits ---

TEST(NurbsPatchTest, NewPatch) {
    // A new patch has degree 2 in both directions on a 3 × 3 net.
    const TNurbsPatch patch;
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 2);
    EXPECT_EQ(patch.controlPointCount(0), 3u);
    EXPECT_EQ(patch.controlPointCount(1), 3u);
    const std::vector<double> zeroToFive{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(knots(patch, 0), zeroToFive);
    EXPECT_EQ(knots(patch, 1), zeroToFive);
    // The domain runs from knot[degree] to knot[count], here knots[2] = 2 to knots[3] = 3, so
    // there is a single span.
    EXPECT_EQ(patch.domainStart(0), 2.0);
    EXPECT_EQ(patch.domainEnd(0), 3.0);
    EXPECT_EQ(patch.domainStart(1), 2.0);
    EXPECT_EQ(patch.domainEnd(1), 3.0);
    EXPECT_TRUE(patch.isSmooth());
    EXPECT_FALSE(patch.isEvaluated());
    EXPECT_EQ(patch.samples(), 20);
    // The net is flat over the unit square, with point i + 3j at (i / 2, j / 2, 0) and weight 1.
    for (unsigned j = 0; j < 3; ++j)
        for (unsigned i = 0; i < 3; ++i)
            expectPoint(point(patch, i + 3 * j), {i / 2.0, j / 2.0, 0, 1}, 0);
    // Index 9 is one past the last of the 3 × 3 points.
    EXPECT_THROW(point(patch, 9), std::out_of_range);
}

// Changing a degree resizes only that direction's knot vector to count + degree + 1, keeps the net
// and counts, and drops the evaluated state.
TEST(NurbsPatchTest, SetDegreeRenormalisesTheKnotsAndKeepsTheNet) {
    struct Case {
        int dir, degree;
        std::vector<double> knotsU, knotsV;
        double uStart, uEnd;
    };
    // Degree 3 on 3 points gives the empty domain [knots[3], knots[3]] = [3, 3], and degree 1
    // gives [knots[1], knots[3]] = [1, 3].
    const Case cases[] = {
        {0, 1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, 1, 3},
        {0, 3, {0, 1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, 3, 3},
        {1, 4, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7}, 2, 3},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        // Index 4 is the centre of the 3 × 3 net, and its edited value must survive the degree
        // change.
        patch.setControlPoint(TIndex(true, 4), {1, 2, 3, 1});
        // Evaluated first, so that the test can see setDegree clear the state.
        patch.evaluateAll();
        patch.setDegree(c.dir, c.degree);
        EXPECT_EQ(patch.degree(c.dir), c.degree);
        EXPECT_EQ(knots(patch, 0), c.knotsU) << c.dir << " " << c.degree;
        EXPECT_EQ(knots(patch, 1), c.knotsV) << c.dir << " " << c.degree;
        EXPECT_EQ(patch.domainStart(0), c.uStart);
        EXPECT_EQ(patch.domainEnd(0), c.uEnd);
        EXPECT_FALSE(patch.isEvaluated());
        expectPoint(point(patch, 4), {1, 2, 3, 1}, 0);
        EXPECT_EQ(patch.controlPointCount(0), 3u);
    }
}

// Degrees 0 and −1 leave the degree, the knots and the evaluated state as they were.
TEST(NurbsPatchTest, DegreesBelowOneAreIgnored) {
    for (int degree : {0, -1}) {
        TNurbsPatch patch;
        patch.evaluateAll();
        patch.setDegree(1, degree);
        patch.setDegree(7, degree); // ignored before the direction is looked at
        EXPECT_EQ(patch.degree(1), 2);
        EXPECT_EQ(patch.knotCount(1), 6);
        EXPECT_TRUE(patch.isEvaluated());
    }
}

TEST(NurbsPatchTest, SetKnotStoresAndNormalises) {
    struct Case {
        int i;
        double value;
        std::vector<double> after;
    };
    // Setting 0 at knot 2 falls below 1 and becomes 2 again. Setting 1 there makes a run of two,
    // which is allowed at degree 2. Setting 4 at knot 0 pushes every later knot up, giving 5, 6,
    // 7, 8, 9.
    const Case cases[] = {
        {2, 0.0, {0, 1, 2, 3, 4, 5}},
        {2, 1.0, {0, 1, 1, 3, 4, 5}},
        {4, 3.5, {0, 1, 2, 3, 3.5, 5}},
        {0, 4.0, {4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        patch.evaluateAll();
        patch.setKnot(0, c.i, c.value);
        EXPECT_EQ(knots(patch, 0), c.after) << c.i << " " << c.value;
        // Only direction 0 is touched.
        EXPECT_EQ(knots(patch, 1), (std::vector<double>{0, 1, 2, 3, 4, 5}));
        EXPECT_FALSE(patch.isEvaluated());
    }
}

// Valid knot indices are 0 to 5, so 6 and −1 throw for both directions and for reading.
TEST(NurbsPatchTest, KnotIndicesPastTheEndThrowAndChangeNothing) {
    TNurbsPatch patch;
    patch.evaluateAll();
    for (int i : {6, -1}) {
        EXPECT_THROW(patch.setKnot(0, i, 1.0), std::out_of_range);
        EXPECT_THROW(patch.setKnot(1, i, 1.0), std::out_of_range);
        EXPECT_THROW(patch.knot(0, i), std::out_of_range);
    }
    // The failed calls leave the knots and the evaluated state unchanged.
    EXPECT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(NurbsPatchTest, SetControlPointCountLaysANewFlatNet) {
    TNurbsPatch patch;
    patch.setControlPoint(TIndex(true, 0), {5, 5, 5, 1});
    patch.evaluateAll();
    // A new count lays a fresh flat net, so the point set to (5, 5, 5) is gone and the columns now
    // sit at x = i / 3.
    patch.setControlPointCount(0, 4);
    EXPECT_EQ(patch.controlPointCount(0), 4u);
    // Direction u gains one knot, 6, to reach count + degree + 1 = 7; v is unchanged.
    EXPECT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(knots(patch, 1), (std::vector<double>{0, 1, 2, 3, 4, 5}));
    EXPECT_FALSE(patch.isEvaluated());
    for (unsigned j = 0; j < 3; ++j)
        for (unsigned i = 0; i < 4; ++i)
            expectPoint(point(patch, i + 4 * j), {i / 3.0, j / 2.0, 0, 1});
    // Index 12 = 4 · 3 is one past the end.
    EXPECT_THROW(point(patch, 12), std::out_of_range);
}

TEST(NurbsPatchTest, CountsBelowTwoAreSafe) {
    TNurbsPatch patch;
    patch.setControlPointCount(0, 1);
    // With one column, point j is row j, so index 2 is the top row at y = 1 with x at 0.
    expectPoint(point(patch, 0), {0, 0, 0, 1}, 0);
    expectPoint(point(patch, 2), {0, 1, 0, 1}, 0);
    // The knot count is 1 + 2 + 1 = 4.
    EXPECT_EQ(patch.knotCount(0), 4);
    patch.evaluateAll();
    // Degree 2 is not below count 1, so no span yields a grid.
    EXPECT_TRUE(patch.pointGrids().empty());

    // With no rows there is no point at all, and v keeps 0 + 2 + 1 = 3 knots.
    patch.setControlPointCount(1, 0);
    EXPECT_THROW(point(patch, 0), std::out_of_range);
    EXPECT_EQ(patch.knotCount(1), 3);
    // domainEnd reads knots[count] = knots[0], which is still in range.
    EXPECT_NO_THROW(patch.domainEnd(1));
    EXPECT_FALSE(patch.findControlPoint({0, 0, 1, 1}, {0, 0, -1, 0}, 100).isValid());
    patch.evaluateAll();
    EXPECT_TRUE(patch.pointGrids().empty());
    // evaluateAll marks the patch evaluated even when it makes no grid.
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(NurbsPatchTest, ClearBringsBackTheFlatNetAndKeepsTheKnots) {
    TNurbsPatch patch;
    // Setting knot 2 to 1 gives {0, 1, 1, 3, 4, 5}, which clear must keep.
    patch.setKnot(0, 2, 1.0);
    patch.setDegree(1, 1);
    patch.setControlPoint(TIndex(true, 8), {3, 3, 3, 3});
    patch.evaluateAll();
    // clear relays the flat net for the current counts but keeps the knots and degrees, so point 8
    // returns to (1, 1, 0).
    patch.clear();
    expectPoint(point(patch, 8), {1, 1, 0, 1}, 0);
    EXPECT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 1, 3, 4, 5}));
    EXPECT_EQ(patch.degree(1), 1);
    EXPECT_FALSE(patch.isEvaluated());
}

// An index made with false throws with the message "Ivalid index" as spelt, and an out-of-range
// flat index throws std::out_of_range. Neither failure clears the evaluated state.
TEST(NurbsPatchTest, ControlPointAccessChecksTheIndex) {
    TNurbsPatch patch;
    patch.evaluateAll();
    expectThrownMessage([&] { patch.controlPoint(TIndex(false, 0)); }, "Ivalid index");
    expectThrownMessage(
        [&] {
            patch.setControlPoint(TIndex(false, 1), {9, 9, 9, 1});
        },
        "Ivalid index");
    EXPECT_THROW(patch.setControlPoint(TIndex(true, 9), {9, 9, 9, 1}), std::out_of_range);
    EXPECT_TRUE(patch.isEvaluated());
    expectPoint(point(patch, 1), {0.5, 0, 0, 1}, 0);

    // Stored as given, homogeneous.
    patch.setControlPoint(TIndex(true, 1), {2, 4, 6, 2});
    // The weight 2 is stored as it is, without dividing the coordinates.
    expectPoint(point(patch, 1), {2, 4, 6, 2}, 0);
    EXPECT_FALSE(patch.isEvaluated());
}

TEST(NurbsPatchTest, FindControlPointReportsTheNetIndex) {
    TNurbsPatch patch;
    patch.setControlPointCount(0, 4);
    // Column 1, row 2 of the 4 × 3 net, looked at from above.
    const TIndex found = patch.findControlPoint({1.0 / 3, 1, 5, 1}, {0, 0, -1, 0}, 0.05);
    EXPECT_EQ(found, TIndex(true, 1 + 2 * 4));
    // The point (0.15, 0.25) lies between net points, with the nearest one, (0, 0), about 0.29
    // away, and nothing is found.
    EXPECT_FALSE(patch.findControlPoint({0.15, 0.25, 5, 1}, {0, 0, -1, 0}, 0.05).isValid());
}

// Shading does not drop the evaluated state. Setting the same sample count (20, the default) keeps
// it, and a different count drops it.
TEST(NurbsPatchTest, ShadingAndSampleCount) {
    TNurbsPatch patch;
    patch.evaluateAll();
    patch.setSmooth(false);
    EXPECT_FALSE(patch.isSmooth());
    EXPECT_TRUE(patch.isEvaluated());
    patch.setSamples(20);
    EXPECT_TRUE(patch.isEvaluated());
    patch.setSamples(7);
    EXPECT_FALSE(patch.isEvaluated());
}

// --- the presets ---

TEST(NurbsSphereTest, CornerWeightConstants) {
    const TNurbsPatch patch = sphere();
    // Centre 0 so that the stored coordinates are the weights times the radius.
    TNurbsPatch bare;
    bare.loadSpherePreset(1.0, {0, 0, 0, 1});
    // Point 1 is an edge point of the net and point 6 a corner.
    const double s = point(bare, 1).w;
    const double h = point(bare, 6).w;
    // Compared as bit patterns, so both weights are fixed to the last bit.
    EXPECT_EQ(bits(s), 0x3FE6A09E667F3BCCu);
    EXPECT_EQ(bits(h), 0x3FDFFFFFFFFFFFFEu);
    // The corner weight must equal the edge weight squared, as rounded in double.
    EXPECT_EQ(bits(s * s), bits(h));
    // The preset loaded by sphere() has the same corner weight, so the centre leaves the weights
    // alone.
    EXPECT_EQ(point(patch, 6).w, h);
}

TEST(NurbsSphereTest, StructureAndTellingRows) {
    const double r = 0.5;
    TNurbsPatch patch;
    patch.setSmooth(false);
    // The smoothness and sample count set before the preset must survive it.
    patch.setSamples(7);
    patch.loadSpherePreset(r, {0, 0, 0, 1});
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 2);
    // The 5 points along u run from pole to pole and the 9 along v go once around, with flat index
    // i + 5j.
    EXPECT_EQ(patch.controlPointCount(0), 5u);
    EXPECT_EQ(patch.controlPointCount(1), 9u);
    EXPECT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 1, 3, 3, 4, 4, 5}));
    EXPECT_EQ(knots(patch, 1), (std::vector<double>{0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6}));
    // The u domain is knots[2] = 1 to knots[5] = 4, and the v domain is knots[2] = 1 to knots[9] =
    // 5.
    EXPECT_EQ(patch.domainStart(0), 1.0);
    EXPECT_EQ(patch.domainEnd(0), 4.0);
    EXPECT_EQ(patch.domainStart(1), 1.0);
    EXPECT_EQ(patch.domainEnd(1), 5.0);
    EXPECT_FALSE(patch.isEvaluated());
    EXPECT_FALSE(patch.isSmooth());
    EXPECT_EQ(patch.samples(), 7);

    const double s = 0.7071067811865475, h = 0.4999999999999999;
    // Stored points are homogeneous: point 1 is (r, 0, r) with weight s, stored as (r·s, 0, r·s,
    // s), and corner 6 is (r, r, r) with weight h. Index 22 is column 2 of row 4, halfway around
    // at (−r, 0, 0).
    expectRows(patch,
               {
                   {0, {0, 0, r, 1}},
                   {1, {r * s, 0, r * s, s}},
                   {2, {r, 0, 0, 1}},
                   {3, {r * s, 0, -r * s, s}},
                   {4, {0, 0, -r, 1}},
                   {5, {0, 0, r * s, s}},
                   {6, {r * h, r * h, r * h, h}},
                   {7, {r * s, r * s, 0, s}},
                   {8, {r * h, r * h, -r * h, h}},
                   {9, {0, 0, -r * s, s}},
                   {16, {-r * h, r * h, r * h, h}},
                   {22, {-r, 0, 0, 1}},
                   {28, {-r * h, -r * h, -r * h, h}},
               },
               0);
    // Row 8 repeats row 0, which closes the surface around the axis.
    for (unsigned i = 0; i < 5; ++i)
        expectPoint(point(patch, 40 + i), point(patch, i), 0);
}

TEST(NurbsSphereTest, CentreMovesPositionsAndKeepsWeights) {
    const double s = 0.7071067811865475;
    const TNurbsPatch patch = sphere();
    // As these values show, sphere() centres at (0.5, 0.5, 0). Each stored point is the weight
    // times (centre + offset), so point 1 at (1, 0.5, 0.5) stores x = s·(0.5 + 0.5).
    expectPoint(point(patch, 0), {0.5, 0.5, 0.5, 1}, 0);
    expectPoint(point(patch, 1), {0.5 * s + 0.5 * s, 0.5 * s, 0.5 * s, s}, 0);
    expectPoint(divideByWeight(point(patch, 1)), {1, 0.5, 0.5, 1});
    expectPoint(divideByWeight(point(patch, 6)), {1, 1, 0.5, 1});

    struct Case {
        TPoint4 centre, position;
    };
    // The centre is read homogeneously: (1, 1, 0, 2) stands for (0.5, 0.5, 0), while a weight of 0
    // leaves (1, 2, 3) as given.
    const Case cases[] = {{{1, 1, 0, 2}, {0.5, 0.5, 0.5, 1}}, {{1, 2, 3, 0}, {1, 2, 3.5, 1}}};
    for (const Case& c : cases) {
        TNurbsPatch moved;
        moved.loadSpherePreset(0.5, c.centre);
        expectPoint(point(moved, 0), c.position);
        // Point 22 lies at −r in x and 0 in z relative to the centre, so it sits (−0.5, 0, −0.5)
        // from the pole.
        expectPoint(divideByWeight(point(moved, 22)), c.position + TPoint4{-0.5, 0, -0.5, 0});
    }
}

TEST(NurbsSphereTest, EightGridsInSpanOrderOnTheSphere) {
    TNurbsPatch patch = sphere();
    patch.setSamples(5);
    patch.evaluateAll();
    ASSERT_TRUE(patch.isEvaluated());
    // Two non-empty u-spans times four v-spans give 8 grids, each of 5 × 5 samples.
    ASSERT_EQ(patch.pointGrids().size(), 8u);
    ASSERT_EQ(patch.normalGrids().size(), 8u);
    for (std::size_t g = 0; g < 8; ++g) {
        ASSERT_EQ(patch.pointGrids()[g].size(), 25u);
        for (std::size_t k = 0; k < 25; ++k) {
            const TPoint4& p = patch.pointGrids()[g][k];
            EXPECT_NEAR(distance(p, sphereCentre), 0.5, 1e-12) << g << " " << k;
            // Sampled points are Cartesian with weight 1, and normals are directions with weight
            // 0.
            EXPECT_EQ(p.w, 1.0);
            EXPECT_EQ(patch.normalGrids()[g][k].w, 0.0);
        }
    }
    expectPoint(patch.pointGrids()[0][0], {0.5, 0.5, 0.5, 1});

    // u-spans [1, 3] then [3, 4] outside, v-spans [1, 2] … [4, 5] inside: the first
    // sample of each grid sits at its span pair's start, and the last u-sample of the
    // first row of the upper grids reaches (nearly) the equator.
    const TPoint4 equator[4] = {{1, 0.5, 0, 1}, {0.5, 1, 0, 1}, {0, 0.5, 0, 1}, {0.5, 0, 0, 1}};
    // Grids t and 4 + t share v-span t. Sample l + 5m is u-sample l of row m.
    for (std::size_t t = 0; t < 4; ++t) {
        expectPoint(patch.pointGrids()[t][0], {0.5, 0.5, 0.5, 1});
        // The tolerance is needed because the last sample lies just inside its span.
        expectPoint(patch.pointGrids()[t][4], equator[t], 1e-6);
        expectPoint(patch.pointGrids()[4 + t][0], equator[t]);
        expectPoint(patch.pointGrids()[4 + t][4], {0.5, 0.5, -0.5, 1}, 1e-6);
    }
    // The normals point outwards.
    const TPoint4 p = patch.pointGrids()[1][12];
    const TPoint4 n = patch.normalGrids()[1][12];
    // A positive dot product with the offset from the centre (0.5, 0.5, 0) means the normal points
    // outwards.
    EXPECT_GT(n.x * (p.x - 0.5) + n.y * (p.y - 0.5) + n.z * p.z, 0.0);
}

TEST(NurbsSphereTest, DerivativesAreTakenPerSpanLocalParameter) {
    const TNurbsPatch patch = sphere();
    // spanData(s, t) picks the spans [knots[s], knots[s + 1]] and [knots[t], knots[t + 1]].
    const Span span = spanData(patch, 2, 4); // u-span [1, 3], v-span [2, 3]
    const double u = 1.7, v = 2.4, e = 1e-6;
    TPoint4 du, dv;
    evaluateAt(patch, span, u, v, du, dv);
    const TPoint4 dSdu =
        centralDifference([&](double step) { return positionAt(patch, span, u + step, v); }, e);
    const TPoint4 dSdv =
        centralDifference([&](double step) { return positionAt(patch, span, u, v + step); }, e);
    // Derivatives are taken per unit of local parameter, which runs from 0 to 1 across a span. So
    // du is the span length 2 times dS/du, and the v-span has length 1.
    expectPoint(du, 2.0 * dSdu, 1e-8);
    expectPoint(dv, dSdv, 1e-8);
}

TEST(NurbsCylinderTest, NetAndKnots) {
    TNurbsPatch patch;
    patch.makeCylinder(0.2, {1, 0, 0, 1});
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 1);
    EXPECT_EQ(patch.controlPointCount(0), 5u);
    EXPECT_EQ(patch.controlPointCount(1), 2u);
    expectRows(patch,
               {{0, {1.1, 0, 0, 1}},
                {1, {0, 0.1, 0, 0}},
                {2, {0.9, 0, 0, 1}},
                {3, {0, -0.1, 0, 0}},
                {4, {1.1, 0, 0, 1}},
                {5, {1.1, 0, 1, 1}},
                {6, {0, 0.1, 0, 0}},
                {7, {0.9, 0, 1, 1}},
                {8, {0, -0.1, 0, 0}},
                {9, {1.1, 0, 1, 1}}},
               1e-12);
    EXPECT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 1, 2, 2, 3, 3, 4}));
    EXPECT_EQ(knots(patch, 1), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(patch.domainStart(0), 1.0);
    EXPECT_EQ(patch.domainEnd(0), 3.0);
    EXPECT_EQ(patch.domainStart(1), 1.0);
    EXPECT_EQ(patch.domainEnd(1), 2.0);
    EXPECT_FALSE(patch.isEvaluated());
}

TEST(NurbsCylinderTest, SamplesLieAtTheRadiusFromTheAxis) {
    TNurbsPatch patch;
    patch.setSamples(6);
    patch.makeCylinder(0.4, {1, 2, 3, 2}); // base at (0.5, 1, 1.5)
    patch.evaluateAll();
    ASSERT_EQ(patch.pointGrids().size(), 2u);
    for (const std::vector<TPoint4>& grid : patch.pointGrids())
        for (const TPoint4& p : grid) {
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << p;
            EXPECT_NEAR(std::hypot(p.x - 0.5, p.y - 1), 0.2, 1e-12) << p;
            EXPECT_GE(p.z, 1.5);
            EXPECT_LT(p.z, 2.5);
        }
    // The first half circle runs through +y, the second through −y.
    EXPECT_GT(patch.pointGrids()[0][3].y, 1.0);
    EXPECT_LT(patch.pointGrids()[1][3].y, 1.0);
}

// The half circles start and end next to points at infinity: the normals there must be
// radial as well, or smooth shading shows the seams.
TEST(NurbsCylinderTest, NormalsAreRadialEverywhere) {
    TNurbsPatch patch;
    patch.setSamples(6);
    patch.makeCylinder(0.4, {0.5, 1, 0, 1});
    patch.evaluateAll();
    for (std::size_t g = 0; g < patch.pointGrids().size(); ++g)
        for (std::size_t i = 0; i < patch.pointGrids()[g].size(); ++i) {
            const TPoint4& p = patch.pointGrids()[g][i];
            const TPoint4& n = patch.normalGrids()[g][i];
            const TPoint4 radial{p.x - 0.5, p.y - 1, 0, 0};
            const TPoint4 off = cross(n, radial);
            const double size = std::hypot(n.x, n.y, n.z) * std::hypot(radial.x, radial.y);
            EXPECT_NEAR(std::hypot(off.x, off.y, off.z) / size, 0, 1e-9) << p << " " << n;
            EXPECT_NEAR(n.z, 0, 1e-12) << p << " " << n;
        }
}

// --- evaluation ---

TEST(NurbsEvaluateTest, NewPatchAtTheMiddle) {
    const TNurbsPatch patch;
    // Spans 2 and 2 form the single span [2, 3] × [2, 3], and 2.5 is its middle.
    const Span span = spanData(patch, 2, 2);
    TPoint4 du, dv;
    const TPoint4 s = evaluateAt(patch, span, 2.5, 2.5, du, dv);
    expectPoint(s, {0.5, 0.5, 0, 1});
    // The flat surface covers x from 0.25 to 0.75 over one span, so it moves 0.5 per unit of local
    // parameter.
    expectPoint(du, {0.5, 0, 0, 0});
    expectPoint(dv, {0, 0.5, 0, 0});
}

TEST(NurbsEvaluateTest, BilinearForDegreesOne) {
    TNurbsPatch patch;
    // Degree 1 with 2 points gives knots {0, 1, 2, 3} and the single span [1, 2].
    patch.setDegree(0, 1);
    patch.setDegree(1, 1);
    patch.setControlPointCount(0, 2);
    patch.setControlPointCount(1, 2);
    const TPoint4 net[4] = {{0, 0, 0, 1}, {2, 0, 0, 2}, {0, 1, 1, 1}, {3, 3, 3, 3}};
    for (unsigned i = 0; i < 4; ++i)
        patch.setControlPoint(TIndex(true, i), net[i]);
    const Span span = spanData(patch, 1, 1);
    const double a = 0.3, b = 0.8; // span-local, on spans [1, 2]
    TPoint4 du, dv;
    const TPoint4 s = evaluateAt(patch, span, 1 + a, 1 + b, du, dv);
    // The expected point blends the control points with their weights included, because evaluate
    // returns the homogeneous point.
    const TPoint4 expected = (1 - b) * lerp(net[0], net[1], a) + b * lerp(net[2], net[3], a);
    expectPoint(s, expected);
}

TEST(NurbsEvaluateTest, WeightZeroPointsGiveFiniteDerivatives) {
    TNurbsPatch patch;
    // With this argument the samples lie at distance 1 from the axis over height 1, and the net
    // includes weight-0 points. Span 2 in u is the first half circle [1, 2], v-span 1 is [1, 2],
    // and 1.5 is the middle of both.
    patch.makeCylinder(2.0, {0, 0, 0, 1});
    const Span span = spanData(patch, 2, 1);
    TPoint4 du, dv;
    const TPoint4 s = divideByWeight(evaluateAt(patch, span, 1.5, 1.5, du, dv));
    expectPoint(s, {0, 1, 0.5, 1});
    // The middle of the half circle through +y, where it runs along −x.
    expectPoint(du, {-4, 0, 0, 0});
    expectPoint(dv, {0, 0, 1, 0});
}

TEST(NurbsBlossomTest, DiagonalBlossomIsThePoint) {
    TNurbsPatch cubic;
    cubic.setDegree(0, 3);
    cubic.setDegree(1, 1);
    cubic.setControlPointCount(0, 6);
    // Setting knot 5 to 4.5 gives u knots {0, 1, 2, 3, 4, 4.5, 6, 7, 8, 9}, so spans 3, 4 and 5
    // are [3, 4], [4, 4.5] and [4.5, 6], of unequal lengths.
    cubic.setKnot(0, 5, 4.5);
    for (unsigned i = 0; i < 12; ++i)
        cubic.setControlPoint(TIndex(true, i), {0.1 * i, std::sin(i), 0.3 * (i % 5), 1 + 0.1 * i});

    struct Case {
        const TNurbsPatch* patch;
        int s, t;
        double u, v;
    };
    const TNurbsPatch sp = sphere();
    // Each (s, t) names the spans that contain (u, v); v = 1.0 sits at the start of its span.
    const Case cases[] = {{&sp, 2, 2, 1.3, 1.6},    {&sp, 4, 6, 3.9, 3.1},
                          {&sp, 2, 8, 2.0, 4.5},    {&cubic, 3, 1, 3.2, 1.25},
                          {&cubic, 4, 1, 4.4, 1.9}, {&cubic, 5, 1, 4.8, 1.0}};
    for (const Case& c : cases) {
        const Span span = spanData(*c.patch, c.s, c.t);
        TPoint4 du, dv;
        const TPoint4 expected = evaluateAt(*c.patch, span, c.u, c.v, du, dv);
        // The blossom takes one argument per degree in each direction, all set to the parameter,
        // and must give the point itself.
        const std::vector<double> uArguments(std::size_t(c.patch->degree(0)), c.u);
        const std::vector<double> vArguments(std::size_t(c.patch->degree(1)), c.v);
        expectPoint(c.patch->blossom(uArguments, vArguments, span.net, span.uWindow, span.vWindow),
                    expected, 1e-12);
    }
}

TEST(NurbsBlossomTest, SpanEndArgumentsGiveTheBezierControlPoints) {
    // On the sphere's first span pair the piece is the rational Bézier patch of the
    // local net itself, so the blossom at the span ends returns the control points.
    const TNurbsPatch patch = sphere();
    const Span span = spanData(patch, 2, 2);
    // Entry a + 3b of the local 3 × 3 net is reached with a copies of the u-span end 3 and b
    // copies of the v-span end 2, the rest at the span starts of 1.
    for (int b = 0; b <= 2; ++b)
        for (int a = 0; a <= 2; ++a) {
            std::vector<double> uArguments{1, 1}, vArguments{1, 1};
            for (int k = 0; k < a; ++k)
                uArguments[std::size_t(k)] = 3;
            for (int k = 0; k < b; ++k)
                vArguments[std::size_t(k)] = 2;
            expectPoint(patch.blossom(uArguments, vArguments, span.net, span.uWindow, span.vWindow),
                        span.net[std::size_t(a + 3 * b)]);
        }
}

TEST(NurbsEvaluateTest, ShortArraysThrow) {
    const TNurbsPatch patch;
    Span span = spanData(patch, 2, 2);
    TPoint4 du, dv;
    // At degree 2 × 2 the local net needs 9 points, so 8 throw. A v window of 3 values also
    // throws, and so does a blossom with one u argument for degree 2.
    Span shortNet = span;
    shortNet.net.pop_back();
    EXPECT_THROW(evaluateAt(patch, shortNet, 2.5, 2.5, du, dv), std::out_of_range);
    Span shortWindow = span;
    shortWindow.vWindow.resize(3);
    EXPECT_THROW(evaluateAt(patch, shortWindow, 2.5, 2.5, du, dv), std::out_of_range);
    EXPECT_THROW(patch.blossom({2.5}, {2.5, 2.5}, span.net, span.uWindow, span.vWindow),
                 std::out_of_range);
}

// --- sampling ---

TEST(NurbsEvaluateAllTest, NewPatchHasOneGrid) {
    TNurbsPatch patch;
    patch.setSamples(4);
    patch.evaluateAll();
    ASSERT_TRUE(patch.isEvaluated());
    ASSERT_EQ(patch.pointGrids().size(), 1u);
    const std::vector<TPoint4>& grid = patch.pointGrids()[0];
    ASSERT_EQ(grid.size(), 16u);
    // The last sample stops short of the span end: 5e-8 in x, at 0.5 per unit, is 1e-7 of local
    // parameter.
    const double last = 0.75 - 5e-8;
    // Samples step by 1/3 of local parameter, which is 1/6 in x.
    const double xs[4] = {0.25, 0.25 + 0.5 / 3, 0.25 + 1.0 / 3, last};
    for (int m = 0; m < 4; ++m)
        for (int l = 0; l < 4; ++l) {
            expectPoint(grid[std::size_t(l + 4 * m)], {xs[l], xs[m], 0, 1}, 1e-14);
            // Normals are not normalised: du × dv = (0.5, 0, 0) × (0, 0.5, 0) = (0, 0, 0.25).
            expectPoint(patch.normalGrids()[0][std::size_t(l + 4 * m)], {0, 0, 0.25, 0}, 1e-12);
        }
    EXPECT_NE(grid[3].x, 0.75);
}

TEST(NurbsEvaluateAllTest, EmptySpansGetNoGrid) {
    TNurbsPatch patch;
    patch.setSamples(3);
    patch.setControlPointCount(0, 5);
    // Setting these knots gives {0, 1, 2, 3, 3, 4, 5, 6}, a double knot at 3, and the domain
    // [knots[2], knots[5]] = [2, 4].
    patch.setKnot(0, 4, 3);
    patch.setKnot(0, 5, 4);
    patch.setKnot(0, 6, 5);
    patch.setKnot(0, 7, 6);
    ASSERT_EQ(knots(patch, 0), (std::vector<double>{0, 1, 2, 3, 3, 4, 5, 6}));
    patch.evaluateAll();
    // u-spans 2 and 4 (span 3 is [3, 3]) with the single v-span.
    ASSERT_EQ(patch.pointGrids().size(), 2u);
    const std::vector<TPoint4>& left = patch.pointGrids()[0];
    const std::vector<TPoint4>& right = patch.pointGrids()[1];
    // The double knot leaves the surface continuous at u = 3, where the grids meet.
    for (std::size_t m = 0; m < 3; ++m)
        expectPoint(left[2 + 3 * m], right[0 + 3 * m], 1e-6);
    EXPECT_LT(left[0].x, left[2].x);
    EXPECT_LT(right[0].x, right[2].x);
    // At the double knot the curve passes through the control point between the spans.
    expectPoint(right[0], {0.5, 0.25, 0, 1}, 1e-12);
}

TEST(NurbsEvaluateAllTest, DegreeNotBelowCountGivesNoGrid) {
    TNurbsPatch patch;
    patch.setSamples(3);
    patch.evaluateAll();
    ASSERT_EQ(patch.pointGrids().size(), 1u);
    // Degree 3 on 3 points leaves the empty domain [3, 3], so the grids are cleared while the
    // patch still counts as evaluated.
    patch.setDegree(0, 3);
    patch.evaluateAll();
    EXPECT_TRUE(patch.pointGrids().empty());
    EXPECT_TRUE(patch.normalGrids().empty());
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(NurbsEvaluateAllTest, FewerThanTwoSamplesTouchNothing) {
    TNurbsPatch patch;
    patch.setSamples(3);
    patch.evaluateAll();
    // With one sample, evaluateAll changes nothing: the state cleared by setSamples stays cleared,
    // and the 3 × 3 grid from before remains.
    patch.setSamples(1);
    patch.evaluateAll();
    EXPECT_FALSE(patch.isEvaluated());
    ASSERT_EQ(patch.pointGrids().size(), 1u);
    EXPECT_EQ(patch.pointGrids()[0].size(), 9u);
}

TEST(NurbsEvaluateAllTest, NonFiniteKnotsDoNotBreakSampling) {
    struct Case {
        int dir, i;
        double value;
    };
    // Infinity at knot 2 makes knots 3 to 5 infinite as well, and 1e300 at knot 3 forces the later
    // knots above 2^53. Every grid that is made must still hold 3 × 3 samples.
    const Case cases[] = {{0, 2, inf}, {0, 2, nan},   {1, 3, inf}, {0, 0, -inf},
                          {1, 5, nan}, {0, 3, 1e300}, {1, 0, nan}};
    for (const Case& c : cases) {
        TNurbsPatch patch;
        patch.setSamples(3);
        patch.setKnot(c.dir, c.i, c.value);
        EXPECT_NO_THROW(patch.evaluateAll()) << c.dir << " " << c.i << " " << c.value;
        EXPECT_TRUE(patch.isEvaluated());
        for (const std::vector<TPoint4>& grid : patch.pointGrids())
            EXPECT_EQ(grid.size(), 9u);
    }
}

// --- direction assertions ---

TEST(NurbsPatchDeathTest, DirectionsOtherThanUAndVFailAnAssertion) {
    struct Case {
        const char* name;
        std::function<void(TNurbsPatch&)> call;
        const char* expression;
    };
    // setDegree(2, 1) uses a valid degree so that the direction check is what fails; a degree
    // below one returns first.
    const Case cases[] = {
        {"degree", [](TNurbsPatch& p) { p.degree(2); }, "0"},
        {"setDegree", [](TNurbsPatch& p) { p.setDegree(2, 1); }, "false"},
        {"knot", [](TNurbsPatch& p) { p.knot(-1, 0); }, "false"},
        {"setKnot", [](TNurbsPatch& p) { p.setKnot(2, 0, 1.0); }, "false"},
        {"knotCount", [](TNurbsPatch& p) { p.knotCount(2); }, "false"},
        {"controlPointCount", [](TNurbsPatch& p) { p.controlPointCount(2); }, "false"},
        {"setControlPointCount", [](TNurbsPatch& p) { p.setControlPointCount(2, 3); }, "false"},
        {"domainStart", [](TNurbsPatch& p) { p.domainStart(2); }, "false"},
        {"domainEnd", [](TNurbsPatch& p) { p.domainEnd(3); }, "false"},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        // The pattern follows the assert message form "file:line: function: Assertion `expression'
        // failed". degree asserts the expression 0 and the others false, so asserts must be
        // compiled in.
        const std::string pattern =
            std::string("nurbsPatch\\.cpp:[0-9]+: .*Assertion `") + c.expression + "' failed";
        EXPECT_DEATH(c.call(patch), pattern) << c.name;
    }
}

} // namespace
