/*
 * Tests TBezierTriangle against independent computations: Bernstein sums, central differences,
 * blossoms, a long double reference surface and direct index arithmetic. Small helpers build nets
 * on top of the default equilateral layout (bumpy, rational, partly or edgewise at infinity).
 * NetCase, SamplingCase and IsoCurveCase carry those nets into parameterised suites. Sampling
 * cases split a grid into row slices, so each test checks only its own rows of the grid that
 * evaluateAll fills. Most tests build a fresh triangle, set the degree before shaping the net
 * because setDegree resets the points, and only then set samples and evaluate.
 */
#include "bezierTriangle.h"
#include "bezierTriangleNets.h"
#include "longDoubleReference.h"
#include "sampleSlices.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Kept in double so the multinomial coefficient below divides in floating point; both 0 and 1 give
// 1, which the corner terms with a zero exponent need.
double factorial(int n) {
    return n <= 1 ? 1.0 : n * factorial(n - 1);
}

// The Bernstein polynomial whose coefficient is control point (k, j).
double bernstein(int n, int k, int j, double u, double v, double w) {
    // i is the exponent of u, so the coefficient is n!/(i! k! j!). Example n = 3, k = 1, j = 1: i
    // = 1, coefficient 6, times u v w = 0.2 · 0.3 · 0.5 = 0.03, giving 0.18.
    const int i = n - k - j;
    return factorial(n) / (factorial(i) * factorial(k) * factorial(j)) * std::pow(u, i) *
           std::pow(v, k) * std::pow(w, j);
}

// evaluate needs three derivative outputs; this wrapper drops them and returns the homogeneous
// point, not divided by its weight.
TPoint4 evaluated(const TBezierTriangle& triangle, double u, double v) {
    TPoint4 d1{}, d2{}, d3{};
    return triangle.evaluate(u, v, d1, d2, d3);
}

// The flat equilateral triangle that the default net describes.
TPoint4 flatPoint(double u, double v) {
    // w is the third barycentric coordinate. The map sends u = 1 to (0, 0), v = 1 to (1, 0) and w
    // = 1 to (0.5, halfSqrt3), the three corners of the default net, and is linear, so it also
    // extrapolates outside the triangle.
    const double w = (1 - u) - v;
    return {v + w / 2, w * halfSqrt3, 0, 1};
}

// Names of cases that are a degree or a sample count, negative ones included.
std::string countName(const char* what, int count) {
    // gtest parameter names may hold only letters, digits and underscores, so a minus sign is
    // spelled out: -3 gives "degreeMinus3".
    return what + (count < 0 ? "Minus" + std::to_string(-count) : std::to_string(count));
}

// Name generators for the int-parameterised suites below.
std::string degreeName(const ::testing::TestParamInfo<int>& info) {
    return countName("degree", info.param);
}

std::string samplesName(const ::testing::TestParamInfo<int>& info) {
    return countName("samples", info.param);
}

TEST(BezierTriangleTest, NewTriangle) {
    const TBezierTriangle triangle;
    EXPECT_EQ(triangle.degree(0), 2);
    // 20 samples per side make a grid of 20 · 21 / 2 = 210 entries, checked below.
    EXPECT_EQ(triangle.samples(), 20);
    EXPECT_FALSE(triangle.isEvaluated());
    EXPECT_TRUE(triangle.isSmooth());
    // Row after row: indices 0 to 2 lie along the bottom edge, 3 and 4 halfway up, 5 at the apex.
    const TPoint4 expected[] = {{0, 0, 0, 1},
                                {0.5, 0, 0, 1},
                                {1, 0, 0, 1},
                                {0.25, halfSqrt3 / 2, 0, 1},
                                {0.75, halfSqrt3 / 2, 0, 1},
                                {0.5, halfSqrt3, 0, 1}};
    for (int i = 0; i < 6; ++i)
        expectPoint(triangle.controlPoint(at(i)), expected[i]);
    // netSize(2) is 6, so index 6 is one past the last point.
    EXPECT_THROW(triangle.controlPoint(at(6)), std::out_of_range);
    ASSERT_EQ(triangle.samplePoints().size(), 210u);
    ASSERT_EQ(triangle.sampleNormals().size(), 210u);
    for (std::size_t s = 0; s < 210; ++s) {
        // Before evaluateAll the arrays are already sized but hold only zeros.
        expectPoint(triangle.samplePoints()[s], {0, 0, 0, 0});
        expectPoint(triangle.sampleNormals()[s], {0, 0, 0, 0});
    }
}

TEST(BezierTriangleTest, NetIndicesRunRowAfterRow) {
    for (int n = 1; n <= 6; ++n) {
        // Counts positions in the order rows are laid out: row j holds k = 0 … n − j.
        std::size_t expected = 0;
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n - j; ++k) {
                EXPECT_EQ(TBezierTriangle::netIndex(k, j, n), expected++) << n << " " << k << j;
                // Row j has n − j + 1 entries, so (k, j + 1) sits that far after (k, j). Example n
                // = 3: (0, 0) is 0 and (0, 1) is 4.
                if (j < n - k) {
                    EXPECT_EQ(TBezierTriangle::netIndex(k, j + 1, n),
                              TBezierTriangle::netIndex(k, j, n) + n - j + 1);
                }
            }
        EXPECT_EQ(expected, std::size_t(netSize(n)));
        // Row 1 begins right after the n + 1 points of row 0; the apex (0, n) is the last point.
        EXPECT_EQ(TBezierTriangle::netIndex(0, 1, n), std::size_t(n + 1));
        EXPECT_EQ(TBezierTriangle::netIndex(0, n, n), std::size_t(netSize(n) - 1));
    }
}

TEST(BezierTriangleTest, SampleIndicesRunRowAfterRow) {
    for (int N : {2, 3, 5, 20}) {
        // Row a of the sample grid holds N − a samples. Example N = 3: rows of 3, 2 and 1 give 6.
        std::size_t expected = 0;
        for (int a = 0; a < N; ++a)
            for (int p = 0; p < N - a; ++p)
                EXPECT_EQ(TBezierTriangle::sampleIndex(a, p, N), expected++) << N << " " << a;
        EXPECT_EQ(expected, std::size_t(N * (N + 1) / 2));
    }
}

// Control point (k, j) is the coefficient of u^(n-k-j) v^k w^j: moving it alone moves
// the surface by its Bernstein polynomial, and it reads back as it was written.
TEST(BezierTriangleTest, ControlPointsSitWhereTheLayoutSays) {
    // w is only used for the Bernstein value; evaluate takes u and v alone, and 1 − 0.2 − 0.3 =
    // 0.5.
    const double u = 0.2, v = 0.3, w = 0.5;
    const int n = 3;
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k) {
            const TIndex index = at(TBezierTriangle::netIndex(k, j, n));
            const TPoint4 original = triangle.controlPoint(index);
            const TPoint4 before = evaluated(triangle, u, v);
            // Adds 1 to z and nothing to the weight: the homogeneous point is linear in the
            // control points, so z changes by exactly that point's Bernstein polynomial.
            const TPoint4 moved = original + TPoint4{0, 0, 1, 0};
            triangle.setControlPoint(index, moved);
            expectPoint(triangle.controlPoint(index), moved);
            const TPoint4 after = evaluated(triangle, u, v);
            EXPECT_NEAR(after.z - before.z, bernstein(n, k, j, u, v, w), 1e-12) << k << j;
            // Restoring the point makes each iteration start again from the default net.
            triangle.setControlPoint(index, original);
        }
}

class BezierTriangleDefaultNetTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleDefaultNetTest, DefaultNetIsTheEquilateralTriangle) {
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    // netSize(n) is one past the last index of a degree n net.
    ASSERT_THROW(triangle.controlPoint(at(netSize(n))), std::out_of_range);
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k)
            expectPoint(triangle.controlPoint(at(TBezierTriangle::netIndex(k, j, n))),
                        {double(k) / n + double(j) / n / 2, double(j) / n * halfSqrt3, 0, 1});
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleDefaultNetTest, ::testing::Values(1, 2, 3, 7),
                         degreeName);

TEST(BezierTriangleTest, SetDegreeIgnoresTheDirectionAndResetsTheNet) {
    TBezierTriangle triangle;
    // The first argument plays no part: both degree(0) and degree(1) report 3, and the net now
    // holds 10 points with the apex at index 9.
    triangle.setDegree(1, 3);
    EXPECT_EQ(triangle.degree(0), 3);
    EXPECT_EQ(triangle.degree(1), 3);
    expectPoint(triangle.controlPoint(at(9)), {0.5, halfSqrt3, 0, 1});
    EXPECT_THROW(triangle.controlPoint(at(10)), std::out_of_range);

    triangle.setDegree(0, 2);
    triangle.setControlPoint(at(4), {7, 8, 9, 1});
    // Setting the degree the triangle already has still resets the net, so the moved point 4
    // returns to its default place.
    triangle.setDegree(0, 2);
    expectPoint(triangle.controlPoint(at(4)), {0.75, halfSqrt3 / 2, 0, 1});
}

class BezierTriangleRefusedDegreeTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleRefusedDegreeTest, DegreesBelowOneChangeNothing) {
    const int degree = GetParam();
    TBezierTriangle triangle;
    triangle.setControlPoint(at(4), {7, 8, 9, 1});
    // Evaluating first lets the test show that a refused degree also keeps the evaluated flag.
    triangle.evaluateAll();
    triangle.setDegree(0, degree);
    EXPECT_EQ(triangle.degree(0), 2);
    expectPoint(triangle.controlPoint(at(4)), {7, 8, 9, 1});
    EXPECT_TRUE(triangle.isEvaluated()) << degree;
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleRefusedDegreeTest, ::testing::Values(0, -1, -3),
                         degreeName);

TEST(BezierTriangleTest, HasNoKnots) {
    TBezierTriangle triangle;
    triangle.evaluateAll();
    EXPECT_EQ(triangle.knot(0, 5), 0.0);
    EXPECT_EQ(triangle.knotCount(0), 0);
    EXPECT_EQ(triangle.knotCount(1), 0);
    // A knot write on a triangle without knots does not drop the samples.
    triangle.setKnot(0, 1, 3.0);
    EXPECT_TRUE(triangle.isEvaluated());
}

TEST(BezierTriangleTest, SmoothnessDoesNotForceSampling) {
    TBezierTriangle triangle;
    triangle.evaluateAll();
    // The smooth flag changes alone; the stored samples stay valid.
    triangle.setSmooth(false);
    EXPECT_FALSE(triangle.isSmooth());
    EXPECT_TRUE(triangle.isEvaluated());
}

TEST(BezierTriangleTest, BadIndicesChangeNothing) {
    TBezierTriangle triangle;
    triangle.evaluateAll();
    // Indices built with false as their first argument are refused with the message "Invalid
    // index", whatever their number.
    for (const TIndex& index : {TIndex(false, 0), TIndex(false, 99)}) {
        expectThrownMessage([&] { triangle.controlPoint(index); }, "Invalid index");
        expectThrownMessage(
            [&] {
                triangle.setControlPoint(index, {1, 2, 3, 1});
            },
            "Invalid index");
    }
    // A numeric index past the net throws out_of_range instead; no refused access clears the
    // samples or moves point 0.
    EXPECT_THROW(triangle.controlPoint(at(6)), std::out_of_range);
    EXPECT_THROW(triangle.setControlPoint(at(6), {1, 2, 3, 1}), std::out_of_range);
    EXPECT_TRUE(triangle.isEvaluated());
    expectPoint(triangle.controlPoint(at(0)), {0, 0, 0, 1});
}

TEST(BezierTriangleTest, SetControlPointStoresTheHomogeneousPoint) {
    TBezierTriangle triangle;
    triangle.evaluateAll();
    // The homogeneous point is kept as given, not divided by its weight, and writing it drops the
    // evaluation.
    triangle.setControlPoint(at(5), {2, 4, 6, 2});
    expectPoint(triangle.controlPoint(at(5)), {2, 4, 6, 2});
    EXPECT_FALSE(triangle.isEvaluated());
}

TEST(BezierTriangleTest, ClearRestoresTheDefaultNetOfTheDegree) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 3);
    triangle.setSmooth(false);
    makeRational(triangle);
    triangle.evaluateAll();
    // clear keeps the degree and the smooth flag but restores the default points and drops the
    // samples.
    triangle.clear();
    EXPECT_EQ(triangle.degree(0), 3);
    EXPECT_FALSE(triangle.isSmooth());
    EXPECT_FALSE(triangle.isEvaluated());
    // At degree 3 row 0 holds indices 0 to 3, so index 4 is (k = 0, j = 1): x = 1/3 · 1/2 = 1/6, y
    // = halfSqrt3 / 3.
    expectPoint(triangle.controlPoint(at(4)), {1.0 / 6, halfSqrt3 / 3, 0, 1});
}

class BezierTriangleFlatTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleFlatTest, EvaluatesTheDefaultNetLinearly) {
    // The last two pairs lie outside the triangle, so evaluation there extrapolates the same
    // plane.
    const double params[][2] = {{0.2, 0.3},         {1, 0},       {0, 1},   {0, 0},
                                {1.0 / 3, 1.0 / 3}, {1.5, -0.25}, {-0.5, 2}};
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    for (const auto& param : params) {
        TPoint4 d1{}, d2{}, d3{};
        // The default net of any degree lies in a plane and is linear in u, v and w, so the
        // surface is flatPoint and the derivatives are constant.
        const TPoint4 s = triangle.evaluate(param[0], param[1], d1, d2, d3);
        expectPoint(s, flatPoint(param[0], param[1]));
        // Moving weight from u to v adds 1 to x; from v to w gives (−1 + 0.5, halfSqrt3); from w
        // to u gives (−0.5, −halfSqrt3). All weights are 1, so the weight parts are 0.
        expectPoint(d1, {1, 0, 0, 0});
        expectPoint(d2, {-0.5, halfSqrt3, 0, 0});
        expectPoint(d3, {-0.5, -halfSqrt3, 0, 0});
    }
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleFlatTest, ::testing::Values(1, 2, 4), degreeName);

class BezierTriangleCornerTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleCornerTest, CornersOfARationalNetAreItsCornerPoints) {
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    makeRational(triangle);
    // At (1, 0) only u^n is nonzero, so the point is control point 0; at (0, 1) only v^n, the end
    // of row 0 at index n; at (0, 0) only w^n, the apex.
    expectPoint(evaluated(triangle, 1, 0), triangle.controlPoint(at(0)));
    expectPoint(evaluated(triangle, 0, 1), triangle.controlPoint(at(n)));
    expectPoint(evaluated(triangle, 0, 0), triangle.controlPoint(at(netSize(n) - 1)));
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleCornerTest, ::testing::Values(1, 2, 3, 5),
                         degreeName);

// d1 moves weight from u to v, d2 from v to w, d3 from w to u, on the homogeneous
// polynomial: compare them with central differences.
class BezierTriangleDerivativeTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleDerivativeTest, DerivativesOfARationalNet) {
    // Distinct u and v inside the triangle, with a step h small enough for a central difference to
    // match to 1e-6.
    const double u = 0.3, v = 0.45, h = 1e-5;
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    makeRational(triangle);
    TPoint4 d1{}, d2{}, d3{};
    triangle.evaluate(u, v, d1, d2, d3);
    const auto difference = [&](double du, double dv) {
        return centralDifference(
            [&](double step) { return evaluated(triangle, u + step * du, v + step * dv); }, h);
    };
    // d1 lowers u and raises v; d2 lowers v, so w rises; d3 raises u, so w falls.
    expectPoint(d1, difference(-1, 1), 1e-6);
    expectPoint(d2, difference(0, -1), 1e-6);
    expectPoint(d3, difference(1, 0), 1e-6);
    // The three directions sum to zero and a derivative is linear in its direction, so the
    // derivatives cancel.
    expectPoint(d1 + d2 + d3, {0, 0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleDerivativeTest, ::testing::Values(1, 2, 4),
                         degreeName);

class BezierTriangleDiagonalBlossomTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleDiagonalBlossomTest, BlossomOnTheDiagonalIsThePoint) {
    // Includes a corner and a point outside the triangle.
    const double params[][2] = {{0.2, 0.3}, {0.6, 0.1}, {0, 0}, {1.2, -0.5}};
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    makeRational(triangle);
    for (const auto& param : params) {
        // n copies of one argument: the diagonal of the polar form is the point itself.
        const std::vector<TBarycentric> args(n, TBarycentric(param[0], param[1]));
        expectPoint(triangle.blossom(args), evaluated(triangle, param[0], param[1]), 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleDiagonalBlossomTest, ::testing::Values(1, 2, 3, 5),
                         degreeName);

// The polar form is symmetric and affine in each argument.
TEST(BezierTriangleTest, BlossomIsSymmetricAndMultiAffine) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 3);
    makeRational(triangle);
    // Four distinct arguments, so symmetry and affinity are not shown by coincidence.
    const TBarycentric a(0.2, 0.3), b(0.5, 0.1), c(0.1, 0.7), d(0.6, 0.6);
    const TPoint4 abc = triangle.blossom({a, b, c});
    expectPoint(triangle.blossom({c, a, b}), abc);
    expectPoint(triangle.blossom({b, c, a}), abc);
    // mixed is 0.25 a + 0.75 d, an affine combination of a and d.
    const TBarycentric mixed(0.25 * a.u() + 0.75 * d.u(), 0.25 * a.v() + 0.75 * d.v());
    // Affinity in the second slot gives 0.25 f(b, a, c) + 0.75 f(b, d, c), and f(b, a, c) equals
    // abc by symmetry.
    expectPoint(triangle.blossom({b, mixed, c}), 0.25 * abc + 0.75 * triangle.blossom({b, d, c}));
}

TEST(BezierTriangleTest, BlossomNeedsDegreeManyArguments) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 3);
    // Two arguments at degree 3 are too few and throw out_of_range.
    EXPECT_THROW(triangle.blossom({TBarycentric(0.2, 0.3), TBarycentric(0.2, 0.3)}),
                 std::out_of_range);
    const std::vector<TBarycentric> extra(4, TBarycentric(0.2, 0.3));
    // Four equal arguments at degree 3 are accepted and still give the flat net's point.
    expectPoint(triangle.blossom(extra), flatPoint(0.2, 0.3));
}

TEST(BezierTriangleTest, TwoSamplesPerSideAreTheCorners) {
    TBezierTriangle triangle;
    makeRational(triangle);
    // Two samples per side make a grid of 3, which holds just the corners.
    triangle.setSamples(2);
    triangle.evaluateAll();
    ASSERT_TRUE(triangle.isEvaluated());
    ASSERT_EQ(triangle.samplePoints().size(), 3u);
    // Sample 0 is (a = 0, p = 0): u = 0, v = 1, the v corner, which is control point 2 at degree
    // 2.
    expectPoint(triangle.samplePoints()[0], divideByWeight(triangle.controlPoint(at(2))));
    // Sample 1 is (a = 0, p = 1): u = 1, the u corner, control point 0.
    expectPoint(triangle.samplePoints()[1], divideByWeight(triangle.controlPoint(at(0))));
    // Sample 2 is (a = 1, p = 0): u = 0, v = 0, the w corner, the apex at index 5.
    expectPoint(triangle.samplePoints()[2], divideByWeight(triangle.controlPoint(at(5))));
}

class BezierTriangleSampleCountTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleSampleCountTest, SampleCountResizesTheGrid) {
    const int N = GetParam();
    TBezierTriangle triangle;
    // Starting from 7 makes every parameter change the count.
    triangle.setSamples(7);
    triangle.evaluateAll();
    triangle.setSamples(N);
    // Resizing drops the evaluation, and both arrays take N(N + 1)/2 entries at once.
    EXPECT_FALSE(triangle.isEvaluated());
    const std::size_t count = static_cast<std::size_t>(N * (N + 1) / 2);
    EXPECT_EQ(triangle.samplePoints().size(), count);
    EXPECT_EQ(triangle.sampleNormals().size(), count);
}

INSTANTIATE_TEST_SUITE_P(Counts, BezierTriangleSampleCountTest, ::testing::Values(5, 20, 2),
                         samplesName);

class BezierTriangleGridTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleGridTest, SamplesFollowTheTriangularGrid) {
    const int N = GetParam();
    TBezierTriangle triangle;
    makeRational(triangle);
    triangle.setSamples(N);
    triangle.evaluateAll();
    ASSERT_TRUE(triangle.isEvaluated());
    for (int a = 0; a < N; ++a)
        for (int p = 0; p < N - a; ++p) {
            // Example N = 5, a = 1, p = 2: u = 0.5, v = 0.25, so w = 0.25.
            const double u = double(p) / (N - 1), v = (1 - u) - double(a) / (N - 1);
            TPoint4 d1{}, d2{}, d3{};
            const TPoint4 s = triangle.evaluate(u, v, d1, d2, d3);
            const std::size_t i = TBezierTriangle::sampleIndex(a, p, N);
            expectPoint(triangle.samplePoints().at(i), divideByWeight(s));
            // The stored normal is the cross product of d1 and d2 as evaluate returns them, not
            // scaled to unit length.
            expectPoint(triangle.sampleNormals().at(i), cross(d1, d2));
        }
}

INSTANTIATE_TEST_SUITE_P(Counts, BezierTriangleGridTest, ::testing::Values(5, 20), samplesName);

TEST(BezierTriangleTest, DefaultNormalsPointUp) {
    TBezierTriangle triangle;
    triangle.evaluateAll();
    // With d1 = (1, 0, 0) and d2 = (−0.5, halfSqrt3, 0) on the flat net, the cross product is (0,
    // 0, halfSqrt3) at every sample.
    for (const TPoint4& normal : triangle.sampleNormals())
        expectPoint(normal, {0, 0, halfSqrt3, 0});
}

class BezierTriangleTooFewSamplesTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleTooFewSamplesTest, FewerThanTwoSamplesSampleNothing) {
    const int N = GetParam();
    TBezierTriangle triangle;
    triangle.setSamples(N);
    // A grid of 1 or 0 samples per side cannot place u = p/(N − 1), so evaluateAll leaves the
    // triangle unevaluated and any stored samples at zero.
    triangle.evaluateAll();
    EXPECT_FALSE(triangle.isEvaluated());
    for (const TPoint4& p : triangle.samplePoints())
        expectPoint(p, {0, 0, 0, 0});
}

INSTANTIATE_TEST_SUITE_P(Counts, BezierTriangleTooFewSamplesTest, ::testing::Values(1, 0),
                         samplesName);

TEST(BezierTriangleTest, SamplesOfWeightZeroStayUndivided) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 1);
    // At degree 1, point 1 is the v corner and point 2 the w corner; point 0, the u corner, keeps
    // its default place and weight 1.
    triangle.setControlPoint(at(1), {1, 0, 0, 0});
    triangle.setControlPoint(at(2), {1, 2, 0, -1});
    // Three samples per side add the midpoint of each edge to the corners.
    triangle.setSamples(3);
    triangle.evaluateAll();
    // Sample 0 is the corner v = 1, a point at infinity.
    expectPoint(triangle.samplePoints()[0], {1, 0, 0, 0});
    // Sample 4 lies at (0.5, 0, 0.5), where the weights 1 and -1 cancel.
    expectPoint(triangle.samplePoints()[4], {0.5, 1, 0, 0});
    // Sample 1, at (0.5, 0.5, 0), has weight 0.5.
    expectPoint(triangle.samplePoints()[1], {1, 0, 0, 1});
}

// Irregular heights and weights between 0.5 and 2 over the default layout.
void makeBumpy(TBezierTriangle& triangle) {
    // Multiplying i by a fixed constant and keeping the fractional part gives irregular values:
    // weights in [0.5, 2), heights in [−0.5, 0.5). Example i = 1: weight about 1.43, height about
    // −0.09.
    const int count = netSize(triangle.degree(0));
    for (int i = 0; i < count; ++i) {
        const double weight = 0.5 + 1.5 * std::fmod(i * 0.6180339887498949, 1.0);
        const double height = std::fmod(i * 0.4142135623730951, 1.0) - 0.5;
        const TPoint4 p = triangle.controlPoint(at(i));
        // x and y are scaled by the weight, so each point divided by its weight stays over its
        // default place.
        triangle.setControlPoint(at(i), {weight * p.x, weight * p.y, weight * height, weight});
    }
}

// Every seventh point, the corner u = 1 among them, a point at infinity.
void makeSomeInfinite(TBezierTriangle& triangle) {
    makeBumpy(triangle);
    // Weight 0 makes these points directions. Index 0 is always among them, and that is the u
    // corner.
    for (int i = 0; i < netSize(triangle.degree(0)); i += 7)
        triangle.setControlPoint(at(i), {0.3, -0.2, 1 + 0.01 * i, 0});
}

// The edges w = 0 and u = 0 wholly at infinity: their samples have weight exactly 0.
void makeEdgesInfinite(TBezierTriangle& triangle) {
    makeBumpy(triangle);
    const int n = triangle.degree(0);
    // Edge w = 0 is row j = 0; edge u = 0 holds points with n − k − j = 0, i.e. (n − k, k).
    for (int k = 0; k <= n; ++k) {
        const TIndex onEdgeW = at(int(TBezierTriangle::netIndex(k, 0, n)));
        const TIndex onEdgeU = at(int(TBezierTriangle::netIndex(n - k, k, n)));
        triangle.setControlPoint(onEdgeW, {1, 0.5 * k, -0.25, 0});
        // The v corner, index n, lies on both edges: it is written at k = 0 as part of edge u = 0,
        // then overwritten at k = n, so it keeps the edge w = 0 value.
        triangle.setControlPoint(onEdgeU, {-0.5, 1, 0.1 * k, 0});
    }
}

struct NetCase {
    // Becomes part of each test name.
    const char* name;
    // Reshapes a net that already has the degree below.
    std::function<void(TBezierTriangle&)> make;
    int degree;
};

// Leaves the default net as setDegree made it.
const std::function<void(TBezierTriangle&)> defaultNet = [](TBezierTriangle&) {};

// The largest degree the triangle page lets the user choose.
const int largestDegree = 99;

TBezierTriangle triangleOf(const NetCase& net) {
    TBezierTriangle triangle;
    // The degree comes first: setDegree resets the net, and each make function sizes its loop by
    // degree(0).
    triangle.setDegree(0, net.degree);
    net.make(triangle);
    return triangle;
}

// A net sampled N × N, and the rows of the samples that one test compares: the largest
// grids run as several tests.
struct SamplingCase {
    NetCase net;
    int samples;
    // A half-open range of grid rows, [first, end), as the test loops read it.
    TRowSlice rows;
};

std::string nameOf(const SamplingCase& c) {
    return std::string(c.net.name) + "_degree" + std::to_string(c.net.degree) + "_samples" +
           std::to_string(c.samples) + sliceSuffix(c.rows, std::size_t(c.samples));
}

// gtest prints a parameter through a PrintTo found by argument-dependent lookup; without it a
// failing case would be shown as raw bytes.
void PrintTo(const SamplingCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::string nameOfParam(const ::testing::TestParamInfo<SamplingCase>& info) {
    return nameOf(info.param);
}

// Every row of each net and sample count, in parts slices of nearly equal sample counts.
std::vector<SamplingCase> sliced(const NetCase& net, int samples, std::size_t parts = 1) {
    std::vector<SamplingCase> cases;
    // One case per row slice, in the order triangleRowSlices returns them; with parts = 1 a grid
    // gives a single case.
    for (const TRowSlice& rows : triangleRowSlices(std::size_t(samples), parts))
        cases.push_back({net, samples, rows});
    return cases;
}

// Concatenates the lists in order, so one suite can take cases from several nets.
std::vector<SamplingCase> joined(const std::vector<std::vector<SamplingCase>>& parts) {
    std::vector<SamplingCase> all;
    for (const std::vector<SamplingCase>& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The parameters of sample (a, p): u = p/(N − 1), v = (1 − u) − a/(N − 1).
double sampleU(int p, int N) {
    // N must be at least 2, or this divides by zero. Example N = 5, p = 2: u = 0.5.
    return double(p) / (N - 1);
}

double sampleV(int a, int p, int N) {
    // In row a = 0, v = 1 − u, so w = 0: row 0 runs along the edge w = 0.
    return (1 - sampleU(p, N)) - double(a) / (N - 1);
}

TBezierTriangle sampled(const SamplingCase& c) {
    // Samples are set after the net is shaped, then evaluateAll fills the grid.
    TBezierTriangle triangle = triangleOf(c.net);
    triangle.setSamples(c.samples);
    triangle.evaluateAll();
    return triangle;
}

// What evaluateAll stores, from the row-wise sampler, matches evaluate at every sample of
// the grid: the point divided by its weight (undivided where that weight is 0) and the
// cross product of the first two derivatives.
class BezierTriangleSamplingTest : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(BezierTriangleSamplingTest, SamplesMatchThePointwiseEvaluation) {
    const SamplingCase& c = GetParam();
    const TBezierTriangle triangle = sampled(c);
    ASSERT_TRUE(triangle.isEvaluated());
    const int N = c.samples;
    // Only the rows of this case's slice are checked; the other slices cover the rest of the grid.
    for (int a = int(c.rows.first); a < int(c.rows.end); ++a)
        for (int p = 0; p < N - a; ++p) {
            const std::size_t s = TBezierTriangle::sampleIndex(a, p, N);
            TPoint4 d1{}, d2{}, d3{};
            const TPoint4 point =
                divideByWeight(triangle.evaluate(sampleU(p, N), sampleV(a, p, N), d1, d2, d3));
            EXPECT_TRUE(matchesOracle(triangle.samplePoints().at(s), point, OracleNorm::length))
                << a << ", " << p;
            EXPECT_TRUE(
                matchesOracle(triangle.sampleNormals().at(s), cross(d1, d2), OracleNorm::length))
                << a << ", " << p;
        }
}

// The largest degree and sample count the user can choose are sliced: every one of their
// samples costs a full evaluation of degree 99.
INSTANTIATE_TEST_SUITE_P(Nets, BezierTriangleSamplingTest,
                         ::testing::ValuesIn(joined({
                             sliced({"default", defaultNet, 2}, 20),
                             sliced({"bumpy", makeBumpy, 1}, 99),
                             sliced({"bumpy", makeBumpy, 2}, 2),
                             sliced({"bumpy", makeBumpy, 7}, 99),
                             sliced({"bumpy", makeBumpy, largestDegree}, 2),
                             sliced({"bumpy", makeBumpy, largestDegree}, 23),
                             sliced({"bumpy", makeBumpy, largestDegree}, 99, 12),
                             sliced({"someInfinite", makeSomeInfinite, 1}, 99),
                             sliced({"someInfinite", makeSomeInfinite, 6}, 99),
                             sliced({"someInfinite", makeSomeInfinite, largestDegree}, 12),
                             sliced({"edgesInfinite", makeEdgesInfinite, 4}, 30),
                             sliced({"edgesInfinite", makeEdgesInfinite, largestDegree}, 2),
                             sliced({"edgesInfinite", makeEdgesInfinite, largestDegree}, 9),
                         })),
                         nameOfParam);

// The samples and evaluate against the triangle itself, in long double: on nets whose
// weights lie in [0.5, 2] every point and normal of both lies near it, and the sampler's
// normals are no further from it than twice evaluate's.
class BezierTriangleAccuracyTest : public ::testing::TestWithParam<SamplingCase> {};

TEST_P(BezierTriangleAccuracyTest, SamplesAreAsAccurateAsEvaluate) {
    const SamplingCase& c = GetParam();
    const TBezierTriangle triangle = sampled(c);
    ASSERT_TRUE(triangle.isEvaluated());
    // Built from the sampled triangle, so the reference sees the same net as the samples.
    const reference::TBezierTriangleReference surface(triangle);
    const int N = c.samples;
    reference::TAccuracy fast, oracle;
    for (int a = int(c.rows.first); a < int(c.rows.end); ++a)
        for (int p = 0; p < N - a; ++p) {
            const std::size_t s = TBezierTriangle::sampleIndex(a, p, N);
            const double u = sampleU(p, N), v = sampleV(a, p, N);
            const reference::TSample exact = surface.at(u, v);
            TPoint4 d1{}, d2{}, d3{};
            const TPoint4 point = divideByWeight(triangle.evaluate(u, v, d1, d2, d3));
            const TPoint4 normal = cross(d1, d2);
            const TPoint4& fastPoint = triangle.samplePoints().at(s);
            const TPoint4& fastNormal = triangle.sampleNormals().at(s);
            EXPECT_TRUE(reference::nearTheReference(fastPoint, fastNormal, exact))
                << a << ", " << p;
            EXPECT_TRUE(reference::nearTheReference(point, normal, exact))
                << a << ", " << p << " evaluate";
            // Both accumulators take the same exact sample, so asAccurateAs compares the sampler
            // and evaluate on like terms.
            fast.add(fastPoint, fastNormal, exact);
            oracle.add(point, normal, exact);
        }
    EXPECT_TRUE(reference::asAccurateAs(fast, oracle));
}

// Only nets whose weights lie in [0.5, 2] appear here: the default net, makeRational's weights of
// 0.5, 0.75 and 1, and makeBumpy's; none has points at infinity.
INSTANTIATE_TEST_SUITE_P(WeightsNearOne, BezierTriangleAccuracyTest,
                         ::testing::ValuesIn(joined({
                             sliced({"default", defaultNet, 2}, 20),
                             sliced({"rational", makeRational, 5}, 99),
                             sliced({"bumpy", makeBumpy, 1}, 99),
                             sliced({"bumpy", makeBumpy, 2}, 2),
                             sliced({"bumpy", makeBumpy, 2}, 99),
                             sliced({"bumpy", makeBumpy, 7}, 99),
                             sliced({"bumpy", makeBumpy, 20}, 99, 2),
                             sliced({"bumpy", makeBumpy, largestDegree}, 2),
                             sliced({"bumpy", makeBumpy, largestDegree}, 23),
                             sliced({"bumpy", makeBumpy, largestDegree}, 99, 12),
                         })),
                         nameOfParam);

// The samples where an edge of infinite points makes the weight exactly 0 stay undivided.
class BezierTriangleEdgeAtInfinityTest : public ::testing::TestWithParam<int> {};

TEST_P(BezierTriangleEdgeAtInfinityTest, SamplesOnAnEdgeAtInfinityKeepWeightZero) {
    const int n = GetParam();
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    makeEdgesInfinite(triangle);
    // 11 samples per side put grid points at multiples of 0.1.
    const int N = 11;
    triangle.setSamples(N);
    triangle.evaluateAll();
    // Row 0 is edge w = 0, and position 0 of each row has u = 0; both edges are wholly at
    // infinity.
    for (int i = 0; i < N; ++i) {
        // Row 0 is the edge w = 0, position 0 of each row the edge u = 0.
        EXPECT_EQ(triangle.samplePoints().at(TBezierTriangle::sampleIndex(0, i, N)).w, 0.0)
            << n << " " << i;
        EXPECT_EQ(triangle.samplePoints().at(TBezierTriangle::sampleIndex(i, 0, N)).w, 0.0)
            << n << " " << i;
    }
    // Sample (1, 1) lies inside at u = 0.1, v = 0.8, w = 0.1; its weight is nonzero, so it is
    // divided and keeps a weight of exactly 1.
    EXPECT_EQ(triangle.samplePoints().at(TBezierTriangle::sampleIndex(1, 1, N)).w, 1.0) << n;
}

INSTANTIATE_TEST_SUITE_P(Degrees, BezierTriangleEdgeAtInfinityTest,
                         ::testing::Values(2, 5, largestDegree),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return "degree" + std::to_string(info.param);
                         });

// The iso-curve polygons as the blossoms give them: U arguments at the end of the curve
// and n - U at its start.
std::array<std::vector<TPoint4>, 3> blossomPolygons(const TBezierTriangle& triangle,
                                                    const TBarycentric& highlight) {
    // Curve 0 keeps u fixed and runs from w = 0 to v = 0; curve 1 keeps v fixed; curve 2 keeps w
    // fixed.
    const int n = triangle.degree(0);
    const double u = highlight.u(), v = highlight.v(), w = highlight.w();
    const TBarycentric ends[3][2] = {{TBarycentric(u, 1 - u), TBarycentric(u, 0)},
                                     {TBarycentric(1 - v, v), TBarycentric(0, v)},
                                     {TBarycentric(1 - w, 0), TBarycentric(0, 1 - w)}};
    std::array<std::vector<TPoint4>, 3> polygons;
    for (std::size_t c = 0; c < 3; ++c) {
        // Every argument starts at the curve's first end; each step replaces one more with the
        // second end, so point U has U copies of the end and n − U of the start. Example n = 2:
        // f(s, s), f(e, s), f(e, e).
        std::vector<TBarycentric> args(std::size_t(n), ends[c][0]);
        for (int U = 0; U <= n; ++U) {
            if (U > 0)
                args.at(std::size_t(U - 1)) = ends[c][1];
            polygons[c].push_back(triangle.blossom(args));
        }
    }
    return polygons;
}

struct IsoCurveCase {
    NetCase net;
    // The highlight's label, used in the test name.
    const char* where;
    TBarycentric highlight;
};

std::string nameOf(const IsoCurveCase& c) {
    return std::string(c.net.name) + "_degree" + std::to_string(c.net.degree) + "_" + c.where;
}

void PrintTo(const IsoCurveCase& c, std::ostream* out) {
    *out << nameOf(c) << " at (" << c.highlight.u() << ", " << c.highlight.v() << ")";
}

// Highlights inside the triangle, on its edges and at its corners, for each net. Each
// blossom of the largest degree costs as much as a whole small grid: one highlight of each
// kind there.
std::vector<IsoCurveCase> isoCurveCases() {
    // A labelled highlight in barycentric coordinates.
    struct Highlight {
        const char* where;
        TBarycentric at;
    };
    const std::vector<Highlight> all = {
        {"inside", TBarycentric(0.2, 0.5)}, {"centre", TBarycentric(1.0 / 3, 1.0 / 3)},
        {"edgeU", TBarycentric(0, 0.3)},    {"edgeV", TBarycentric(0.7, 0)},
        {"edgeW", TBarycentric(0.4, 0.6)},  {"cornerU", TBarycentric(1, 0)},
        {"cornerV", TBarycentric(0, 1)},    {"cornerW", TBarycentric(0, 0)}};
    // One highlight inside, one on edge w = 0 and one at the v corner.
    const std::vector<Highlight> fewer = {all.at(0), all.at(4), all.at(6)};
    const NetCase nets[] = {
        {"default", defaultNet, 2},
        {"bumpy", makeBumpy, 1},
        {"bumpy", makeBumpy, 2},
        {"bumpy", makeBumpy, 5},
        {"bumpy", makeBumpy, largestDegree},
        {"someInfinite", makeSomeInfinite, 6},
        {"edgesInfinite", makeEdgesInfinite, 4},
    };
    std::vector<IsoCurveCase> cases;
    for (const NetCase& net : nets)
        for (const Highlight& highlight : net.degree == largestDegree ? fewer : all)
            cases.push_back({net, highlight.where, highlight.at});
    return cases;
}

class BezierTriangleIsoCurveTest : public ::testing::TestWithParam<IsoCurveCase> {};

TEST_P(BezierTriangleIsoCurveTest, IsoCurvePolygonsMatchTheBlossoms) {
    const IsoCurveCase& c = GetParam();
    const TBezierTriangle triangle = triangleOf(c.net);
    // Three polygons, one per fixed coordinate, each of degree + 1 points.
    const auto fast = triangle.isoCurvePolygons(c.highlight);
    const auto expected = blossomPolygons(triangle, c.highlight);
    for (std::size_t curve = 0; curve < 3; ++curve) {
        // A polygon of the wrong size would make the indexing below run past one of the arrays, so
        // a failure here stops the test.
        ASSERT_EQ(fast[curve].size(), std::size_t(c.net.degree + 1));
        for (std::size_t U = 0; U < fast[curve].size(); ++U)
            EXPECT_TRUE(matchesOracle(fast[curve][U], expected[curve][U], OracleNorm::length))
                << curve << " " << U;
    }
}

INSTANTIATE_TEST_SUITE_P(Highlights, BezierTriangleIsoCurveTest,
                         ::testing::ValuesIn(isoCurveCases()),
                         [](const ::testing::TestParamInfo<IsoCurveCase>& info) {
                             return nameOf(info.param);
                         });

// A highlight at a corner collapses the curve through it onto that corner's control point,
// exactly, also where that point is at infinity.
TEST(BezierTriangleTest, IsoCurvePolygonsAtTheCornersAreExact) {
    const int n = 6;
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    // Point 0, the u corner, is at infinity in this net, so the first corner case checks a point
    // of weight 0.
    makeSomeInfinite(triangle);
    for (const CornerCase& c : cornerCases(n)) {
        const TPoint4 corner = triangle.controlPoint(at(unsigned(c.corner)));
        const auto polygons = triangle.isoCurvePolygons(c.highlight);
        for (const TPoint4& p : polygons[c.curve])
            expectPoint(p, corner, 0.0);
    }
}

// Sizes and indices hold for every int count: under the undefined-behaviour sanitizer an
// int product would fail here. Nothing of that size is allocated.
TEST(BezierTriangleTest, SizesAndIndicesOfHugeCountsDoNotOverflow) {
    const int largest = std::numeric_limits<int>::max();
    // 65536 · 65537 / 2 = 2147516416, larger than the largest int, so the size must come from a
    // wider product.
    EXPECT_EQ(TBezierTriangle::sampleGridSize(65536), std::size_t(2147516416));
    // With N = 2^31 − 1: N(N + 1)/2 = (2^31 − 1) · 2^30.
    EXPECT_EQ(TBezierTriangle::sampleGridSize(largest), std::size_t(2305843008139952128));
    EXPECT_EQ(TBezierTriangle::netSize(65535), std::size_t(2147516416));
    // netSize(n) is (n + 1)(n + 2)/2: 2^31 · (2^31 + 1)/2 = 2^30 · (2^31 + 1).
    EXPECT_EQ(TBezierTriangle::netSize(largest), std::size_t(2305843010287435776));
    for (int count : {65536, 100000, largest}) {
        // The last grid row has one sample, the last entry.
        EXPECT_EQ(TBezierTriangle::sampleIndex(count - 1, 0, count),
                  TBezierTriangle::sampleGridSize(count) - 1)
            << count;
        EXPECT_EQ(TBezierTriangle::netIndex(0, count, count), TBezierTriangle::netSize(count) - 1)
            << count;
        // (count, 0) ends row 0, which holds count + 1 points starting at 0.
        EXPECT_EQ(TBezierTriangle::netIndex(count, 0, count), std::size_t(count)) << count;
    }
    // Negative counts keep the formula N(N + 1)/2 as well.
    EXPECT_EQ(TBezierTriangle::sampleGridSize(-5), std::size_t(10));
    // −1 · 0 / 2 = 0, while −5 · −4 / 2 = 10.
    EXPECT_EQ(TBezierTriangle::sampleGridSize(-1), std::size_t(0));
}

// A count whose grid cannot exist fails as a failed allocation; the triangle stays usable.
TEST(BezierTriangleTest, CountsTooLargeForMemoryThrowBadAlloc) {
    const int largest = std::numeric_limits<int>::max();
    TBezierTriangle triangle;
    makeBumpy(triangle);
    // The refused degree leaves degree 2 and its six points: index 6 is still out of range.
    EXPECT_THROW(triangle.setDegree(0, largest), std::bad_alloc);
    EXPECT_EQ(triangle.degree(0), 2);
    EXPECT_THROW(triangle.controlPoint(at(6)), std::out_of_range);

    // The refused count leaves the triangle unevaluated, and draw then fails the same way.
    EXPECT_THROW(triangle.setSamples(largest), std::bad_alloc);
    EXPECT_FALSE(triangle.isEvaluated());
    EXPECT_THROW(triangle.draw(TIndex(false, 0), TBarycentric(0.2, 0.3), 0), std::bad_alloc);
    // A reasonable count afterwards sizes and fills a grid of 5 · 6 / 2 = 15 samples.
    triangle.setSamples(5);
    triangle.evaluateAll();
    EXPECT_TRUE(triangle.isEvaluated());
    EXPECT_EQ(triangle.samplePoints().size(), 15u);
    EXPECT_EQ(triangle.sampleNormals().size(), 15u);
}

TEST(BezierTriangleTest, FindsControlPointsByTheirArrayIndex) {
    TBezierTriangle triangle;
    const TPoint4 down{0, 0, -1, 0};
    // A ray from above point 4, at (0.75, halfSqrt3 / 2), pointing down, with a tolerance of 0.05,
    // finds that point.
    const TIndex found = triangle.findControlPoint({0.75, halfSqrt3 / 2, 5, 1}, down, 0.05);
    EXPECT_EQ(found, at(4));
    // The ray through y = 0.1 passes 0.25 in x from the bottom row points and further from the
    // others, so nothing is found and TIndex(false, 0) comes back.
    EXPECT_EQ(triangle.findControlPoint({0.75, 0.1, 5, 1}, down, 0.05), TIndex(false, 0));
    // Seen along the x axis, points 0, 1 and 2 lie on the ray: the lowest index wins.
    EXPECT_EQ(triangle.findControlPoint({-3, 0, 0, 1}, {1, 0, 0, 0}, 0.05), at(0));
}

} // namespace
