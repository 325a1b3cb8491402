/*
 * Tests the patch model's shared pieces. It covers TIndex equality and copying, TBarycentric
 * keeping u + v + w = 1, the sqr and absolute helpers, TPatch's sample-count hook, and
 * TPatch::bezierCurvePoint, which returns a homogeneous point and writes its derivative into an
 * out-parameter. It also covers ray picking of the nearest control point, divideByWeight,
 * sampleBezierCurve, rationalDerivative, and TBernsteinTable checked against the closed form. Each
 * parameterised suite has a PrintTo and a name so that gtest reports its cases by name.
 */
#include "patch.h"
#include "bernstein.h"
#include "picking.h"
#include "rationalDerivative.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// One row of the equality table; name is both the printed case and the test name.
struct EqualityCase {
    const char* name;
    TIndex left, right;
    bool equal;
};

void PrintTo(const EqualityCase& c, std::ostream* out) {
    *out << c.name;
}

class IndexEqualityTest : public ::testing::TestWithParam<EqualityCase> {};

TEST_P(IndexEqualityTest, IgnoresTheIndexOfInvalidValues) {
    const EqualityCase& c = GetParam();
    EXPECT_EQ(c.left == c.right, c.equal) << c.left.index() << " " << c.right.index();
    EXPECT_EQ(c.left != c.right, !c.equal);
}

// Two invalid indices compare equal whatever their index; valid and invalid differ even at the
// same index.
INSTANTIATE_TEST_SUITE_P(
    Cases, IndexEqualityTest,
    ::testing::Values(EqualityCase{"bothInvalid", TIndex(false, 5), TIndex(false, 7), true},
                      EqualityCase{"invalidAndValid", TIndex(false, 0), TIndex(true, 0), false},
                      EqualityCase{"validAndInvalid", TIndex(true, 3), TIndex(false, 3), false},
                      EqualityCase{"sameValid", TIndex(true, 3), TIndex(true, 3), true},
                      EqualityCase{"otherValid", TIndex(true, 3), TIndex(true, 4), false}),
    [](const ::testing::TestParamInfo<EqualityCase>& info) { return info.param.name; });

// The copy keeps index 9 even though the index is invalid.
TEST(IndexTest, KeepsBothFields) {
    const TIndex index(false, 9);
    const TIndex copy(index);
    EXPECT_FALSE(copy.isValid());
    EXPECT_EQ(copy.index(), 9u);
}

TEST(BarycentricTest, KeepsTheSumAtOne) {
    TBarycentric b(0.2, 0.3);
    // 1 − 0.2 − 0.3 = 0.5.
    EXPECT_DOUBLE_EQ(b.w(), 0.5);
    b.setW(0.1);
    // setW keeps u and moves v: 1 − 0.2 − 0.1 = 0.7.
    EXPECT_DOUBLE_EQ(b.u(), 0.2);
    EXPECT_DOUBLE_EQ(b.v(), 0.7);

    TBarycentric c(0.2, 0.3);
    // setU keeps v = 0.3 and moves w to 1 − 0.6 − 0.3 = 0.1.
    c.setU(0.6);
    EXPECT_DOUBLE_EQ(c.w(), 0.1);
    c.setV(0.5);
    // The expected value is written in the same order of operations so that rounding matches.
    EXPECT_DOUBLE_EQ(c.w(), (1 - 0.6) - 0.5);

    // Coordinates outside the triangle are kept as given: w = 1 − 2 − 3 = −4.
    const TBarycentric outside(2.0, 3.0);
    EXPECT_EQ(outside.u(), 2.0);
    EXPECT_EQ(outside.w(), -4.0);
}

TEST(HelpersTest, SquareAndAbsolute) {
    EXPECT_EQ(sqr(-3.0), 9.0);
    EXPECT_EQ(absolute(-2.5), 2.5);
    EXPECT_EQ(absolute(2.5), 2.5);
    // absolute must return −0.0 with its sign bit still set and pass NaN through, which a plain
    // fabs would not do for −0.0.
    EXPECT_TRUE(std::signbit(absolute(-0.0)));
    EXPECT_TRUE(std::isnan(absolute(std::numeric_limits<double>::quiet_NaN())));
}

// A patch that only counts the calls of its hook.
class HookPatch : public TPatch {
public:
    // One hook call: the two arguments and samples() as the hook saw it.
    struct Call {
        int oldCount, newCount, seen;
    };
    std::vector<Call> hooks;

    void samplesChanged(int oldCount, int newCount) override {
        hooks.push_back({oldCount, newCount, samples()});
    }
    // The remaining overrides are empty or fixed, since only setSamples and the hook are under
    // test.
    TPoint4 controlPoint(const TIndex&) const override { return {}; }
    void setControlPoint(const TIndex&, TPoint4) override {}
    int degree(int) const override { return 0; }
    void setDegree(int, int) override {}
    double knot(int, int) const override { return 0; }
    void setKnot(int, int, double) override {}
    int knotCount(int) const override { return 0; }
    TIndex findControlPoint(const TPoint4&, const TPoint4&, double) const override {
        return TIndex(false, 0);
    }
    void draw(const TIndex&, const TBarycentric&, int) override {}
    void clear() override {}
};

TEST(PatchTest, SetSamplesCallsTheHookOnlyOnAChange) {
    HookPatch patch;
    // A new patch starts with 20 samples, so setting 20 is no change.
    EXPECT_EQ(patch.samples(), 20);
    patch.setSamples(20);
    EXPECT_TRUE(patch.hooks.empty());
    patch.setSamples(7);
    ASSERT_EQ(patch.hooks.size(), 1u);
    EXPECT_EQ(patch.hooks[0].oldCount, 20);
    EXPECT_EQ(patch.hooks[0].newCount, 7);
    EXPECT_EQ(patch.hooks[0].seen, 7); // the new count is stored before the hook runs
    patch.setSamples(7);
    EXPECT_EQ(patch.hooks.size(), 1u);
}

TEST(BezierCurvePointTest, SmallCurves) {
    const TPoint4 zero{0, 0, 0, 0};
    TPoint4 d{9, 9, 9, 9};
    // An empty polygon gives a zero point and a zero derivative.
    expectPoint(TPatch::bezierCurvePoint(0.3, {}, d), zero);
    expectPoint(d, zero);

    d = {9, 9, 9, 9};
    const TPoint4 p{1, 2, 3, 4};
    // A single point is returned as it is, with derivative 0.
    expectPoint(TPatch::bezierCurvePoint(0.3, {p}, d), p);
    expectPoint(d, zero);

    const TPoint4 q{3, 2, 1, 2};
    // Degree 1 at 0.25: p + 0.25·(q − p) = (1.5, 2, 2.5, 3.5), and the derivative is q − p.
    expectPoint(TPatch::bezierCurvePoint(0.25, {p, q}, d), {1.5, 2, 2.5, 3.5});
    expectPoint(d, {2, 0, -2, -2});

    // Degree 2 at 0.5: the first level gives (0.5, 0.5) and (1.5, 0.5), their midpoint is (1,
    // 0.5), and the derivative is 2·(1, 0) = (2, 0).
    expectPoint(TPatch::bezierCurvePoint(0.5, {{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}}, d),
                {1, 0.5, 0, 1});
    expectPoint(d, {2, 0, 0, 0});
}

TEST(BezierCurvePointTest, ExtrapolatesAndLeavesItsArgument) {
    const std::vector<TPoint4> points{{0, 0, 0, 1}, {1, 1, 0, 1}, {2, 0, 0, 1}};
    const std::vector<TPoint4> copy = points;
    // x(t) = 2t, y(t) = 2t(1 - t)
    expectPoint(TPatch::bezierCurvePoint(2.0, points), {4, -4, 0, 1});
    expectPoint(TPatch::bezierCurvePoint(-1.0, points), {-2, -4, 0, 1});
    // The polygon passed in is left as it was.
    for (std::size_t i = 0; i < points.size(); ++i)
        expectPoint(points[i], copy[i]);
}

TEST(BezierCurvePointTest, StaysHomogeneous) {
    // A quarter circle: weights 1, 1/√2·…; the point comes back undivided.
    const std::vector<TPoint4> points{{1, 0, 0, 1}, {2, 2, 0, 2}, {0, 1, 0, 1}};
    TPoint4 d{};
    const TPoint4 p = TPatch::bezierCurvePoint(0.5, points, d);
    // The first level gives (1.5, 1, 0, 1.5) and (1, 1.5, 0, 1.5); their midpoint is the undivided
    // point, and 2·((1, 1.5) − (1.5, 1)) = (−1, 1) is the derivative.
    expectPoint(p, {1.25, 1.25, 0, 1.5});
    expectPoint(d, {-1, 1, 0, 0});
}

// One picking case: the net, the ray, the tolerance, and the index expected.
struct SearchCase {
    const char* what;
    std::vector<TPoint4> net;
    TPoint4 origin, direction;
    double tolerance;
    bool valid;
    unsigned index;
};

void PrintTo(const SearchCase& c, std::ostream* out) {
    *out << c.what;
}

class NearestPointTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(NearestPointTest, FindsTheNearestPointToTheLine) {
    const SearchCase& c = GetParam();
    const TIndex found = findNearestControlPoint(c.net, c.origin, c.direction, c.tolerance);
    EXPECT_EQ(found.isValid(), c.valid) << c.what;
    EXPECT_EQ(found.index(), c.index) << c.what;
}

// Only x, y, z of the direction take part, as the last case checks.
const TPoint4 down{0, 0, 20, 0}; // rays parallel to z, pointing up at the viewer

INSTANTIATE_TEST_SUITE_P(
    Cases, NearestPointTest,
    ::testing::Values(
        SearchCase{"empty net", {}, {0, 0, 12, 1}, down, 0.05, false, 0},
        SearchCase{"nearest of three",
                   {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}},
                   {1.01, 0, 12, 1},
                   down,
                   0.05,
                   true,
                   1},
        SearchCase{"first of two at equal distance",
                   {{0, 0, 0, 1}, {1, 0, 5, 1}, {1, 0, -5, 1}},
                   {1, 0.01, 12, 1},
                   down,
                   0.05,
                   true,
                   1},
        SearchCase{"exactly at the tolerance", {{0.5, 0, 0, 1}}, {0, 0, 3, 1}, down, 0.5, true, 0},
        SearchCase{
            "just beyond the tolerance", {{0.5, 0, 0, 1}}, {0, 0, 3, 1}, down, 0.49, false, 0},
        SearchCase{"behind the origin", {{0, 0, 50, 1}}, {0, 0, 12, 1}, down, 0.05, true, 0},
        SearchCase{"divided by w", {{2, 4, 6, 2}}, {1, 2, 0, 1}, down, 0.01, true, 0},
        SearchCase{"at infinity judged raw", {{1, 0, 0, 0}}, {1, 0, 0, 1}, down, 0.01, true, 0},
        SearchCase{"NaN never wins",
                   {{std::nan(""), 0, 0, 1}, {0, 0, 0, 1}},
                   {0, 0, 1, 1},
                   down,
                   0.05,
                   true,
                   1},
        SearchCase{"far away", {{0, 0, 0, 1}}, {1, 1, 0, 1}, down, 0.05, false, 0},
        SearchCase{"only x, y, z of the ray count",
                   {{0, 0, 0, 1}},
                   {0, 0, 1, 7},
                   {0, 0, 1, 3},
                   0.05,
                   true,
                   0}));

// The point lies exactly 1000 from the ray, the same tie that is accepted at 0.5 when the
// tolerance is 0.5, yet here nothing is found.
TEST(NearestPointTest, ToleranceWithoutCandidate) {
    // Nothing comes within the starting bound; a huge tolerance still finds nothing.
    const TIndex found = findNearestControlPoint({{1000, 0, 0, 1}}, {0, 0, 0, 1}, down, 1000.0);
    EXPECT_FALSE(found.isValid());
}

TEST(DivideByWeightTest, DividesAllFourOrNothing) {
    // (2, 4, 6, 2)/2 = (1, 2, 3, 1).
    expectPoint(divideByWeight({2, 4, 6, 2}), {1, 2, 3, 1});
    // With w = 0 nothing is divided and the point comes back unchanged.
    expectPoint(divideByWeight({1, 0, 0, 0}), {1, 0, 0, 0});
}

} // namespace

namespace {

TEST(SampleBezierCurveTest, SamplesTheWholeCurveDivided) {
    const std::vector<TPoint4> polygon{{0, 0, 0, 1}, {2, 2, 0, 2}, {2, 0, 0, 1}};
    // Three samples at t = 0, 0.5, 1; fewer than two give no samples at all.
    const std::vector<TPoint4> samples = sampleBezierCurve(polygon, 3);
    ASSERT_EQ(samples.size(), 3u);
    expectPoint(samples[0], {0, 0, 0, 1});
    // The first level gives (1, 1, 0, 1.5) and (2, 1, 0, 1.5), so the midpoint (1.5, 1, 0, 1.5)
    // divides to (1, 2/3, 0, 1).
    expectPoint(samples[1], {1, 2.0 / 3, 0, 1}); // (1.5, 1, 0, 1.5) divided
    expectPoint(samples[2], {2, 0, 0, 1});
    EXPECT_TRUE(sampleBezierCurve(polygon, 1).empty());
    EXPECT_TRUE(sampleBezierCurve(polygon, 0).empty());
}

} // namespace

namespace {

TEST(RationalDerivativeTest, WeightsEnterAsFactors) {
    // The last level of the weighted default net: degree 2, both ends finite.
    const TPoint4 a{0.25, 0.25, 0, 1.5 / 2}, b{0.5, 0.5, 0, 0.75};
    const TPoint4 s = lerp(a, b, 0.5);
    const TPoint4 d = rationalDerivative(a, b, 2, s);
    // Here wa = wb = 0.75 and ws = 0.75, so factor = 2, and the expected value is 2·((2/3, 2/3) −
    // (1/3, 1/3)) = (2/3, 2/3, 0, 0).
    const double factor = 2 * b.w * a.w / sqr(s.w);
    expectPoint(d, {factor * (b.x / b.w - a.x / a.w), factor * (b.y / b.w - a.y / a.w), 0, 0});
}

TEST(RationalDerivativeTest, NextToAPointAtInfinityIsTheTrueTangent) {
    // The semicircle (1, 0), direction (0, 1), (-1, 0) at its start: the tangent is
    // (0, 2), not a blend of the direction with the position.
    const TPoint4 start{1, 0, 0, 1}, infinity{0, 1, 0, 0};
    // The first test's form equals n·(wa·b − wb·a)/ws², which stays finite at wb = 0: 2·(1·(0, 1,
    // 0) − 0)/1 = (0, 2, 0).
    const TPoint4 d = rationalDerivative(start, infinity, 2, start);
    expectPoint(d, {0, 2, 0, 0});
    // The same on the other side of the direction, at the end of the semicircle.
    const TPoint4 end{-1, 0, 0, 1};
    // Here wa = 0 and wb = 1: 2·(0 − 1·(0, 1, 0))/1 = (0, −2, 0).
    expectPoint(rationalDerivative(infinity, end, 2, end), {0, -2, 0, 0});
}

} // namespace

namespace {

// B^n_i(t) by its closed form, for small degrees and moderate parameters.
double bernstein(int n, int i, double t) {
    // Out-of-range i gives 0, so the derivative formula below needs no special case at i = 0 or i
    // = n.
    if (i < 0 || i > n)
        return 0;
    // C(n, i) as a running product Π (n − i + k)/k; for example n = 4, i = 2 gives 3/1 = 3, then
    // 3·4/2 = 6, exact at every step.
    double binomial = 1;
    for (int k = 1; k <= i; ++k)
        binomial = binomial * (n - i + k) / k;
    return binomial * std::pow(t, i) * std::pow(1 - t, n - i);
}

// The degree as the name of its case.
std::string degreeName(const ::testing::TestParamInfo<int>& info) {
    return "degree" + std::to_string(info.param);
}

class BernsteinTableTest : public ::testing::TestWithParam<int> {};

TEST_P(BernsteinTableTest, ValuesLowerValuesAndDerivatives) {
    // 1.7 and −0.4 lie outside [0, 1], so the table must extrapolate too.
    const std::vector<double> parameters{0.3, 0.5, 0.97, 1.7, -0.4};
    TBernsteinTable table;
    // A table of degree 7 first: a smaller one reuses its storage, a larger one grows it.
    table.compute(7, parameters);
    const int n = GetParam();
    // Degree 7 is the first case, which recomputes at the same size.
    table.compute(n, parameters);
    ASSERT_EQ(table.degree(), n);
    ASSERT_EQ(table.size(), parameters.size());
    for (std::size_t s = 0; s < parameters.size(); ++s) {
        const double t = parameters[s];
        EXPECT_EQ(table.parameter(s), t);
        for (int i = 0; i <= n; ++i) {
            const std::size_t at = std::size_t(i);
            // The tolerance grows with (1 + |t|)^n for parameters off [0, 1]; at n = 12 and t =
            // 1.7 it is about 1e-13·1.5e5 ≈ 1.5e-8.
            const double scale = 1 + std::pow(1 + std::abs(t), n);
            EXPECT_NEAR(table.value(s, at), bernstein(n, i, t), 1e-13 * scale) << n << t;
            if (i < n) {
                // The degree n − 1 table has only n entries, so i = n has no lower value.
                EXPECT_NEAR(table.lowerValue(s, at), bernstein(n - 1, i, t), 1e-13 * scale);
            }
            // d/dt B^n_i = n·(B^{n−1}_{i−1} − B^{n−1}_i).
            const double slope = n * (bernstein(n - 1, i - 1, t) - bernstein(n - 1, i, t));
            EXPECT_NEAR(table.derivative(s, at), slope, 1e-12 * scale) << n << t;
        }
    }
    // A sample index equal to size() is past the table.
    EXPECT_THROW(table.value(parameters.size(), 0), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Degrees, BernsteinTableTest, ::testing::Values(7, 0, 1, 2, 5, 12),
                         degreeName);

class BernsteinTableEndsTest : public ::testing::TestWithParam<int> {};

TEST_P(BernsteinTableEndsTest, AreExactlyZeroAndOne) {
    // Exact, so that a weight of 0 at an end of a net stays exactly 0 in the samples.
    const int n = GetParam();
    TBernsteinTable table;
    table.compute(n, {0.0, 1.0});
    for (int i = 0; i <= n; ++i) {
        // Exact comparisons at t = 0 and t = 1, up to degree 40.
        EXPECT_EQ(table.value(0, std::size_t(i)), i == 0 ? 1.0 : 0.0);
        EXPECT_EQ(table.value(1, std::size_t(i)), i == n ? 1.0 : 0.0);
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(table.lowerValue(0, std::size_t(i)), i == 0 ? 1.0 : 0.0);
        EXPECT_EQ(table.lowerValue(1, std::size_t(i)), i == n - 1 ? 1.0 : 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Degrees, BernsteinTableEndsTest, ::testing::Values(1, 2, 3, 40),
                         degreeName);

} // namespace
