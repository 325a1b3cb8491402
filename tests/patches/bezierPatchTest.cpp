/*
 * Checks TBezierPatch as a model: its default biquadratic net over the unit square, the
 * homogeneous point and derivatives evaluate returns, and how degree, clear, indices, domain and
 * sample count change the net, the grids and the evaluated flag. The oracle tests then sample hard
 * nets, among them cyclide, plane and blend parts, and compare every grid point and normal with
 * evaluate at the same parameter. The accuracy tests compare both with a long-double reference of
 * the surface. Large grids are split into row slices, one test each, through rowSlices and
 * sliceSuffix.
 */
#include "bezierPatch.h"
#include "bezierNets.h"
#include "cyclide.h"
#include "cylinderPlane.h"
#include "longDoubleReference.h"
#include "sampleSlices.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Index i + 3j at (i/2, j/2, 0) with weight 1, so positions equal parameters.
const TPoint4 defaultNet[] = {{0, 0, 0, 1},   {0.5, 0, 0, 1},   {1, 0, 0, 1},
                              {0, 0.5, 0, 1}, {0.5, 0.5, 0, 1}, {1, 0.5, 0, 1},
                              {0, 1, 0, 1},   {0.5, 1, 0, 1},   {1, 1, 0, 1}};

void expectDefaultNet(const TBezierPatch& patch) {
    for (unsigned i = 0; i < 9; ++i)
        expectPoint(patch.controlPoint(TIndex(true, i)), defaultNet[i]);
    // Index 9 lies past the 3 × 3 net, so no extra point may survive.
    EXPECT_THROW(patch.controlPoint(TIndex(true, 9)), std::out_of_range);
}

TEST(BezierPatchTest, StartsBiquadraticOverTheUnitSquare) {
    const TBezierPatch patch;
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 2);
    EXPECT_TRUE(patch.isSmooth());
    EXPECT_FALSE(patch.isEvaluated());
    EXPECT_EQ(patch.samples(), 20);
    // The grids are sized 20 × 20 before any sampling.
    EXPECT_EQ(patch.samplePoints().size(), 400u);
    EXPECT_EQ(patch.sampleNormals().size(), 400u);
    expectDefaultNet(patch);
}

TEST(BezierPatchTest, HasNoKnots) {
    TBezierPatch patch;
    // Knots are ignored: setting one stores nothing.
    patch.setKnot(0, 1, 5.0);
    EXPECT_EQ(patch.knot(0, 1), 0.0);
    EXPECT_EQ(patch.knotCount(0), 0);
    EXPECT_EQ(patch.knotCount(1), 0);
}

struct EvaluationCase {
    const char* what;
    TPoint4 middle; // control point 4 of the default net
    double u, v;
    // point is homogeneous; du and dv are derivatives of the divided position, so their weight is
    // 0.
    TPoint4 point, du, dv;
};

void PrintTo(const EvaluationCase& c, std::ostream* out) {
    *out << c.what;
}

class BezierEvaluationTest : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(BezierEvaluationTest, GivesThePointAndItsExactDerivatives) {
    const EvaluationCase& c = GetParam();
    TBezierPatch patch;
    patch.setControlPoint(TIndex(true, 4), c.middle);
    TPoint4 du{}, dv{};
    // Point, du and dv are each checked against the case.
    expectPoint(patch.evaluate(c.u, c.v, du, dv), c.point);
    expectPoint(du, c.du);
    expectPoint(dv, c.dv);
}

// Weighted case: at u = v = 0.5 the Bernstein values are (1/4, 1/2, 1/4), so the middle point
// counts 1/4 and w = 1 + 1/4 = 5/4; dw/du is 0 there, so du = (1, 0, 0)/(5/4) = (0.8, 0, 0).
// Lifted: B_1(0.25)·B_1(0.5) = 0.375 · 0.5 = 3/16.
INSTANTIATE_TEST_SUITE_P(
    Nets, BezierEvaluationTest,
    ::testing::Values(
        EvaluationCase{
            "plain", {0.5, 0.5, 0, 1}, 0.3, 0.7, {0.3, 0.7, 0, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}},
        // Weight 2 at the same position: the point stays, the parameter speed drops.
        EvaluationCase{"weighted",
                       {1, 1, 0, 2},
                       0.5,
                       0.5,
                       {5.0 / 8, 5.0 / 8, 0, 5.0 / 4},
                       {0.8, 0, 0, 0},
                       {0, 0.8, 0, 0}},
        EvaluationCase{"lifted",
                       {0.5, 0.5, 1, 1},
                       0.25,
                       0.5,
                       {0.25, 0.5, 3.0 / 16, 1},
                       {1, 0, 0.5, 0},
                       {0, 1, 0, 0}},
        EvaluationCase{"extrapolated",
                       {0.5, 0.5, 0, 1},
                       1.5,
                       -0.5,
                       {1.5, -0.5, 0, 1},
                       {1, 0, 0, 0},
                       {0, 1, 0, 0}}));

TEST(BezierPatchTest, WeightedDerivativesMatchDifferencesOfPositions) {
    // A lifted, weighted net that is not symmetric: compare with central differences of
    // the divided point.
    TBezierPatch patch;
    patch.setDegree(0, 3);
    // In the 4 × 3 net index 5 is column 1, row 1 and index 10 column 2, row 2: two weights away
    // from 1, so the net is not symmetric.
    patch.setControlPoint(TIndex(true, 5), {0.9, 1.5, 1.2, 3});
    patch.setControlPoint(TIndex(true, 10), {1.0, 2.0, -0.5, 0.5});
    const double u = 0.37, v = 0.61, h = 1e-6;
    TPoint4 du{}, dv{};
    patch.evaluate(u, v, du, dv);
    // Central differences of the divided position with step 1e-6 give the reference derivatives to
    // about 1e-6.
    const TPoint4 numericU =
        centralDifference([&](double step) { return positionAt(patch, u + step, v); }, h);
    const TPoint4 numericV =
        centralDifference([&](double step) { return positionAt(patch, u, v + step); }, h);
    expectPoint(du, numericU, 1e-6);
    expectPoint(dv, numericV, 1e-6);
}

TEST(BezierPatchTest, EvaluatesBilinearAndMixedDegrees) {
    TBezierPatch patch;
    patch.setDegree(0, 1);
    patch.setDegree(1, 1);
    // Index 3 is the corner (1, 1) of the 2 × 2 net, lifted to z = 1.
    patch.setControlPoint(TIndex(true, 3), {1, 1, 1, 1});
    TPoint4 du{}, dv{};
    // z = u·v
    expectPoint(patch.evaluate(0.5, 0.25, du, dv), {0.5, 0.25, 0.125, 1});
    // dz/du = v = 0.25 and dz/dv = u = 0.5.
    expectPoint(du, {1, 0, 0.25, 0});
    expectPoint(dv, {0, 1, 0.5, 0});

    // Raising v to degree 4 resets the net, so the patch is flat again and maps (u, v) to itself.
    patch.setDegree(1, 4);
    expectPoint(patch.evaluate(0.2, 0.9, du, dv), {0.2, 0.9, 0, 1});
    expectPoint(du, {1, 0, 0, 0});
    expectPoint(dv, {0, 1, 0, 0});
}

TEST(BezierPatchTest, EvaluateLeavesTheNetAlone) {
    TBezierPatch patch;
    TPoint4 du{}, dv{};
    patch.evaluate(0.3, 0.6, du, dv);
    // evaluate must not write into the net.
    expectDefaultNet(patch);
}

TEST(BezierPatchTest, SetDegreeResetsToTheDefaultNetOfTheNewDegree) {
    TBezierPatch patch;
    patch.setDegree(0, 3);
    EXPECT_EQ(patch.degree(0), 3);
    EXPECT_EQ(patch.degree(1), 2);
    for (unsigned index = 0; index < 12; ++index) {
        const unsigned i = index % 4, j = index / 4;
        // New net of degree 3 in u: index = i + 4j at (i/3, j/2, 0).
        expectPoint(patch.controlPoint(TIndex(true, index)), {i / 3.0, j / 2.0, 0, 1});
    }
    expectPoint(patch.controlPoint(TIndex(true, 5)), {1.0 / 3, 0.5, 0, 1});
    // 12 points, so index 12 is out of range.
    EXPECT_THROW(patch.controlPoint(TIndex(true, 12)), std::out_of_range);

    // The same degree again still discards the edit.
    patch.setControlPoint(TIndex(true, 5), {7, 7, 7, 7});
    patch.setDegree(0, 3);
    expectPoint(patch.controlPoint(TIndex(true, 5)), {1.0 / 3, 0.5, 0, 1});

    // Back down: the surplus points go.
    patch.setDegree(0, 2);
    expectDefaultNet(patch);
}

// Also in a direction that would fail the assertion: the degree is looked at first.
class BezierDegreeZeroTest : public ::testing::TestWithParam<int> {};

// Degree 0 is refused before the direction is checked, so direction 7 returns instead of aborting.
TEST_P(BezierDegreeZeroTest, ChangesNothing) {
    const int dir = GetParam();
    TBezierPatch patch;
    patch.setControlPoint(TIndex(true, 4), {1, 2, 3, 1});
    patch.evaluateAll();
    patch.setDegree(dir, 0);
    EXPECT_EQ(patch.degree(0), 2);
    EXPECT_EQ(patch.degree(1), 2);
    // Nothing changed, so the sampling stays current.
    EXPECT_TRUE(patch.isEvaluated()) << dir;
    expectPoint(patch.controlPoint(TIndex(true, 4)), {1, 2, 3, 1});
}

INSTANTIATE_TEST_SUITE_P(Directions, BezierDegreeZeroTest, ::testing::Values(0, 1, 7),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "direction" + std::to_string(info.param);
                         });

TEST(BezierPatchTest, NegativeDegreeIsRefusedLikeZero) {
    TBezierPatch patch;
    // A degree below 1 is refused; net and degree stay.
    patch.setDegree(1, -2);
    EXPECT_EQ(patch.degree(1), 2);
    expectDefaultNet(patch);
}

TEST(BezierPatchTest, ClearPutsTheDefaultNetBackAndKeepsTheDegrees) {
    TBezierPatch patch;
    patch.setDegree(1, 3);
    patch.setControlPoint(TIndex(true, 0), {4, 4, 4, 2});
    patch.evaluateAll();
    // clear resets positions and the evaluated flag, but not the degrees.
    patch.clear();
    EXPECT_FALSE(patch.isEvaluated());
    EXPECT_EQ(patch.degree(1), 3);
    expectPoint(patch.controlPoint(TIndex(true, 0)), {0, 0, 0, 1});
    // With degree 3 in v and 3 points per row, index 3 is column 0, row 1, at v = 1/3.
    expectPoint(patch.controlPoint(TIndex(true, 3)), {0, 1.0 / 3, 0, 1});
}

TEST(BezierPatchTest, ControlPointsAreStoredHomogeneous) {
    TBezierPatch patch;
    // Stored as given, not divided: (1, 2, 3) at weight 2.
    patch.setControlPoint(TIndex(true, 8), {2, 4, 6, 2});
    expectPoint(patch.controlPoint(TIndex(true, 8)), {2, 4, 6, 2});
}

TEST(BezierPatchTest, InvalidIndicesAreRefused) {
    TBezierPatch patch;
    patch.evaluateAll();
    // An invalid TIndex throws with this message; one past the net throws std::out_of_range.
    expectThrownMessage([&] { patch.controlPoint(TIndex(false, 0)); }, "Ivalid index");
    expectThrownMessage(
        [&] {
            patch.setControlPoint(TIndex(false, 4), {9, 9, 9, 9});
        },
        "Ivalid index");
    EXPECT_THROW(patch.controlPoint(TIndex(true, 9)), std::out_of_range);
    EXPECT_THROW(patch.setControlPoint(TIndex(true, 9), {9, 9, 9, 9}), std::out_of_range);
    // Nothing was stored, and the sampling is still current.
    expectDefaultNet(patch);
    // Refused writes leave the flag untouched.
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(BezierPatchDeathTest, OtherDirectionsFailTheAssertion) {
    TBezierPatch patch;
    // Directions other than 0 and 1 abort, with a message that must contain bezierPatch.
    EXPECT_DEATH(patch.degree(7), "bezierPatch");
    EXPECT_DEATH(patch.setDegree(7, 1), "bezierPatch");
    EXPECT_DEATH(patch.degree(-1), "bezierPatch");
}

TEST(BezierPatchTest, FindsControlPointsByArrayIndex) {
    TBezierPatch patch;
    patch.setControlPoint(TIndex(true, 7), {1, 2, 0, 2}); // drawn at (0.5, 1, 0)
    const TPoint4 up{0, 0, 1, 0};
    // The pick point lies 5 away along up yet within 0.05 across it, so only the offset across up
    // counts, measured to the divided position (0.5, 1, 0); the result is the array index 7.
    const TIndex found = patch.findControlPoint({0.51, 0.99, 5, 1}, up, 0.05);
    EXPECT_TRUE(found.isValid());
    EXPECT_EQ(found.index(), 7u);
    // No point lies near (0.25, 0.25): the answer is the invalid index 0.
    EXPECT_EQ(patch.findControlPoint({0.25, 0.25, 5, 1}, up, 0.05), TIndex(false, 0));
}

TEST(BezierPatchTest, SamplesTheGridWithNormals) {
    TBezierPatch patch;
    patch.setSamples(5);
    patch.evaluateAll();
    ASSERT_TRUE(patch.isEvaluated());
    const auto& points = patch.samplePoints();
    const auto& normals = patch.sampleNormals();
    ASSERT_EQ(points.size(), 25u);
    for (int l = 0; l < 5; ++l)
        for (int k = 0; k < 5; ++k) {
            // Sample k + 5l at (k/4, l/4); its normal is du × dv = (1, 0, 0) × (0, 1, 0).
            expectPoint(points[k + l * 5], {k / 4.0, l / 4.0, 0, 1});
            expectPoint(normals[k + l * 5], {0, 0, 1, 0});
        }
}

TEST(BezierPatchTest, StoresSamplesDividedAndNormalsUnnormalised) {
    TBezierPatch patch;
    patch.setSamples(3);
    patch.setControlPoint(TIndex(true, 4), {1, 1, 0, 2});
    // Stretch the patch to twice its size in x: the normal grows with the area.
    for (unsigned i : {1u, 2u, 4u, 5u, 7u, 8u}) {
        // Columns 1 and 2 have their homogeneous x doubled, which doubles the position's x.
        TPoint4 p = patch.controlPoint(TIndex(true, i));
        p.x *= 2;
        patch.setControlPoint(TIndex(true, i), p);
    }
    patch.evaluateAll();
    // Sample 4 is the middle, u = v = 0.5: w = 5/4 as in the weighted case, and the point divides
    // back to (1, 0.5, 0).
    expectPoint(patch.samplePoints()[4], {1, 0.5, 0, 1});
    // du = (2 · 0.8, 0, 0) and dv = (0, 0.8, 0), so the cross product has z = 2 · 0.8 · 0.8, not
    // normalised to 1.
    expectPoint(patch.sampleNormals()[4], {0, 0, 2 * 0.8 * 0.8, 0});
}

struct SampleCountCase {
    const char* name;
    int count;
    // count² entries, or none for a count below 1.
    std::size_t entries;
};

void PrintTo(const SampleCountCase& c, std::ostream* out) {
    *out << c.name;
}

class BezierSampleCountTest : public ::testing::TestWithParam<SampleCountCase> {};

TEST_P(BezierSampleCountTest, SetSamplesResizesTheGridsAndClearsEvaluated) {
    const SampleCountCase& c = GetParam();
    TBezierPatch patch;
    patch.evaluateAll();
    patch.setSamples(c.count);
    EXPECT_FALSE(patch.isEvaluated()) << c.count;
    EXPECT_EQ(patch.samplePoints().size(), c.entries) << c.count;
    EXPECT_EQ(patch.sampleNormals().size(), c.entries) << c.count;
}

INSTANTIATE_TEST_SUITE_P(Counts, BezierSampleCountTest,
                         ::testing::Values(SampleCountCase{"five", 5, 25},
                                           SampleCountCase{"one", 1, 1},
                                           SampleCountCase{"zero", 0, 0},
                                           SampleCountCase{"thirty", 30, 900},
                                           SampleCountCase{"negative", -3, 0}),
                         [](const ::testing::TestParamInfo<SampleCountCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(BezierPatchTest, SameSampleCountKeepsTheSampling) {
    TBezierPatch patch;
    patch.evaluateAll();
    patch.setSamples(20);
    // The same count keeps the grids and the flag.
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(BezierPatchTest, GrowingTheGridKeepsItsFirstEntries) {
    TBezierPatch patch;
    patch.setSamples(2);
    patch.evaluateAll();
    patch.setSamples(3);
    const auto& points = patch.samplePoints();
    ASSERT_EQ(points.size(), 9u);
    expectPoint(points[3], {1, 1, 0, 1}); // stale until the next sampling
    // New entries start at zero.
    expectPoint(points[8], {0, 0, 0, 0});
}

TEST(BezierPatchTest, OneSampleSamplesNothing) {
    TBezierPatch patch;
    patch.setSamples(1);
    patch.evaluateAll();
    // With one sample evaluateAll does nothing and the flag stays false.
    EXPECT_FALSE(patch.isEvaluated());
    ASSERT_EQ(patch.samplePoints().size(), 1u);
    // The single entry is left zero.
    expectPoint(patch.samplePoints()[0], {0, 0, 0, 0});
}

TEST(BezierPatchTest, SetDomainSamplesPartOfThePatch) {
    TBezierPatch patch;
    patch.setSamples(3);
    patch.evaluateAll();
    // Only u is halved: sample k lies at u = k · 0.25, and x equals u on the default net.
    patch.setDomain(0, 0.5, 0, 1);
    EXPECT_FALSE(patch.isEvaluated());
    patch.evaluateAll();
    const auto& points = patch.samplePoints();
    for (int l = 0; l < 3; ++l)
        for (int k = 0; k < 3; ++k)
            expectPoint(points[k + l * 3], {k * 0.25, l * 0.5, 0, 1});
}

struct MutatorCase {
    const char* what;
    void (*change)(TBezierPatch&);
};

void PrintTo(const MutatorCase& c, std::ostream* out) {
    *out << c.what;
}

class BezierMutatorTest : public ::testing::TestWithParam<MutatorCase> {};

TEST_P(BezierMutatorTest, ClearsEvaluated) {
    const MutatorCase& c = GetParam();
    TBezierPatch patch;
    patch.evaluateAll();
    ASSERT_TRUE(patch.isEvaluated());
    c.change(patch);
    EXPECT_FALSE(patch.isEvaluated()) << c.what;
}

// setDegree(1, 2) and setDomain(0, 1, 0, 1) repeat the current values and still clear the flag.
INSTANTIATE_TEST_SUITE_P(
    Mutators, BezierMutatorTest,
    ::testing::Values(MutatorCase{"setControlPoint",
                                  [](TBezierPatch& p) { p.setControlPoint(TIndex(true, 0), {}); }},
                      MutatorCase{"setDegree", [](TBezierPatch& p) { p.setDegree(1, 2); }},
                      MutatorCase{"clear", [](TBezierPatch& p) { p.clear(); }},
                      MutatorCase{"resetNet", [](TBezierPatch& p) { p.resetNet(); }},
                      MutatorCase{"setDomain", [](TBezierPatch& p) { p.setDomain(0, 1, 0, 1); }},
                      MutatorCase{"setSamples", [](TBezierPatch& p) { p.setSamples(4); }}),
    [](const ::testing::TestParamInfo<MutatorCase>& info) { return std::string(info.param.what); });

TEST(BezierPatchTest, SetSmoothDoesNotForceASampling) {
    TBezierPatch patch;
    patch.evaluateAll();
    // The shading choice does not touch the samples, so the flag stays.
    patch.setSmooth(false);
    EXPECT_FALSE(patch.isSmooth());
    EXPECT_TRUE(patch.isEvaluated());
    patch.setSmooth(true);
    EXPECT_TRUE(patch.isSmooth());
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(BezierPatchTest, CopiesAreIndependent) {
    // The composite surfaces hold their Bézier parts by value.
    TBezierPatch original;
    TBezierPatch copy = original;
    // Editing the copy must leave the original's net as it was.
    copy.setControlPoint(TIndex(true, 4), {0, 0, 5, 1});
    expectDefaultNet(original);
}

// The sampled grid against evaluate, the per-point algorithm it replaces.

struct OracleCase {
    std::string name;
    std::function<TBezierPatch()> make;
    int samples;
    bool ownDomain; // false: the domain the net came with (the cyclide's halves)
    // For an as-built net these are not set on the patch; they only tell the test where the grid's
    // samples lie.
    double uStart, uEnd, vStart, vEnd;
    std::size_t slices = 1; // tests that share the rows of the grid between them
};

OracleCase onUnitSquare(std::string name, std::function<TBezierPatch()> make, int samples,
                        std::size_t slices = 1) {
    // Sets the unit square as the domain explicitly.
    return {std::move(name), std::move(make), samples, true, 0, 1, 0, 1, slices};
}

OracleCase asBuilt(std::string name, std::function<TBezierPatch()> make, int samples, double uEnd) {
    // Keeps the net's domain; only the u end varies, 0.5 for the halves and the blend parts.
    return {std::move(name), std::move(make), samples, false, 0, uEnd, 0, 1};
}

// One case's rows, as one test compares them.
struct OracleSlice {
    OracleCase net;
    TRowSlice rows;
};

void PrintTo(const OracleSlice& c, std::ostream* out) {
    *out << c.net.name << sliceSuffix(c.rows, std::size_t(c.net.samples));
}

std::string nameOf(const ::testing::TestParamInfo<OracleSlice>& info) {
    return info.param.net.name + sliceSuffix(info.param.rows, std::size_t(info.param.net.samples));
}

// One test per row slice of each case.
std::vector<OracleSlice> sliced(const std::vector<OracleCase>& cases) {
    std::vector<OracleSlice> all;
    for (const OracleCase& c : cases)
        for (const TRowSlice& rows : rowSlices(std::size_t(c.samples), c.slices))
            all.push_back({c, rows});
    return all;
}

// The patch of a case, sampled.
TBezierPatch sampled(const OracleCase& c) {
    // Domain and sample count are set before evaluateAll, since each of them clears the flag.
    TBezierPatch patch = c.make();
    if (c.ownDomain)
        patch.setDomain(c.uStart, c.uEnd, c.vStart, c.vEnd);
    patch.setSamples(c.samples);
    patch.evaluateAll();
    return patch;
}

// The parameter of sample k of n between start and end, as the grid places it.
double sampleParameter(double start, double end, std::size_t k, std::size_t n) {
    // k/(n − 1) first, then the span: start 0.2, end 0.7, n 31, k 15 gives 0.2 + 0.5 · 0.5 = 0.45.
    // n = 1 would divide zero by zero; no case has it, and a reversed domain counts down from
    // start.
    return start + (double(k) / double(n - 1)) * (end - start);
}

std::string sampleName(std::size_t k, std::size_t l) {
    return "sample (" + std::to_string(k) + ", " + std::to_string(l) + ")";
}

class BezierSamplingOracleTest : public ::testing::TestWithParam<OracleSlice> {};

TEST_P(BezierSamplingOracleTest, EverySampleAndNormalIsThatOfEvaluate) {
    const OracleCase& c = GetParam().net;
    const TBezierPatch patch = sampled(c);
    ASSERT_TRUE(patch.isEvaluated());
    const std::size_t n = std::size_t(c.samples);
    ASSERT_EQ(patch.samplePoints().size(), n * n);
    for (std::size_t l = GetParam().rows.first; l < GetParam().rows.end; ++l)
        for (std::size_t k = 0; k < n; ++k) {
            const double u = sampleParameter(c.uStart, c.uEnd, k, n);
            const double v = sampleParameter(c.vStart, c.vEnd, l, n);
            TPoint4 du{}, dv{};
            // evaluate's point is homogeneous; the grid holds it divided.
            const TPoint4 s = patch.evaluate(u, v, du, dv);
            const std::string where = sampleName(k, l);
            EXPECT_TRUE(matchesOracle(patch.samplePoints()[k + l * n], divideByWeight(s))) << where;
            // Normals are compared unnormalised with du × dv.
            EXPECT_TRUE(matchesOracle(patch.sampleNormals()[k + l * n], cross(du, dv)))
                << where << " normal";
        }
}

TBezierPatch cyclidePart(int index, double a, double e, double k, bool half) {
    // One part of a TCyclide with the given settings, whole or halved.
    TCyclide cyclide;
    cyclide.setA(a);
    cyclide.setE(e);
    cyclide.setK(k);
    cyclide.setHalf(half);
    return cyclide.part(index);
}

TBezierPatch blendPart(int index) {
    // The cylinder-plane blend at slant 55, one of its parts.
    TCylinderPlane cylinderPlane;
    cylinderPlane.setSlant(55);
    return cylinderPlane.blendPart().part(index);
}

// The nets with every weight in [0.5, 2]: both the oracle and the accuracy test take them.
std::vector<OracleCase> wellConditionedNets() {
    // largestDegrees is split into 8 row slices; domain samples v beyond [0, 1], from -0.1 to 1.3.
    return {
        onUnitSquare(
            "defaultNet", [] { return TBezierPatch(); }, 20),
        onUnitSquare(
            "rational", [] { return rationalNet(3, 5, 1); }, 99),
        onUnitSquare(
            "rationalTwoSamples", [] { return rationalNet(3, 5, 2); }, 2),
        onUnitSquare(
            "bilinear", [] { return rationalNet(1, 1, 3); }, 9),
        onUnitSquare(
            "linearInU", [] { return rationalNet(1, 6, 4); }, 17),
        onUnitSquare(
            "linearInV", [] { return rationalNet(7, 1, 5); }, 2),
        onUnitSquare(
            "largestDegrees", [] { return rationalNet(40, 40, 6); }, 99, 8),
        onUnitSquare(
            "largestByLinear", [] { return rationalNet(40, 1, 8); }, 99),
        OracleCase{"domain", [] { return rationalNet(4, 3, 9); }, 31, true, 0.2, 0.7, -0.1, 1.3},
        asBuilt(
            "plane", [] { return TCylinderPlane().planePart(); }, 99, 1)};
}

// The well-conditioned nets and those with points at infinity, where evaluate is the
// reference.
std::vector<OracleCase> hardNets() {
    std::vector<OracleCase> nets = wellConditionedNets();
    // reversedDomain runs both directions backwards; the cyclide and blend parts keep their own
    // domains.
    const std::vector<OracleCase> atInfinity = {
        onUnitSquare("pointsAtInfinity", netWithPointsAtInfinity, 99),
        onUnitSquare("pointsAtInfinityTwoSamples", netWithPointsAtInfinity, 2),
        OracleCase{"reversedDomain", netWithPointsAtInfinity, 12, true, 0.9, 0.1, 1, 0},
        asBuilt(
            "cyclidePart0", [] { return cyclidePart(0, 0.8, 0.2, 0.3, false); }, 99, 1),
        asBuilt(
            "cyclidePart1", [] { return cyclidePart(1, 0.8, 0.2, 0.3, false); }, 20, 1),
        asBuilt(
            "cyclidePart2", [] { return cyclidePart(2, 0.8, 0.2, 0.3, false); }, 2, 1),
        asBuilt(
            "cyclidePart3", [] { return cyclidePart(3, 0.7, 0.35, 0.4, false); }, 99, 1),
        asBuilt(
            "halfCyclidePart1", [] { return cyclidePart(1, 0.8, 0.2, 0.3, true); }, 99, 0.5),
        asBuilt(
            "halfCyclidePart3", [] { return cyclidePart(3, 0.8, 0.2, 0.3, true); }, 2, 0.5),
        asBuilt(
            "blendPart1", [] { return blendPart(1); }, 99, 0.5),
        asBuilt(
            "blendPart3", [] { return blendPart(3); }, 33, 0.5)};
    nets.insert(nets.end(), atInfinity.begin(), atInfinity.end());
    return nets;
}

INSTANTIATE_TEST_SUITE_P(HardNets, BezierSamplingOracleTest,
                         ::testing::ValuesIn(sliced(hardNets())), nameOf);

// The sampled grid and evaluate against the surface itself, in long double: on nets whose
// weights lie in [0.5, 2] every point and normal of both lies near it, and the sampler's
// normals are no further from it than twice evaluate's.

class BezierAccuracyTest : public ::testing::TestWithParam<OracleSlice> {};

TEST_P(BezierAccuracyTest, SamplesAreAsAccurateAsEvaluate) {
    const OracleCase& c = GetParam().net;
    const TBezierPatch patch = sampled(c);
    ASSERT_TRUE(patch.isEvaluated());
    // The long-double reference built from the patch's own net.
    const reference::TBezierPatchReference surface(patch);
    const std::size_t n = std::size_t(c.samples);
    reference::TAccuracy fast, oracle;
    for (std::size_t l = GetParam().rows.first; l < GetParam().rows.end; ++l) {
        const double v = sampleParameter(c.vStart, c.vEnd, l, n);
        // One reference row per v, reused for every u in it.
        const reference::TBezierPatchReference::TRow row = surface.row(v);
        for (std::size_t k = 0; k < n; ++k) {
            const double u = sampleParameter(c.uStart, c.uEnd, k, n);
            const reference::TSample exact = row.at(u);
            TPoint4 du{}, dv{};
            const TPoint4 point = divideByWeight(patch.evaluate(u, v, du, dv));
            const TPoint4 normal = cross(du, dv);
            const std::size_t s = k + l * n;
            const std::string where = sampleName(k, l);
            // Both the grid and evaluate must lie near the reference at each sample.
            EXPECT_TRUE(reference::nearTheReference(patch.samplePoints()[s],
                                                    patch.sampleNormals()[s], exact))
                << where;
            EXPECT_TRUE(reference::nearTheReference(point, normal, exact)) << where << " evaluate";
            // The totals feed the comparison of the two methods at the end.
            fast.add(patch.samplePoints()[s], patch.sampleNormals()[s], exact);
            oracle.add(point, normal, exact);
        }
    }
    EXPECT_TRUE(reference::asAccurateAs(fast, oracle));
}

std::vector<OracleCase> accuracyNets() {
    std::vector<OracleCase> nets = wellConditionedNets();
    // Degree 1 by 40 enters only the accuracy test.
    nets.push_back(onUnitSquare(
        "linearByLargest", [] { return rationalNet(1, 40, 18); }, 99));
    return nets;
}

INSTANTIATE_TEST_SUITE_P(WeightsNearOne, BezierAccuracyTest,
                         ::testing::ValuesIn(sliced(accuracyNets())), nameOf);

TEST(BezierPatchTest, ResamplingReusesTheGrids) {
    TBezierPatch patch = rationalNet(3, 3, 10);
    patch.evaluateAll();
    const TPoint4* before = patch.samplePoints().data();
    patch.setControlPoint(TIndex(true, 5), {0, 0, 1, 1});
    patch.evaluateAll();
    // Resampling at the same grid size keeps the same storage: the data pointer does not move.
    EXPECT_EQ(patch.samplePoints().data(), before);
}

} // namespace
