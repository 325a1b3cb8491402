/*
 * Tests TCoonsPatch as a model. It covers the four boundary curves read through the index
 * 4·position + curve, the coupling that keeps both copies of each corner equal, bounds and degree
 * rules, control point search, and when the sample grid must be rebuilt. Sampled grids are read
 * back either by drawing the mesh and keeping its rows, or through samplePoints and sampleNormals.
 * Later suites compare every sample and normal with evaluate and with a long double Coons
 * reference. They use seeded rational boundaries up to degree 99, with the rows of large cases
 * split into slices.
 */
#include "coonsPatch.h"
#include "glRecorder.h"
#include "longDoubleReference.h"
#include "sampleSlices.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <ostream>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A direction (w = 0) for the search rays, which start at z = 5 above the flat patch.
const TPoint4 alongZ{0, 0, 1, 0};

// The control points of one curve, read through the index 4·position + curve.
std::vector<TPoint4> curve(const TCoonsPatch& patch, unsigned k) {
    // Even curves 0 and 2 have degree(0) + 1 points, and odd curves 1 and 3 have degree(1) + 1.
    const unsigned count = unsigned(patch.degree(k % 2 == 0 ? 0 : 1)) + 1;
    std::vector<TPoint4> points;
    for (unsigned i = 0; i < count; ++i)
        points.push_back(patch.controlPoint(at(4 * i + k)));
    return points;
}

// All control points by index, for the check that nothing else moved.
std::vector<TPoint4> net(const TCoonsPatch& patch) {
    // Ordered curve by curve, so each corner appears twice.
    std::vector<TPoint4> all;
    for (unsigned k = 0; k < 4; ++k)
        for (const TPoint4& p : curve(patch, k))
            all.push_back(p);
    return all;
}

// The stored sample grid as the mesh draws it: rows[i][j] is the sample at
// (u, v) = (j / (N − 1), i / (N − 1)), with w = 1 as drawn.
std::vector<std::vector<TPoint4>> sampledRows(TCoonsPatch& patch) {
    drawn(patch, DrawMesh);
    const std::vector<glrec::Primitive> strips = glrec::primitives(GL_LINE_STRIP);
    std::vector<std::vector<TPoint4>> rows;
    // The mesh sends the rows first and then as many columns, so the first half of the strips are
    // the rows.
    for (std::size_t i = 0; i < strips.size() / 2; ++i) {
        rows.emplace_back();
        for (const glrec::Vertex& v : strips[i].vertices)
            rows.back().push_back({v.x, v.y, v.z, 1});
    }
    return rows;
}

// The rational curve point, as it is drawn.
TPoint4 curvePosition(const std::vector<TPoint4>& points, double t) {
    // Divided so it can be compared with the drawn samples, which carry w = 1.
    return divideByWeight(TPatch::bezierCurvePoint(t, points));
}

TEST(CoonsPatchTest, DefaultNetIsTheUnitSquare) {
    const TCoonsPatch patch;
    EXPECT_EQ(patch.degree(0), 3);
    EXPECT_EQ(patch.degree(1), 3);
    EXPECT_TRUE(patch.isSmooth());
    EXPECT_EQ(patch.samples(), 20);
    for (unsigned i = 0; i <= 3; ++i) {
        const double t = i / 3.0;
        // Curve 0 runs along the bottom v = 0, curve 1 up the left u = 0, curve 2 along the top v
        // = 1 and curve 3 up the right u = 1.
        expectPoint(patch.controlPoint(at(4 * i + 0)), {t, 0, 0, 1});
        expectPoint(patch.controlPoint(at(4 * i + 1)), {0, t, 0, 1});
        expectPoint(patch.controlPoint(at(4 * i + 2)), {t, 1, 0, 1});
        expectPoint(patch.controlPoint(at(4 * i + 3)), {1, t, 0, 1});
    }
    // Reading a knot gives 0.0, and there are none to count; the lifecycle cases show setKnot
    // leaves the grid valid.
    EXPECT_EQ(patch.knot(0, 1), 0.0);
    EXPECT_EQ(patch.knotCount(1), 0);
}

TEST(CoonsPatchTest, DefaultPatchSamplesTheFlatGrid) {
    TCoonsPatch patch;
    const auto rows = sampledRows(patch);
    ASSERT_EQ(rows.size(), 20u);
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(rows[i].size(), 20u);
        for (int j = 0; j < 20; ++j)
            expectPoint(rows[i][j], {j / 19.0, i / 19.0, 0, 1});
    }

    drawn(patch, DrawSurface);
    const auto triangles = glrec::primitives(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1u);
    // The flat default square faces +z, with du and dv the unit axes.
    for (const glrec::Vertex& v : triangles[0].vertices)
        expectPoint(normal(v), {0, 0, 1, 0});

    for (const double u : {0.0, 0.3, 1.0})
        for (const double v : {0.0, 0.55, 1.0}) {
            TPoint4 du, dv;
            // On the default net, evaluate is the identity map (u, v) → (u, v, 0) with w = 1.
            expectPoint(patch.evaluate(u, v, du, dv), {u, v, 0, 1});
            expectPoint(du, {1, 0, 0, 0});
            expectPoint(dv, {0, 1, 0, 0});
        }
}

// Where a write lands: the index written and every index that must change with it.
struct CouplingCase {
    int degreeU, degreeV;
    unsigned index;
    std::set<unsigned> changed;
};

void PrintTo(const CouplingCase& c, std::ostream* out) {
    *out << "n = " << c.degreeU << ", m = " << c.degreeV << ", index " << c.index;
}

class CoonsCouplingTest : public testing::TestWithParam<CouplingCase> {};

TEST_P(CoonsCouplingTest, WritesBothCopiesOfACorner) {
    const CouplingCase& c = GetParam();
    TCoonsPatch patch;
    patch.setDegree(0, c.degreeU);
    patch.setDegree(1, c.degreeV);
    const std::vector<TPoint4> before = net(patch);
    const TPoint4 point{0.1, 0.2, 0.3, 1};
    patch.setControlPoint(at(c.index), point);

    const std::vector<TPoint4> after = net(patch);
    // p walks net's flattened order, which matches index 4i + k curve by curve.
    std::size_t p = 0;
    for (unsigned k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < curve(patch, k).size(); ++i, ++p) {
            const unsigned index = unsigned(4 * i + k);
            SCOPED_TRACE("index " + std::to_string(index));
            expectPoint(after[p], c.changed.count(index) ? point : before[p]);
        }
}

// With n = m = 3 the corners are 0 and 1 for (0, 0), 12 and 3 for (1, 0), 13 and 2 for (0, 1), and
// 14 and 15 for (1, 1). With n = 2 and m = 4, curve 0 ends at position 2 and curve 1 at position
// 4. So (1, 0) is 8 and 3, (0, 1) is 17 and 2, and (1, 1) is 10 and 19.
INSTANTIATE_TEST_SUITE_P(
    Corners, CoonsCouplingTest,
    testing::Values(
        // n = m = 3: every corner from both of its curves, and two inner points.
        CouplingCase{3, 3, 0, {0, 1}}, CouplingCase{3, 3, 1, {1, 0}},
        CouplingCase{3, 3, 12, {12, 3}}, CouplingCase{3, 3, 3, {3, 12}},
        CouplingCase{3, 3, 13, {13, 2}}, CouplingCase{3, 3, 2, {2, 13}},
        CouplingCase{3, 3, 14, {14, 15}}, CouplingCase{3, 3, 15, {15, 14}},
        CouplingCase{3, 3, 5, {5}}, CouplingCase{3, 3, 8, {8}},
        // n = 2, m = 4: the far corners move with the degrees.
        CouplingCase{2, 4, 8, {8, 3}}, CouplingCase{2, 4, 3, {3, 8}},
        CouplingCase{2, 4, 17, {17, 2}}, CouplingCase{2, 4, 2, {2, 17}},
        CouplingCase{2, 4, 10, {10, 19}}, CouplingCase{2, 4, 19, {19, 10}},
        CouplingCase{2, 4, 4, {4}}, CouplingCase{2, 4, 15, {15}}));

TEST(CoonsPatchTest, CornerWriteIsReadBackThroughTheOtherCurve) {
    TCoonsPatch patch;
    patch.setControlPoint(at(0), {0.1, 0.2, 0.3, 1});
    expectPoint(patch.controlPoint(at(1)), {0.1, 0.2, 0.3, 1});
}

TEST(CoonsPatchTest, BadIndicesThrowAndChangeNothing) {
    TCoonsPatch patch;
    const std::vector<TPoint4> before = net(patch);
    // An invalid TIndex is refused by both the getter and the setter, each with its own message.
    expectThrownMessage([&] { patch.controlPoint(TIndex(false, 0)); }, "Invalid index");
    expectThrownMessage(
        [&] {
            patch.setControlPoint(TIndex(false, 4), {5, 5, 5, 1});
        },
        "Ivalid index");
    // Position 4 of a curve of degree 3, for each of the four curves.
    for (unsigned index = 16; index < 20; ++index) {
        EXPECT_THROW(patch.controlPoint(at(index)), std::out_of_range) << index;
        EXPECT_THROW(patch.setControlPoint(at(index), {5, 5, 5, 1}), std::out_of_range) << index;
    }
    // Neither the failed reads nor the failed writes moved any point, corners included.
    const std::vector<TPoint4> after = net(patch);
    for (std::size_t p = 0; p < after.size(); ++p)
        expectPoint(after[p], before[p]);
}

struct LayoutCase {
    const char* name;
    int degreeU, degreeV;
};

class CoonsLayoutTest : public testing::TestWithParam<LayoutCase> {};

// Curves 0 and 2 hold n + 1 points and curves 1 and 3 m + 1, so with n ≠ m some positions
// exist on two of the curves only.
TEST_P(CoonsLayoutTest, NamesExactlyTheIndicesThePatchAccepts) {
    const LayoutCase& c = GetParam();
    TCoonsPatch patch;
    patch.setDegree(0, c.degreeU);
    patch.setDegree(1, c.degreeV);
    // An invalid TIndex is never a control point, whatever the degrees.
    EXPECT_FALSE(patch.hasControlPoint(TIndex(false, 0)));
    // Two positions past the longer curve, so every curve's first missing position is tried.
    // Example: n = 5, m = 1 tries indices 0–27, where 8 (curve 0, position 2) exists and 9 (curve
    // 1, position 2) does not.
    const unsigned past = 4 * unsigned(std::max(c.degreeU, c.degreeV) + 2);
    for (unsigned index = 0; index < past; ++index) {
        bool accepted = true;
        try {
            patch.controlPoint(at(index));
        } catch (const std::out_of_range&) {
            accepted = false;
        }
        EXPECT_EQ(patch.hasControlPoint(at(index)), accepted) << "index " << index;
    }
    // The last position of curves 0 and 1 exists, and one past the last of curves 2 and 3 does
    // not.
    EXPECT_TRUE(patch.hasControlPoint(at(4 * unsigned(c.degreeU))));
    EXPECT_TRUE(patch.hasControlPoint(at(4 * unsigned(c.degreeV) + 1)));
    EXPECT_FALSE(patch.hasControlPoint(at(4 * unsigned(c.degreeU + 1) + 2)));
    EXPECT_FALSE(patch.hasControlPoint(at(4 * unsigned(c.degreeV + 1) + 3)));
}

INSTANTIATE_TEST_SUITE_P(Degrees, CoonsLayoutTest,
                         testing::Values(LayoutCase{"Default", 3, 3}, LayoutCase{"Linear", 1, 1},
                                         LayoutCase{"LongerInV", 2, 4},
                                         LayoutCase{"LongerInU", 5, 1}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.name);
                         });

struct SearchCase {
    int degreeU, degreeV;
    TPoint4 through;
    TIndex expected;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << "n = " << c.degreeU << ", m = " << c.degreeV << ", ray through " << c.through;
}

class CoonsSearchTest : public testing::TestWithParam<SearchCase> {};

TEST_P(CoonsSearchTest, ReportsTheLowerCurveOfACorner) {
    const SearchCase& c = GetParam();
    TCoonsPatch patch;
    patch.setDegree(0, c.degreeU);
    patch.setDegree(1, c.degreeV);
    // A ray straight down from z = 5 through the given (x, y) of the flat net, with tolerance
    // 0.05.
    const TPoint4 origin{c.through.x, c.through.y, 5, 1};
    EXPECT_EQ(patch.findControlPoint(origin, alongZ, 0.05), c.expected)
        << patch.findControlPoint(origin, alongZ, 0.05).index();
}

// A corner hit is reported from the lower-numbered of its two curves, even when that index is
// larger. So (1, 0) gives 12 (curve 0), not 3, and (0, 1) gives 13 (curve 1), not 2. The centre
// hits no control point, and with n = 2, m = 4 the far corners are 8, 17 and 10.
INSTANTIATE_TEST_SUITE_P(
    Rays, CoonsSearchTest,
    testing::Values(SearchCase{3, 3, {0, 0, 0, 1}, at(0)}, SearchCase{3, 3, {1, 0, 0, 1}, at(12)},
                    SearchCase{3, 3, {0, 1, 0, 1}, at(13)}, SearchCase{3, 3, {1, 1, 0, 1}, at(14)},
                    SearchCase{3, 3, {2 / 3.0, 1, 0, 1}, at(10)},
                    SearchCase{3, 3, {1, 1 / 3.0, 0, 1}, at(7)},
                    SearchCase{3, 3, {0.5, 0.5, 0, 1}, TIndex(false, 0)},
                    SearchCase{2, 4, {1, 0, 0, 1}, at(8)}, SearchCase{2, 4, {0, 1, 0, 1}, at(17)},
                    SearchCase{2, 4, {1, 1, 0, 1}, at(10)},
                    SearchCase{2, 4, {0, 0.75, 0, 1}, at(13)}));

TEST(CoonsPatchTest, SearchJudgesAWeightedPointAtItsPosition) {
    TCoonsPatch patch;
    patch.setControlPoint(at(5), {0.6, 1.4, 1.0, 2}); // at (0.3, 0.7, 0.5)
    // The weight-2 point is found at its divided position (0.3, 0.7) and not at its raw x, y.
    EXPECT_EQ(patch.findControlPoint({0.3, 0.7, 5, 1}, alongZ, 0.05), at(5));
    EXPECT_FALSE(patch.findControlPoint({0.6, 1.4, 5, 1}, alongZ, 0.05).isValid());
}

TEST(CoonsPatchTest, SurfaceRunsAlongItsBoundaryAfterAnEdit) {
    TCoonsPatch patch;
    patch.setSamples(9);
    // Two corners and three inner points, so every boundary curve carries an edit.
    patch.setControlPoint(at(0), {-0.2, -0.1, 0.4, 1}); // corner (0, 0)
    patch.setControlPoint(at(4), {0.3, -0.3, 0.5, 1});  // inside curve 0
    patch.setControlPoint(at(9), {-0.4, 0.6, -0.2, 1}); // inside curve 1
    patch.setControlPoint(at(14), {1.2, 1.3, 0.7, 1});  // corner (1, 1)
    patch.setControlPoint(at(11), {1.5, 0.4, 0.3, 1});  // inside curve 3
    const auto rows = sampledRows(patch);
    ASSERT_EQ(rows.size(), 9u);
    for (int s = 0; s < 9; ++s) {
        const double t = s / 8.0;
        SCOPED_TRACE("t = " + std::to_string(t));
        // Row 0 is curve 0 and row 8 is curve 2, running in u; column 0 is curve 1 and column 8 is
        // curve 3, running in v. Each is sampled at t = s/8.
        expectPoint(rows[0][s], curvePosition(curve(patch, 0), t), 1e-12);
        expectPoint(rows[8][s], curvePosition(curve(patch, 2), t), 1e-12);
        expectPoint(rows[s][0], curvePosition(curve(patch, 1), t), 1e-12);
        expectPoint(rows[s][8], curvePosition(curve(patch, 3), t), 1e-12);
    }
}

TEST(CoonsPatchTest, WeightedCornerSampleLiesAtItsControlPoint) {
    TCoonsPatch patch;
    patch.setSamples(6);
    // Weight 2 at (1, 1, 0.5).
    patch.setControlPoint(at(14), {2, 2, 1, 2});
    patch.setControlPoint(at(6), {0.4, 1.2, 0.2, 1}); // and an ordinary edit on curve 2
    const auto rows = sampledRows(patch);
    // The corner sample lands on the control point's divided position, while corner (0, 0), away
    // from the edit, stays at the origin.
    expectPoint(rows[5][5], {1, 1, 0.5, 1}, 1e-12);
    expectPoint(rows[0][0], {0, 0, 0, 1}, 1e-12);
    // The whole boundary follows the rational curves, weights included.
    for (int s = 0; s < 6; ++s) {
        const double t = s / 5.0;
        expectPoint(rows[5][s], curvePosition(curve(patch, 2), t), 1e-12);
        expectPoint(rows[s][5], curvePosition(curve(patch, 3), t), 1e-12);
    }
    // evaluate itself stays homogeneous.
    TPoint4 du, dv;
    expectPoint(patch.evaluate(1, 1, du, dv), {2, 2, 1, 2}, 1e-12);
}

TEST(CoonsPatchTest, HermiteMeetsItsEndConditions) {
    // The tangents and end points carry nonzero w, including weight 2 at p1.
    const TPoint4 p0{1, 2, 3, 1}, t0{0.5, -1, 2, 0}, t1{-2, 0.25, 1, 0.5}, p1{4, -1, 0, 2};
    expectPoint(TCoonsPatch::hermite(p0, t0, t1, p1, 0), p0);
    expectPoint(TCoonsPatch::hermite(p0, t0, t1, p1, 1), p1);
    expectPoint(TCoonsPatch::hermiteDerivative(p0, t0, t1, p1, 0), t0);
    expectPoint(TCoonsPatch::hermiteDerivative(p0, t0, t1, p1, 1), t1);
    const double h = 1e-6, t = 0.3;
    // The derivative at an inner t, against a central difference of hermite itself with step 1e-6.
    const TPoint4 slope = centralDifference(
        [&](double step) { return TCoonsPatch::hermite(p0, t0, t1, p1, t + step); }, h);
    expectPoint(TCoonsPatch::hermiteDerivative(p0, t0, t1, p1, t), slope, 1e-8);
}

TEST(CoonsPatchTest, EvaluateGivesBothPartialDerivatives) {
    TCoonsPatch patch;
    patch.setDegree(0, 2);
    patch.setDegree(1, 4);
    patch.setControlPoint(at(4), {0.5, -0.3, 0.8, 1});
    patch.setControlPoint(at(10), {2.2, 2.4, 0.6, 2});
    patch.setControlPoint(at(9), {-0.3, 0.5, -0.4, 1});
    patch.setControlPoint(at(15), {0.9, 0.7, 0.5, 0.8});
    // Run before any evaluate call, as sampled does below.
    patch.evaluateAll();
    const double h = 1e-6;
    for (const double u : {0.0, 0.35, 0.8})
        for (const double v : {0.2, 0.6, 1.0}) {
            TPoint4 du, dv, ignored;
            patch.evaluate(u, v, du, dv);
            // du and dv are compared with differences of the undivided evaluate. At v = 1 the
            // difference steps past the edge.
            const TPoint4 slopeU = centralDifference(
                [&](double step) { return patch.evaluate(u + step, v, ignored, ignored); }, h);
            const TPoint4 slopeV = centralDifference(
                [&](double step) { return patch.evaluate(u, v + step, ignored, ignored); }, h);
            expectPoint(du, slopeU, 1e-7);
            expectPoint(dv, slopeV, 1e-7);
        }
}

TEST(CoonsPatchTest, DegreesResizeTheCurvesAndResetTheNet) {
    TCoonsPatch patch;
    patch.setDegree(0, 2);
    patch.setDegree(1, 4);
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 4);
    const std::size_t sizes[] = {3, 5, 3, 5};
    for (unsigned k = 0; k < 4; ++k) {
        EXPECT_EQ(curve(patch, k).size(), sizes[k]);
        // The first position past each curve's end, e.g. index 4·3 + 0 = 12 for curve 0.
        EXPECT_THROW(patch.controlPoint(at(unsigned(4 * sizes[k] + k))), std::out_of_range);
    }
    const std::vector<TPoint4> left = curve(patch, 1);
    // The reset net spaces each curve's points evenly along the unit square's edge, so m = 4 gives
    // steps of 0.25 up the left side.
    for (unsigned j = 0; j < 5; ++j)
        expectPoint(left[j], {0, j * 0.25, 0, 1});
    expectPoint(curve(patch, 0)[1], {0.5, 0, 0, 1});
}

TEST(CoonsPatchTest, SettingTheSameDegreeStillDiscardsEdits) {
    TCoonsPatch patch;
    patch.setControlPoint(at(5), {0.1, 0.4, 0.9, 1});
    // Setting degree 3 again still resets the net, so the edit to curve 1's position 1 returns to
    // (0, 1/3).
    patch.setDegree(0, 3);
    expectPoint(patch.controlPoint(at(5)), {0, 1 / 3.0, 0, 1});
}

TEST(CoonsPatchTest, DegreeBelowOneChangesNothing) {
    TCoonsPatch patch;
    patch.setControlPoint(at(5), {0.1, 0.4, 0.9, 1});
    // Degrees below 1 return before anything else, so the edit survives. Direction 7 also avoids
    // the assertion that the death test below triggers.
    for (const int degree : {0, -1, -3}) {
        patch.setDegree(0, degree);
        patch.setDegree(1, degree);
        // Not even a bad direction is looked at.
        patch.setDegree(7, degree);
    }
    EXPECT_EQ(patch.degree(0), 3);
    EXPECT_EQ(patch.degree(1), 3);
    expectPoint(patch.controlPoint(at(5)), {0.1, 0.4, 0.9, 1});
}

TEST(CoonsPatchTest, ClearKeepsTheDegreesAndDropsEdits) {
    TCoonsPatch patch;
    patch.setDegree(0, 2);
    patch.setControlPoint(at(4), {0.5, 0.5, 1, 1});
    // clear rebuilds the net for the current degrees n = 2, m = 3 and keeps the sample count of
    // 20.
    patch.clear();
    EXPECT_EQ(patch.degree(0), 2);
    expectPoint(patch.controlPoint(at(4)), {0.5, 0, 0, 1});
    const auto rows = sampledRows(patch);
    expectPoint(rows[3][7], {7 / 19.0, 3 / 19.0, 0, 1});
}

TEST(CoonsPatchTest, NewSampleCountGivesANewGrid) {
    TCoonsPatch patch;
    // Sample once at 20, so the new count must replace an existing grid.
    sampledRows(patch);
    patch.setSamples(5);
    const auto rows = sampledRows(patch);
    ASSERT_EQ(rows.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(rows[i].size(), 5u);
        for (int j = 0; j < 5; ++j)
            expectPoint(rows[i][j], {j / 4.0, i / 4.0, 0, 1});
    }
}

TEST(CoonsPatchTest, EditResamplesOnTheNextDraw) {
    TCoonsPatch patch;
    patch.setSamples(4);
    sampledRows(patch);
    // Corner (0, 0) is lifted to z = 1, and the next draw shows it with no explicit evaluateAll.
    patch.setControlPoint(at(0), {0, 0, 1, 1});
    expectPoint(sampledRows(patch)[0][0], {0, 0, 1, 1});
}

struct LifecycleCase {
    std::string what;
    void (*change)(TCoonsPatch&);
    bool stillEvaluated;
};

void PrintTo(const LifecycleCase& c, std::ostream* out) {
    *out << c.what;
}

class CoonsLifecycleTest : public testing::TestWithParam<LifecycleCase> {};

TEST_P(CoonsLifecycleTest, ChangesThatShowClearTheEvaluatedFlag) {
    TCoonsPatch patch;
    EXPECT_FALSE(patch.isEvaluated());
    patch.evaluateAll();
    ASSERT_TRUE(patch.isEvaluated());
    GetParam().change(patch);
    EXPECT_EQ(patch.isEvaluated(), GetParam().stillEvaluated);
}

// Only changes that alter the sampled surface or the grid's size drop the flag; the same degree
// counts, since it resets the net. The same sample count, the shading flag, an ignored degree, a
// knot on a knotless patch and a refused write keep it.
INSTANTIATE_TEST_SUITE_P(
    Changes, CoonsLifecycleTest,
    testing::Values(LifecycleCase{"controlPoint",
                                  [](TCoonsPatch& p) { p.setControlPoint(at(5), {}); }, false},
                    LifecycleCase{"degree", [](TCoonsPatch& p) { p.setDegree(1, 3); }, false},
                    LifecycleCase{"clear", [](TCoonsPatch& p) { p.clear(); }, false},
                    LifecycleCase{"resetNet", [](TCoonsPatch& p) { p.resetNet(); }, false},
                    LifecycleCase{"samples", [](TCoonsPatch& p) { p.setSamples(5); }, false},
                    LifecycleCase{"sameSamples", [](TCoonsPatch& p) { p.setSamples(20); }, true},
                    LifecycleCase{"smooth", [](TCoonsPatch& p) { p.setSmooth(false); }, true},
                    LifecycleCase{"degreeZero", [](TCoonsPatch& p) { p.setDegree(0, 0); }, true},
                    LifecycleCase{"knot", [](TCoonsPatch& p) { p.setKnot(0, 1, 0.5); }, true},
                    LifecycleCase{"badIndex",
                                  [](TCoonsPatch& p) {
                                      EXPECT_THROW(p.setControlPoint(at(16), {}),
                                                   std::out_of_range);
                                  },
                                  true}),
    [](const testing::TestParamInfo<LifecycleCase>& info) { return info.param.what; });

TEST(CoonsPatchTest, TooFewSamplesLeaveTheSurfaceUnsampled) {
    // A single sample has no cell to evaluate, so the flag stays off; two samples, only the
    // corners, are the smallest evaluated grid.
    TCoonsPatch patch;
    patch.setSamples(1);
    patch.evaluateAll();
    EXPECT_FALSE(patch.isEvaluated());
    patch.setSamples(2);
    patch.evaluateAll();
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(CoonsPatchTest, ShadingFlagOnly) {
    TCoonsPatch patch;
    patch.setSmooth(false);
    EXPECT_FALSE(patch.isSmooth());
    patch.setSmooth(true);
    EXPECT_TRUE(patch.isSmooth());
}

TEST(CoonsPatchDeathTest, BadDirectionsAreStopped) {
    TCoonsPatch patch;
    // The standard assert report, with file and line. Directions other than 0 and 1 abort here,
    // unlike the degree-below-one calls, which return first.
    const std::string report = "coonsPatch\\.cpp:[0-9]+.*Assertion `0' failed";
    EXPECT_DEATH(patch.degree(2), report);
    EXPECT_DEATH(patch.degree(-1), report);
    EXPECT_DEATH(patch.setDegree(2, 3), report);
    EXPECT_DEATH(patch.setDegree(-1, 1), report);
}

// The sampled grid against evaluate, the per-point blend it replaces.

// Boundary curves of the given degrees with positions in [-1, 2]³ and weights in
// [0.5, 2], the same for every run; the corners end up equal through their coupling.
TCoonsPatch rationalBoundary(int degreeU, int degreeV, unsigned seed) {
    TCoonsPatch patch;
    patch.setDegree(0, degreeU);
    patch.setDegree(1, degreeV);
    // A fixed seed makes the boundary the same on every run. Each point draws w and then its
    // position, stored as (w·x, w·y, w·z, w).
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(-1, 2), weight(0.5, 2);
    for (unsigned k = 0; k < 4; ++k)
        for (unsigned i = 0; i <= unsigned(patch.degree(k % 2 == 0 ? 0 : 1)); ++i) {
            const double w = weight(random);
            const double x = position(random), y = position(random), z = position(random);
            // A corner written from its second curve overwrites the value its first curve gave it.
            patch.setControlPoint(at(4 * i + k), {w * x, w * y, w * z, w});
        }
    return patch;
}

// Points at infinity inside curves 0 and 3 and at the corner (0, 1).
TCoonsPatch boundaryWithPointsAtInfinity() {
    TCoonsPatch patch = rationalBoundary(4, 3, 21);
    // With n = 4, m = 3, indices 4 and 8 are curve 0's positions 1 and 2, and 7 is curve 3's
    // position 1. Index 13 is curve 1's last point, the corner (0, 1).
    for (unsigned index : {4u, 8u, 7u, 12u + 1})
        patch.setControlPoint(at(index), {0.4, -0.7, 0.2, 0});
    return patch;
}

struct CoonsOracleCase {
    std::string name;
    std::function<TCoonsPatch()> make;
    // Samples per side, n, so the grid has n² entries.
    int samples;
    std::size_t slices = 1; // tests that share the rows of the grid between them
};

// One case's rows, as one test compares them.
struct CoonsOracleSlice {
    CoonsOracleCase boundary;
    TRowSlice rows;
};

std::string nameOf(const CoonsOracleSlice& c) {
    // The case name plus the rows this slice covers, so the tests of a sliced case get distinct
    // names.
    return c.boundary.name + sliceSuffix(c.rows, std::size_t(c.boundary.samples));
}

void PrintTo(const CoonsOracleSlice& c, std::ostream* out) {
    *out << nameOf(c);
}

std::string nameOfParam(const testing::TestParamInfo<CoonsOracleSlice>& info) {
    return nameOf(info.param);
}

std::vector<CoonsOracleSlice> sliced(const std::vector<CoonsOracleCase>& cases) {
    std::vector<CoonsOracleSlice> all;
    for (const CoonsOracleCase& c : cases)
        for (const TRowSlice& rows : rowSlices(std::size_t(c.samples), c.slices))
            all.push_back({c, rows});
    return all;
}

TCoonsPatch sampled(const CoonsOracleCase& c) {
    TCoonsPatch patch = c.make();
    patch.setSamples(c.samples);
    patch.evaluateAll(); // also the corner tangents that evaluate reads
    return patch;
}

std::string sampleName(std::size_t j, std::size_t i) {
    return "sample (" + std::to_string(j) + ", " + std::to_string(i) + ")";
}

class CoonsSamplingOracleTest : public testing::TestWithParam<CoonsOracleSlice> {};

TEST_P(CoonsSamplingOracleTest, EverySampleAndNormalIsThatOfEvaluate) {
    const CoonsOracleCase& c = GetParam().boundary;
    const TCoonsPatch patch = sampled(c);
    ASSERT_TRUE(patch.isEvaluated());
    const std::size_t n = std::size_t(c.samples);
    // The grid is stored row by row: sample (j, i) is entry i·n + j.
    ASSERT_EQ(patch.samplePoints().size(), n * n);
    for (std::size_t i = GetParam().rows.first; i < GetParam().rows.end; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            TPoint4 du, dv;
            const TPoint4 s = divideByWeight(
                patch.evaluate(double(j) / double(n - 1), double(i) / double(n - 1), du, dv));
            // The normal of the divided surface: (d − d.w·s) / w, the factor dropped.
            const TPoint4 normal = s.w == 0.0 ? cross(du, dv) : cross(du - du.w * s, dv - dv.w * s);
            const std::string where = sampleName(j, i);
            EXPECT_TRUE(matchesOracle(patch.samplePoints()[i * n + j], s)) << where;
            EXPECT_TRUE(matchesOracle(patch.sampleNormals()[i * n + j], normal))
                << where << " normal";
        }
}

// Covers the flat default, seeded rational boundaries, grids of only the four corners, points at
// infinity, degree 1 against 99, and degree 99 by 99 split into 4 row slices.
INSTANTIATE_TEST_SUITE_P(
    HardBoundaries, CoonsSamplingOracleTest,
    testing::ValuesIn(sliced({
        CoonsOracleCase{"defaultNet", [] { return TCoonsPatch(); }, 20},
        CoonsOracleCase{"rational", [] { return rationalBoundary(3, 5, 22); }, 99},
        CoonsOracleCase{"rationalTwoSamples", [] { return rationalBoundary(5, 2, 23); }, 2},
        CoonsOracleCase{"pointsAtInfinity", boundaryWithPointsAtInfinity, 99},
        CoonsOracleCase{"pointsAtInfinityTwoSamples", boundaryWithPointsAtInfinity, 2},
        CoonsOracleCase{"linear", [] { return rationalBoundary(1, 1, 24); }, 9},
        CoonsOracleCase{"linearByLargest", [] { return rationalBoundary(1, 99, 25); }, 31},
        CoonsOracleCase{"largestDegrees", [] { return rationalBoundary(99, 99, 26); }, 99, 4},
    })),
    nameOfParam);

// The samples and evaluate against the Coons formula itself, in long double, from the
// boundary curves and the Hermite blends: on boundaries whose weights lie in [0.5, 2] every
// point and normal of both lies near it, and the sampling is no further from it than
// twice evaluate.
class CoonsAccuracyTest : public testing::TestWithParam<CoonsOracleSlice> {};

TEST_P(CoonsAccuracyTest, SamplesAndEvaluateFollowTheFormula) {
    const CoonsOracleCase& c = GetParam().boundary;
    const TCoonsPatch patch = sampled(c);
    ASSERT_TRUE(patch.isEvaluated());
    const reference::TCoonsPatchReference surface(patch);
    const std::size_t n = std::size_t(c.samples);
    // fast collects the sampled grid's errors and oracle collects evaluate's, compared once the
    // slice is done.
    reference::TAccuracy fast, oracle;
    for (std::size_t i = GetParam().rows.first; i < GetParam().rows.end; ++i)
        for (std::size_t j = 0; j < n; ++j) {
            const double u = double(j) / double(n - 1), v = double(i) / double(n - 1);
            const reference::TSample exact = surface.at(u, v);
            TPoint4 du, dv;
            const TPoint4 s = divideByWeight(patch.evaluate(u, v, du, dv));
            const TPoint4 normal = cross(du - du.w * s, dv - dv.w * s);
            const TPoint4& point = patch.samplePoints()[i * n + j];
            const TPoint4& sampleNormal = patch.sampleNormals()[i * n + j];
            const std::string where = sampleName(j, i);
            EXPECT_TRUE(reference::nearTheReference(point, sampleNormal, exact)) << where;
            EXPECT_TRUE(reference::nearTheReference(s, normal, exact)) << where << " evaluate";
            fast.add(point, sampleNormal, exact);
            oracle.add(s, normal, exact);
        }
    EXPECT_TRUE(reference::asAccurateAs(fast, oracle));
}

// The same boundaries without the points at infinity, plus degree 99 by 1.
INSTANTIATE_TEST_SUITE_P(
    WeightsNearOne, CoonsAccuracyTest,
    testing::ValuesIn(sliced({
        CoonsOracleCase{"defaultNet", [] { return TCoonsPatch(); }, 20},
        CoonsOracleCase{"rational", [] { return rationalBoundary(3, 5, 22); }, 99},
        CoonsOracleCase{"rationalTwoSamples", [] { return rationalBoundary(5, 2, 23); }, 2},
        CoonsOracleCase{"linear", [] { return rationalBoundary(1, 1, 24); }, 9},
        CoonsOracleCase{"linearByLargest", [] { return rationalBoundary(1, 99, 25); }, 31},
        CoonsOracleCase{"largestByLinear", [] { return rationalBoundary(99, 1, 28); }, 31},
        CoonsOracleCase{"largestDegrees", [] { return rationalBoundary(99, 99, 26); }, 99, 4},
    })),
    nameOfParam);

TEST(CoonsPatchTest, ResamplingReusesTheGrids) {
    TCoonsPatch patch = rationalBoundary(3, 3, 27);
    patch.evaluateAll();
    // Editing and resampling at the same sample count refills the grid in place, so its storage
    // address does not change.
    const TPoint4* before = patch.samplePoints().data();
    patch.setControlPoint(at(5), {0, 0, 1, 1});
    patch.evaluateAll();
    EXPECT_EQ(patch.samplePoints().data(), before);
}

TEST(CoonsPatchTest, GridSizesAreCountedWithoutOverflow) {
    // 46341² no longer fits an int.
    EXPECT_EQ(TCoonsPatch::gridSize(46341), std::size_t(46341) * std::size_t(46341));
    EXPECT_EQ(TCoonsPatch::gridSize(INT_MAX), std::size_t(INT_MAX) * std::size_t(INT_MAX));
    EXPECT_EQ(TCoonsPatch::gridSize(20), 400u);
    EXPECT_EQ(TCoonsPatch::gridSize(1), 1u);
    // Zero and negative counts give an empty grid rather than a wrapped size.
    EXPECT_EQ(TCoonsPatch::gridSize(0), 0u);
    EXPECT_EQ(TCoonsPatch::gridSize(-46341), 0u);
    EXPECT_EQ(TCoonsPatch::gridSize(INT_MIN), 0u);
}

struct SampleCountCase {
    const char* name;
    int count;
    std::size_t entries;
};

void PrintTo(const SampleCountCase& c, std::ostream* out) {
    *out << c.name;
}

class CoonsSampleCountTest : public testing::TestWithParam<SampleCountCase> {};

TEST_P(CoonsSampleCountTest, SampleCountsSizeTheGrids) {
    const SampleCountCase& c = GetParam();
    TCoonsPatch patch;
    // setSamples sizes both grids at once, before any evaluateAll. One sample gives one entry, and
    // zero or negative counts give none.
    patch.setSamples(c.count);
    EXPECT_EQ(patch.samplePoints().size(), c.entries) << c.count;
    EXPECT_EQ(patch.sampleNormals().size(), c.entries) << c.count;
}

INSTANTIATE_TEST_SUITE_P(Counts, CoonsSampleCountTest,
                         testing::Values(SampleCountCase{"five", 5, 25},
                                         SampleCountCase{"one", 1, 1},
                                         SampleCountCase{"zero", 0, 0},
                                         SampleCountCase{"negative", -3, 0}),
                         [](const testing::TestParamInfo<SampleCountCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
