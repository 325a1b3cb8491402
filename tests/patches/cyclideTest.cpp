/*
 * Tests for TCyclide, a surface made of four biquadratic rational Bézier parts set by the
 * parameters a, e and k. The helpers below read each part's nine-point net, measure how far a
 * drawn vertex misses the cyclide's implicit equation, and sort drawn triangle blocks into
 * quarters by the signs of y and z. Each test either compares nets, or draws through drawn and
 * then reads what was recorded with glrec::primitives. The drawing is checked for counts, order
 * and positions. Further tests cover half mode, refused parameters, the spline-style methods that
 * have no effect, and whether the derivatives are tangent.
 */
#include "cyclide.h"
#include "glRecorder.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Net = std::vector<TPoint4>;

// The nine control points of a biquadratic part.
Net netOf(const TBezierPatch& part) {
    // The leading :: is needed because unqualified lookup stops at this one-argument netOf, so a
    // two-argument call would not compile.
    return ::netOf(part, 9);
}

// Snapshots the four nets in part index order 0 to 3, so a later snapshot can be compared after
// calls that must change nothing.
std::array<Net, 4> netsOf(const TCyclide& cyclide) {
    return {netOf(cyclide.part(0)), netOf(cyclide.part(1)), netOf(cyclide.part(2)),
            netOf(cyclide.part(3))};
}

void expectSameNets(const std::array<Net, 4>& actual, const std::array<Net, 4>& expected) {
    for (int p = 0; p < 4; ++p)
        expectSamePoints(actual[p], expected[p]);
}

// How far a point misses (x² + y² + z² − k² + b²)² = 4(ax − ek)² + 4b²y², relative to the
// size of the two sides.
double cyclideResidual(const glrec::Vertex& p, double a, double e, double k) {
    // B is b² in the equation above; with the defaults it is 0.64 − 0.04 = 0.6, the value whose
    // square root the net test uses.
    const double B = a * a - e * e;
    const double left = sqr(sqr(p.x) + sqr(p.y) + sqr(p.z) - sqr(k) + B);
    const double right = 4 * sqr(a * p.x - e * k) + 4 * B * sqr(p.y);
    // The 1 keeps the divisor away from zero. A point near the origin gives an absolute miss, and
    // a point far out gives a relative one.
    return std::abs(left - right) / (1 + left + right);
}

// The quarter a drawn part lies in, told by the mean of its vertices: 0 for y ≥ 0, z ≥ 0,
// 1 for y ≥ 0, z ≤ 0, 2 for y ≤ 0, z ≥ 0, 3 for y ≤ 0, z ≤ 0.
int quarterOf(const glrec::Primitive& primitive) {
    // Sums stand in for the mean because dividing by the count never changes a sign. A zero sum
    // counts as ≥ 0.
    double y = 0, z = 0;
    for (const glrec::Vertex& v : primitive.vertices) {
        y += v.y;
        z += v.z;
    }
    // For example, y summing to −2 and z to 0.5 gives 2 + 0 = quarter 2.
    return (y < 0 ? 2 : 0) + (z < 0 ? 1 : 0);
}

// Keeps the recorded order, so the result also shows the order in which the blocks were drawn.
std::vector<int> quartersOf(const std::vector<glrec::Primitive>& triangleBlocks) {
    std::vector<int> quarters;
    for (const glrec::Primitive& block : triangleBlocks)
        quarters.push_back(quarterOf(block));
    return quarters;
}

TEST(CyclideTest, DefaultPartZeroNet) {
    const TCyclide cyclide;
    EXPECT_EQ(cyclide.a(), 0.8);
    EXPECT_EQ(cyclide.e(), 0.2);
    EXPECT_EQ(cyclide.k(), 0.3);

    // b = √(a² − e²) = √(0.64 − 0.04) = √0.6 for the defaults.
    const double b = std::sqrt(0.6);
    // The fourth coordinate is the weight. Corners carry 0.6 or 1, and the middle points carry
    // weight 0, so they are points at infinity and only give directions.
    const Net expected{{0.42, 0, 0, 0.6},  {0, 0, 0.1 * b, 0}, {0.9, 0, 0, 1},
                       {0, 0.5 * b, 0, 0}, {0, 0, 0, 0},       {0, 1.1 * b, 0, 0},
                       {-0.3, 0, 0, 1},    {0, 0, 0.5 * b, 0}, {-0.78, 0, 0, 0.6}};
    const Net net = netOf(cyclide.part(0));
    for (int i = 0; i < 9; ++i)
        expectPoint(net[i], expected[i], 1e-12);

    // The corners lie on the x axis at a + e − k, a − e + k, k − a + e and −a − e − k.
    const double corners[] = {0.7, 0.9, -0.3, -1.3};
    // In a 3×3 net the corners sit at 0, 2, 6 and 8. For example, 0.42 / 0.6 = 0.7 = 0.8 + 0.2 −
    // 0.3.
    const int cornerIndex[] = {0, 2, 6, 8};
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(divideByWeight(net[cornerIndex[c]]).x, corners[c], 1e-12);
}

TEST(CyclideTest, PartsAreBiquadratic) {
    const TCyclide cyclide;
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(cyclide.part(p).degree(0), 2);
        EXPECT_EQ(cyclide.part(p).degree(1), 2);
    }
}

// With e = a, b is 0: only the points of weight a + e survive, as (2ak, 0, 0, 2a).
TEST(CyclideTest, EqualAAndEDegenerateEveryNet) {
    TCyclide cyclide;
    cyclide.setA(0.5);
    cyclide.setE(0.5);
    // Here 2ak = 0.3 and 2a = 1, so the survivor is the point x = k = 0.3. This matches a − e + k
    // and k − a + e, which both equal 0.3 when a = e.
    const TPoint4 survivor{2 * 0.5 * 0.3, 0, 0, 2 * 0.5};
    // Parts 0 and 3 keep indices 2 and 6, while parts 1 and 2 keep 0 and 8.
    const std::array<std::array<int, 2>, 4> survivorIndices{{{2, 6}, {0, 8}, {0, 8}, {2, 6}}};
    const std::array<Net, 4> nets = netsOf(cyclide);
    for (int p = 0; p < 4; ++p)
        for (int i = 0; i < 9; ++i) {
            const bool survives = i == survivorIndices[p][0] || i == survivorIndices[p][1];
            // Every other point, middles included, must be the zero vector.
            expectPoint(nets[p][i], survives ? survivor : TPoint4{0, 0, 0, 0}, 1e-15);
        }
}

struct CyclideSurfaceCase {
    const char* name;
    double a, e, k;
};

// Lets gtest print the case name instead of raw bytes in failure messages.
void PrintTo(const CyclideSurfaceCase& c, std::ostream* out) {
    *out << c.name;
}

class CyclideSurfaceTest : public ::testing::TestWithParam<CyclideSurfaceCase> {};

TEST_P(CyclideSurfaceTest, EverySampleLiesOnTheCyclide) {
    const CyclideSurfaceCase& c = GetParam();
    TCyclide cyclide;
    // Seven samples give 4 parts × 2 directions × 7 strips = 56 strips, each of 7 vertices.
    cyclide.setSamples(7);
    cyclide.setA(c.a);
    cyclide.setE(c.e);
    cyclide.setK(c.k);
    const auto strips = drawn(cyclide, DrawMesh);
    ASSERT_EQ(strips.size(), 4u * 2 * 7);
    for (const glrec::Primitive& strip : strips) {
        ASSERT_EQ(strip.vertices.size(), 7u);
        for (const glrec::Vertex& v : strip.vertices)
            EXPECT_LT(cyclideResidual(v, c.a, c.e, c.k), 1e-12)
                << "a " << c.a << " e " << c.e << " k " << c.k << " at " << v.x << ", " << v.y
                << ", " << v.z;
    }
}

// kBeyondA puts k above a. The name lambda turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(Parameters, CyclideSurfaceTest,
                         ::testing::Values(CyclideSurfaceCase{"defaults", 0.8, 0.2, 0.3},
                                           CyclideSurfaceCase{"wider", 1.0, 0.5, 0.7},
                                           CyclideSurfaceCase{"larger", 2.0, 0.3, 1.2},
                                           CyclideSurfaceCase{"thin", 0.5, 0.1, 0.1},
                                           CyclideSurfaceCase{"kBeyondA", 1.0, 0.4, 2.0}),
                         [](const ::testing::TestParamInfo<CyclideSurfaceCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CyclideTest, DrawsMeshAndSurfaceOfPartsOneThreeZeroTwo) {
    TCyclide cyclide;
    // All five flags are set, but the checks below find only triangles and line strips.
    drawn(cyclide, DrawMesh | DrawSurface | DrawControlPoints | DrawHighlight | DrawIsolines);
    const auto triangles = glrec::primitives(GL_TRIANGLES);
    // The quarters come out in the order 1, 3, 0, 2.
    EXPECT_EQ(quartersOf(triangles), (std::vector<int>{1, 3, 0, 2}));
    for (const glrec::Primitive& block : triangles)
        EXPECT_EQ(block.vertices.size(), 19u * 19 * 2 * 3);
    // 4 parts × 2 directions × 20 strips = 160.
    EXPECT_EQ(glrec::primitives(GL_LINE_STRIP).size(), 4u * 2 * 20);
    // No points or separate lines appear, so control points, highlight and isolines add nothing.
    EXPECT_TRUE(glrec::primitives(GL_POINTS).empty());
    EXPECT_TRUE(glrec::primitives(GL_LINES).empty());
}

TEST(CyclideTest, NetFlagsDrawNothing) {
    TCyclide cyclide;
    EXPECT_TRUE(drawn(cyclide, DrawControlPoints | DrawControlNet).empty());
    cyclide.setHalf(true);
    // Half mode does not change this: the net and the other flags still record nothing.
    EXPECT_TRUE(drawn(cyclide, DrawControlNet | DrawHighlight | DrawIsolines).empty());
}

TEST(CyclideTest, HalfModeDrawsPartsOneAndThreeOverHalfTheirU) {
    TCyclide cyclide;
    cyclide.setSamples(5);
    cyclide.setHalf(true);
    EXPECT_TRUE(cyclide.isHalf());

    drawn(cyclide, DrawMesh | DrawSurface | DrawControlPoints);
    // Only quarters 1 and 3 are drawn, both with z ≤ 0.
    EXPECT_EQ(quartersOf(glrec::primitives(GL_TRIANGLES)), (std::vector<int>{1, 3}));
    const auto strips = glrec::primitives(GL_LINE_STRIP);
    // 2 parts × 2 directions × 5 strips = 20. Part 1's strips come first, at offsets 0 to 9, then
    // part 3's.
    ASSERT_EQ(strips.size(), 2u * 2 * 5);

    // Each part's first five strips run along u at v = l / 4, over u from 0 to 0.5.
    for (int p = 0; p < 2; ++p) {
        const TBezierPatch& part = cyclide.part(p == 0 ? 1 : 3);
        for (int l = 0; l < 5; ++l)
            for (int k = 0; k < 5; ++k)
                expectVertexAt(strips[p * 10 + l].vertices[k],
                               positionAt(part, 0.5 * k / 4, l / 4.0));
    }
    for (const glrec::Primitive& strip : strips)
        for (const glrec::Vertex& v : strip.vertices)
            EXPECT_LE(v.z, 1e-12);

    // The edge u = 0 of what is drawn is the circle of radius a − k about (e, 0, 0) in z = 0.
    for (int p = 0; p < 2; ++p)
        for (int l = 0; l < 5; ++l) {
            const glrec::Vertex& v = strips[p * 10 + l].vertices[0];
            EXPECT_NEAR(v.z, 0.0, 1e-12);
            // With the defaults the radius is a − k = 0.5 about (e, 0, 0) = (0.2, 0, 0).
            EXPECT_NEAR(std::hypot(v.x - 0.2, v.y), 0.8 - 0.3, 1e-12);
        }
}

TEST(CyclideTest, LeavingHalfModeRestoresTheWholeDomain) {
    TCyclide cyclide;
    cyclide.setSamples(5);
    cyclide.setHalf(true);
    // Drawing once in half mode first checks that the later full draw is not affected by the
    // earlier half one.
    drawn(cyclide, DrawMesh);
    cyclide.setHalf(false);
    EXPECT_FALSE(cyclide.isHalf());

    const auto strips = drawn(cyclide, DrawMesh);
    ASSERT_EQ(strips.size(), 4u * 2 * 5);
    const int drawOrder[] = {1, 3, 0, 2};
    for (int p = 0; p < 4; ++p) {
        const TBezierPatch& part = cyclide.part(drawOrder[p]);
        for (int k = 0; k < 5; ++k)
            expectVertexAt(strips[p * 10].vertices[k], positionAt(part, k / 4.0, 0));
    }
    EXPECT_EQ(quartersOf(drawn(cyclide, DrawSurface)), (std::vector<int>{1, 3, 0, 2}));
}

struct CyclideRefusedCase {
    const char* name;
    // A member pointer, so one test body can try each of setA, setE and setK.
    void (TCyclide::*setter)(double);
    double value;
};

void PrintTo(const CyclideRefusedCase& c, std::ostream* out) {
    *out << c.name;
}

class CyclideRefusedTest : public ::testing::TestWithParam<CyclideRefusedCase> {};

TEST_P(CyclideRefusedTest, RefusedParametersChangeNothing) {
    const CyclideRefusedCase& c = GetParam();
    TCyclide cyclide;
    // a is set to 1.0 first, so a refused setter that fell back to the default 0.8 would show up.
    cyclide.setA(1.0);
    const auto before = netsOf(cyclide);
    // The call goes through the member pointer. The thrown message must match exactly.
    expectThrownMessage([&] { (cyclide.*c.setter)(c.value); }, "Positive value required!");
    EXPECT_EQ(cyclide.a(), 1.0);
    EXPECT_EQ(cyclide.e(), 0.2);
    EXPECT_EQ(cyclide.k(), 0.3);
    // Refusal must also leave every net as it was, not just the stored parameters.
    expectSameNets(netsOf(cyclide), before);
}

// The cases cover zero, negative zero and the smallest kind of negative, as well as plain
// negatives.
INSTANTIATE_TEST_SUITE_P(Values, CyclideRefusedTest,
                         ::testing::Values(CyclideRefusedCase{"aZero", &TCyclide::setA, 0.0},
                                           CyclideRefusedCase{"eZero", &TCyclide::setE, 0.0},
                                           CyclideRefusedCase{"kMinusOne", &TCyclide::setK, -1.0},
                                           CyclideRefusedCase{"aNegative", &TCyclide::setA, -0.5},
                                           CyclideRefusedCase{"eMinusZero", &TCyclide::setE, -0.0},
                                           CyclideRefusedCase{"kTinyNegative", &TCyclide::setK,
                                                              -1e-300}),
                         [](const ::testing::TestParamInfo<CyclideRefusedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CyclideTest, NotANumberIsStored) {
    TCyclide cyclide;
    // NaN is not refused the way zero and negatives are. It is stored and reaches part 0's first
    // control point.
    cyclide.setK(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(cyclide.k()));
    EXPECT_TRUE(std::isnan(cyclide.part(0).controlPoint(TIndex(true, 0)).x));
}

TEST(CyclideTest, HasNoAddressableControlPoints) {
    TCyclide cyclide;
    const auto before = netsOf(cyclide);
    // Even TIndex(true, 0), which names a real point in a part, is not an index of the cyclide
    // itself.
    for (const TIndex& index : {TIndex(true, 0), TIndex(false, 0), TIndex(true, 100)}) {
        expectThrownMessage([&] { cyclide.controlPoint(index); }, "Invalid index");
        expectThrownMessage([&] { cyclide.setControlPoint(index, {1, 2, 3, 1}); }, "Invalid index");
    }
    expectSameNets(netsOf(cyclide), before);

    // A ray straight through the corner (0.7, 0, 0) of part 0 finds nothing.
    EXPECT_EQ(cyclide.findControlPoint({0.7, 0, 5, 1}, {0, 0, -1, 0}, 0.05), TIndex(false, 0));
    EXPECT_FALSE(cyclide.findControlPoint({0.7, 0, 5, 1}, {0, 0, -1, 0}, 0.05).isValid());
}

TEST(CyclideTest, DegreeKnotsAndClearAreInert) {
    TCyclide cyclide;
    const auto before = netsOf(cyclide);
    EXPECT_EQ(cyclide.degree(0), 2);
    EXPECT_EQ(cyclide.degree(1), 2);
    // The degree is 2 for any direction argument, even one that is out of range like 7.
    EXPECT_EQ(cyclide.degree(7), 2);
    cyclide.setDegree(0, 3);
    cyclide.setKnot(0, 1, 5.0);
    cyclide.clear();
    EXPECT_EQ(cyclide.degree(0), 2);
    // The knot set just before reads back as 0, and there are no knots in either direction.
    EXPECT_EQ(cyclide.knot(0, 1), 0.0);
    EXPECT_EQ(cyclide.knotCount(0), 0);
    EXPECT_EQ(cyclide.knotCount(1), 0);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(cyclide.part(p).degree(0), 2);
    expectSameNets(netsOf(cyclide), before);
}

TEST(CyclideTest, SamplesArePassedOnToEveryPart) {
    TCyclide cyclide;
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(cyclide.part(p).samples(), 20);
    cyclide.setSamples(10);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(cyclide.part(p).samples(), 10);
    const auto strips = drawn(cyclide, DrawMesh);
    // 4 parts × 2 directions × 10 strips = 80, each of 10 vertices.
    ASSERT_EQ(strips.size(), 4u * 2 * 10);
    for (const glrec::Primitive& strip : strips)
        EXPECT_EQ(strip.vertices.size(), 10u);
}

TEST(CyclideTest, ShadingFlagIsPassedOnToEveryPart) {
    TCyclide cyclide;
    // Shading starts flat in the cyclide and in every part, and setSmooth reaches all four parts.
    EXPECT_FALSE(cyclide.isSmooth());
    for (int p = 0; p < 4; ++p)
        EXPECT_FALSE(cyclide.part(p).isSmooth());
    cyclide.setSmooth(true);
    EXPECT_TRUE(cyclide.isSmooth());
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(cyclide.part(p).isSmooth());
}

// The parts' nets hold points at infinity along their borders; the derivatives there must
// still be tangent to the surface, or smooth shading shows seams between the parts.
TEST(CyclideTest, DerivativesAreTangentEverywhereIncludingThePartBorders) {
    TCyclide cyclide;
    // The central differences step by h. Their error is far below the 1e-5 tolerance used below.
    const double h = 1e-6;
    for (int p = 0; p < 4; ++p) {
        const TBezierPatch& part = cyclide.part(p);
        // 0 and 1 are included because the borders are where the weight-0 points act.
        for (double u : {0.0, 0.3, 1.0})
            for (double v : {0.0, 0.6, 1.0}) {
                TPoint4 du{}, dv{};
                // evaluate fills du and dv with the analytic derivatives; its own return value is
                // not used.
                part.evaluate(u, v, du, dv);
                const TPoint4 numericU = centralDifference(
                    [&](double step) { return positionAt(part, u + step, v); }, h);
                const TPoint4 numericV = centralDifference(
                    [&](double step) { return positionAt(part, u, v + step); }, h);
                for (int c = 0; c < 3; ++c) {
                    // u's components come first and v's after, so c and c + 3 pick the same axis
                    // for each.
                    const double analytic[] = {du.x, du.y, du.z, dv.x, dv.y, dv.z};
                    const double numeric[] = {numericU.x, numericU.y, numericU.z,
                                              numericV.x, numericV.y, numericV.z};
                    // The tolerance grows with the size of the numeric derivative, so long
                    // derivatives are judged relatively.
                    EXPECT_NEAR(analytic[c], numeric[c], 1e-5 * (1 + length(numericU)))
                        << "part " << p << " at (" << u << ", " << v << ")";
                    EXPECT_NEAR(analytic[c + 3], numeric[c + 3], 1e-5 * (1 + length(numericV)))
                        << "part " << p << " at (" << u << ", " << v << ")";
                }
            }
    }
}

} // namespace
