/*
 * Tests TCylinderPlane, which is built from a cylinder part, a four-part blend part and a plane
 * part, all driven by diameter, slant and distance. Geometry is read through netOf, and drawing is
 * recorded through drawn and glrec. Geometry snapshots every part at once, so a refused setter can
 * be shown to leave all of them untouched. Parameterised suites check two things: the plane lies
 * at distance k from the origin and the set distance below the axis point, and the blend's edge u
 * = 0 runs along the cylinder's bottom circle. Other tests cover defaults, steep slants, NaN,
 * passing on samples and shading, draw flags and the lack of addressable control points.
 */
#include "cylinderPlane.h"
#include "glRecorder.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Everything the three parameters determine, as the parts hold it.
struct Geometry {
    // geometryOf fills this from netOf(cylinderPart(), 10). The blend's four nets are appended in
    // part order 0 to 3, so expectSamePoints compares them position by position.
    std::vector<TPoint4> cylinder;
    double a, e, k;
    std::vector<TPoint4> blendParts;
    std::vector<TPoint4> plane;
};

// Uses fixed counts for every call: 10 for the cylinder, 9 for each of the four blend parts and 4
// for the plane. Two snapshots of one blend therefore always line up.
Geometry geometryOf(const TCylinderPlane& blend) {
    Geometry g;
    g.cylinder = netOf(blend.cylinderPart(), 10);
    g.a = blend.blendPart().a();
    g.e = blend.blendPart().e();
    g.k = blend.blendPart().k();
    for (int p = 0; p < 4; ++p)
        for (const TPoint4& point : netOf(blend.blendPart().part(p), 9))
            g.blendParts.push_back(point);
    g.plane = netOf(blend.planePart(), 4);
    return g;
}

// a, e and k are compared exactly, not with a tolerance. After a refused setter nothing may have
// been recomputed, so any difference at all must fail.
void expectSameGeometry(const Geometry& actual, const Geometry& expected) {
    expectSamePoints(actual.cylinder, expected.cylinder);
    EXPECT_EQ(actual.a, expected.a);
    EXPECT_EQ(actual.e, expected.e);
    EXPECT_EQ(actual.k, expected.k);
    expectSamePoints(actual.blendParts, expected.blendParts);
    expectSamePoints(actual.plane, expected.plane);
}

// The weight w is checked too. A direction with w = 0 passes, but a NaN or an infinity in any of
// the four coordinates fails.
bool isFinite(const TPoint4& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z) && std::isfinite(p.w);
}

// Defaults are compared exactly. The plane part is degree 1 both ways, and the blend part reports
// isHalf().
TEST(CylinderPlaneTest, DefaultParameters) {
    const TCylinderPlane blend;
    EXPECT_EQ(blend.diameter(), 0.2);
    EXPECT_EQ(blend.slant(), 30.0);
    EXPECT_EQ(blend.distance(), 0.1);
    EXPECT_TRUE(blend.blendPart().isHalf());
    EXPECT_EQ(blend.planePart().degree(0), 1);
    EXPECT_EQ(blend.planePart().degree(1), 1);
}

TEST(CylinderPlaneTest, DefaultFigures) {
    const TCylinderPlane blend;
    // r is half the default diameter 0.2. The expected figures are given to six places, which is
    // why the checks use 1e-6.
    const double r = 0.1, g = 0.148803, m = 0.124402;

    // The blend gets a = r + g, e = m and k = g.
    EXPECT_NEAR(blend.blendPart().a(), r + g, 1e-6);
    EXPECT_NEAR(blend.blendPart().e(), m, 1e-6);
    EXPECT_NEAR(blend.blendPart().k(), g, 1e-6);

    // The cylinder of radius r stands on z = 0 about the axis x = m, y = 0.
    const std::vector<TPoint4> cylinder = netOf(blend.cylinderPart(), 10);
    // Net points 0 to 2 are the bottom rim: weight-1 points at x = m + r and x = m − r, with the
    // weight-0 direction (0, r, 0) between them. Point 7 is the rim point m − r lifted to z = 1.
    expectPoint(cylinder[0], {m + r, 0, 0, 1}, 1e-6);
    expectPoint(cylinder[1], {0, r, 0, 0}, 1e-12);
    expectPoint(cylinder[2], {m - r, 0, 0, 1}, 1e-6);
    expectPoint(cylinder[7], {m - r, 0, 1, 1}, 1e-6);

    const std::vector<TPoint4> corners = netOf(blend.planePart(), 4);
    // Corners 0 and 2 differ only in the sign of y, and so do corners 1 and 3. Corners 0 and 1
    // differ in x and z, along the slant.
    expectPoint(corners[0], {-0.285406, -0.359808, -0.336603, 1}, 1e-6);
    expectPoint(corners[1], {0.434209, -0.359808, 0.078868, 1}, 1e-6);
    expectPoint(corners[2], {-0.285406, 0.359808, -0.336603, 1}, 1e-6);
    expectPoint(corners[3], {0.434209, 0.359808, 0.078868, 1}, 1e-6);

    // The corners are (xc ∓ X, ∓X, zc ∓ Z) about the centre (xc, 0, zc), with X = L cos α
    // and Z = L sin α.
    const double X = corners[3].y;
    // X is read from corner 3's y. Z is half the rise from corner 0 to corner 3. With the
    // defaults, L = hypot(X, Z) ≈ 0.415470 and Z / X = tan 30°.
    const double Z = 0.5 * (corners[3].z - corners[0].z);
    EXPECT_NEAR(X, 0.359808, 1e-6);
    EXPECT_NEAR(Z, 0.207735, 1e-6);
    EXPECT_NEAR(std::hypot(X, Z), 0.415470, 1e-6);
    EXPECT_NEAR(Z / X, std::tan(30.0 / 180 * 3.141592653589793), 1e-12);
    // The centre (xc, 0, zc) is the average of the opposite corners 0 and 3. Corner 1 lies 2X
    // further along x than corner 0.
    EXPECT_NEAR(0.5 * (corners[0].x + corners[3].x), 0.074402, 1e-6);
    EXPECT_NEAR(0.5 * (corners[0].z + corners[3].z), -0.128868, 1e-6);
    EXPECT_NEAR(corners[1].x - corners[0].x, 2 * X, 1e-12);
}

// The plane lies at the distance g from the origin, and the centre of the cylinder's
// bottom circle the vertical distance T above it.
struct CylinderPlaneTouchCase {
    // name serves both PrintTo and the gtest name suffix, so it has to be a valid identifier and
    // unique within the instantiation.
    const char* name;
    double diameter, slant, distance;
};

// gtest calls PrintTo to show a failing parameter. Printing only the name keeps the failure
// message short.
void PrintTo(const CylinderPlaneTouchCase& c, std::ostream* out) {
    *out << c.name;
}

class CylinderPlaneTouchTest : public ::testing::TestWithParam<CylinderPlaneTouchCase> {};

// Sets diameter, slant and distance in turn on a default blend. Each setter rebuilds every part.
TEST_P(CylinderPlaneTouchTest, PlaneTouchesTheConstruction) {
    const CylinderPlaneTouchCase& c = GetParam();
    TCylinderPlane blend;
    blend.setDiameter(c.diameter);
    blend.setSlant(c.slant);
    blend.setDistance(c.distance);
    const std::vector<TPoint4> corners = netOf(blend.planePart(), 4);
    // Converts degrees to radians with pi written out.
    const double alpha = c.slant / 180 * 3.141592653589793;
    // The plane's normal (−sin α, 0, cos α), pointing up.
    const double nx = -std::sin(alpha), nz = std::cos(alpha);
    // g and m are read back from the blend part instead of being recomputed. The test thus checks
    // how the plane relates to the other parts, not the formulas for g and m.
    const double g = blend.blendPart().k();
    const double m = blend.blendPart().e();
    // The plane's signed offset along its normal, taken from corner 0. Its magnitude must equal g.
    // Tolerances scale with 1 + g, so larger constructions get proportionally more room.
    const double offset = nx * corners[0].x + nz * corners[0].z;
    EXPECT_NEAR(std::abs(offset), g, 1e-9 * (1 + g)) << c.slant;
    // Every corner must give the same offset, which puts all four on one plane with that normal.
    // Solving nx·m + nz·z = offset for z gives the plane's height over the axis point, and its
    // negation must equal the set distance.
    for (const TPoint4& corner : corners)
        EXPECT_NEAR(nx * corner.x + nz * corner.z, offset, 1e-9 * (1 + g));
    // The plane's height below the axis point (m, 0, 0).
    EXPECT_NEAR(-(offset - nx * m) / nz, c.distance, 1e-9 * (1 + m)) << c.slant;
}

// Slants run from 10 to 89 degrees. At 89, nz = cos α is small, and dividing by it in the height
// check is most sensitive.
INSTANTIATE_TEST_SUITE_P(Parameters, CylinderPlaneTouchTest,
                         ::testing::Values(CylinderPlaneTouchCase{"defaults", 0.2, 30, 0.1},
                                           CylinderPlaneTouchCase{"shallow", 0.5, 10, 0.3},
                                           CylinderPlaneTouchCase{"wideAndSteep", 1.0, 60, 0.05},
                                           CylinderPlaneTouchCase{"steepest", 0.3, 89, 0.2}),
                         [](const ::testing::TestParamInfo<CylinderPlaneTouchCase>& info) {
                             // The name becomes the test suffix, for example
                             // Parameters/CylinderPlaneTouchTest.PlaneTouchesTheConstruction/shallow.
                             return std::string(info.param.name);
                         });

// Has the same fields as CylinderPlaneTouchCase but is its own type, with its own PrintTo and
// suite.
struct CylinderPlaneEdgeCase {
    const char* name;
    double diameter, slant, distance;
};

void PrintTo(const CylinderPlaneEdgeCase& c, std::ostream* out) {
    *out << c.name;
}

class CylinderPlaneEdgeTest : public ::testing::TestWithParam<CylinderPlaneEdgeCase> {};

// First checks that the cylinder's drawn samples lie on the radius r about the axis and never
// below z = 0. Then checks that the blend halves' u = 0 edge lies on the cylinder's bottom circle,
// each half covering its own side of y.
TEST_P(CylinderPlaneEdgeTest, BlendEdgeIsTheCylinderBottomCircle) {
    const CylinderPlaneEdgeCase& c = GetParam();
    TCylinderPlane blend;
    // Six samples fix the size of the trailing grids at 3·2·6 = 36 strips, which the strip
    // indexing below relies on.
    blend.setSamples(6);
    blend.setDiameter(c.diameter);
    blend.setSlant(c.slant);
    blend.setDistance(c.distance);
    const double r = 0.5 * c.diameter;

    // The cylinder's samples: radius r about the axis through the average of its two
    // rim points of weight 1, from z = 0 up. It is drawn first, before the three grids
    // of 2N strips of the blend's two halves and of the plane.
    const std::vector<TPoint4> cylinder = netOf(blend.cylinderPart(), 10);
    // Rim points 0 and 2 have weight 1 and lie opposite each other, so their midpoint is the axis
    // x. That must equal the blend's e.
    const double axisX = 0.5 * (cylinder[0].x + cylinder[2].x);
    EXPECT_NEAR(axisX, blend.blendPart().e(), 1e-12);
    // drawn returns strips in draw order. Everything before the last 36 strips belongs to the
    // cylinder.
    const auto strips = drawn(blend, DrawMesh);
    // Strictly greater, so at least one cylinder strip is left for the loop.
    ASSERT_GT(strips.size(), 3u * 2 * 6);
    int bottomSamples = 0;
    for (std::size_t s = 0; s < strips.size() - 3 * 2 * 6; ++s)
        for (const glrec::Vertex& v : strips[s].vertices) {
            EXPECT_NEAR(std::hypot(v.x - axisX, v.y), r, 1e-9);
            EXPECT_GE(v.z, -1e-12);
            // Counts samples lying on z = 0. Needing at least 6 shows the bottom circle itself is
            // sampled, not only the walls above it.
            if (std::abs(v.z) < 1e-12)
                ++bottomSamples;
        }
    EXPECT_GE(bottomSamples, 6);

    // The blend's edge u = 0 lies on that bottom circle: part 1 the half y ≥ 0 from
    // x = m − r to m + r, part 3 the half y ≤ 0 back again.
    for (int p : {1, 3}) {
        // Only parts 1 and 3 of the blend are checked along this edge.
        const TBezierPatch& half = blend.blendPart().part(p);
        for (int l = 0; l <= 8; ++l) {
            // Nine points at v = l/8 along u = 0, from v = 0 to v = 1.
            const TPoint4 edge = positionAt(half, 0, l / 8.0);
            EXPECT_NEAR(edge.z, 0.0, 1e-12);
            EXPECT_NEAR(std::hypot(edge.x - axisX, edge.y), r, 1e-9) << c.slant;
            // The sign picks the half: part 1 must have y ≥ 0 and part 3 must have y ≤ 0.
            EXPECT_GE(p == 1 ? edge.y : -edge.y, -1e-12);
        }
        // Part 1 starts at axisX − r and ends at its mirror 2·axisX − start = axisX + r. Part 3
        // runs the other way. With the defaults, r = 0.1 and axis ≈ 0.124402, so part 1 goes from
        // ≈ 0.024402 to ≈ 0.224402.
        const double start = p == 1 ? axisX - r : axisX + r;
        EXPECT_NEAR(positionAt(half, 0, 0).x, start, 1e-9);
        EXPECT_NEAR(positionAt(half, 0, 1).x, 2 * axisX - start, 1e-9);
    }
}

// The slant of 89 is left out here. SteepSlantStaysFinite covers it.
INSTANTIATE_TEST_SUITE_P(Parameters, CylinderPlaneEdgeTest,
                         ::testing::Values(CylinderPlaneEdgeCase{"defaults", 0.2, 30, 0.1},
                                           CylinderPlaneEdgeCase{"shallow", 0.5, 10, 0.3},
                                           CylinderPlaneEdgeCase{"wideAndSteep", 1.0, 75, 0.05}),
                         [](const ::testing::TestParamInfo<CylinderPlaneEdgeCase>& info) {
                             return std::string(info.param.name);
                         });

// Near 90 degrees, cos α approaches zero. Every sampled net point and every drawn mesh and surface
// vertex must stay finite. ASSERT in the inner loop ends the test at the first bad vertex.
TEST(CylinderPlaneTest, SteepSlantStaysFinite) {
    TCylinderPlane blend;
    blend.setSlant(89);
    EXPECT_EQ(blend.slant(), 89.0);
    const Geometry g = geometryOf(blend);
    for (const auto* points : {&g.cylinder, &g.blendParts, &g.plane})
        for (const TPoint4& p : *points)
            EXPECT_TRUE(isFinite(p)) << p;
    for (const glrec::Primitive& primitive : drawn(blend, DrawMesh | DrawSurface))
        for (const glrec::Vertex& v : primitive.vertices)
            ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

// Each case uses a fresh default blend and calls the setter through a member-function pointer. The
// call must throw with the message shown. Afterwards all three parameters and every part must be
// exactly as before.
TEST(CylinderPlaneTest, RefusedValuesChangeNothing) {
    struct Case {
        void (TCylinderPlane::*setter)(double);
        double value;
    };
    // Covers zero and negative values for each setter, plus slants of 150 and 170. All of them are
    // refused with the same message.
    const Case cases[] = {
        {&TCylinderPlane::setSlant, 0.0},    {&TCylinderPlane::setDiameter, -1.0},
        {&TCylinderPlane::setDistance, 0.0}, {&TCylinderPlane::setSlant, -30.0},
        {&TCylinderPlane::setDiameter, 0.0}, {&TCylinderPlane::setDistance, -0.1},
        {&TCylinderPlane::setSlant, 150.0},  {&TCylinderPlane::setSlant, 170.0},
    };
    for (const Case& c : cases) {
        TCylinderPlane blend;
        const Geometry before = geometryOf(blend);
        expectThrownMessage([&] { (blend.*c.setter)(c.value); }, "Positive value required!");
        EXPECT_EQ(blend.diameter(), 0.2);
        EXPECT_EQ(blend.slant(), 30.0);
        EXPECT_EQ(blend.distance(), 0.1);
        expectSameGeometry(geometryOf(blend), before);
    }
}

// Slants past 90 degrees that still give the blend positive parameters are taken as they
// are; only the main window's slant box keeps them away.
TEST(CylinderPlaneTest, SlantBeyondARightAngleIsStoredWhenTheBlendCanTakeIt) {
    // At 120 degrees the blend's k stays positive, and the slant is kept as given.
    TCylinderPlane blend;
    blend.setSlant(120);
    EXPECT_EQ(blend.slant(), 120.0);
    EXPECT_GT(blend.blendPart().k(), 0.0);
}

// NaN is not refused. It is stored, and it reaches the x of the plane part's first control point.
TEST(CylinderPlaneTest, NotANumberIsStored) {
    TCylinderPlane blend;
    blend.setDistance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(blend.distance()));
    EXPECT_TRUE(std::isnan(blend.planePart().controlPoint(TIndex(true, 0)).x));
}

TEST(CylinderPlaneTest, SettersRebuildEveryPart) {
    TCylinderPlane blend;
    // Diameter 0.4 gives r = 0.2. The rim then spans 0.4 in x, a − k equals r, and the axis stays
    // at e.
    blend.setDiameter(0.4);
    const std::vector<TPoint4> cylinder = netOf(blend.cylinderPart(), 10);
    EXPECT_NEAR(cylinder[0].x - cylinder[2].x, 0.4, 1e-12);
    EXPECT_NEAR(blend.blendPart().a() - blend.blendPart().k(), 0.2, 1e-12);
    EXPECT_NEAR(0.5 * (cylinder[0].x + cylinder[2].x), blend.blendPart().e(), 1e-12);

    const Geometry wider = geometryOf(blend);
    // Changing only the slant changes the plane, the blend's k and the cylinder's x position. So
    // the axis placement depends on the slant as well.
    blend.setSlant(45);
    const Geometry steeper = geometryOf(blend);
    EXPECT_NE(steeper.plane[3].z, wider.plane[3].z);
    EXPECT_NE(steeper.k, wider.k);
    EXPECT_NE(steeper.cylinder[0].x, wider.cylinder[0].x);
}

// Samples set on the whole reach the cylinder, the blend, each of the blend's four parts and the
// plane. Every mesh strip then has exactly 7 vertices.
TEST(CylinderPlaneTest, SamplesArePassedOnToAllParts) {
    TCylinderPlane blend;
    blend.setSamples(7);
    EXPECT_EQ(blend.cylinderPart().samples(), 7);
    EXPECT_EQ(blend.blendPart().samples(), 7);
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(blend.blendPart().part(p).samples(), 7);
    EXPECT_EQ(blend.planePart().samples(), 7);
    for (const glrec::Primitive& strip : drawn(blend, DrawMesh))
        EXPECT_EQ(strip.vertices.size(), 7u);
}

// Shading starts flat on every part. One setSmooth on the whole reaches all of them, including
// each blend part.
TEST(CylinderPlaneTest, ShadingFlagIsPassedOnToAllParts) {
    TCylinderPlane blend;
    EXPECT_FALSE(blend.isSmooth());
    EXPECT_FALSE(blend.cylinderPart().isSmooth());
    EXPECT_FALSE(blend.blendPart().isSmooth());
    EXPECT_FALSE(blend.planePart().isSmooth());
    blend.setSmooth(true);
    EXPECT_TRUE(blend.isSmooth());
    EXPECT_TRUE(blend.cylinderPart().isSmooth());
    EXPECT_TRUE(blend.blendPart().isSmooth());
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(blend.blendPart().part(p).isSmooth());
    EXPECT_TRUE(blend.planePart().isSmooth());
}

// Cylinder, then the two halves of the blend, then the plane: four lit blocks.
TEST(CylinderPlaneTest, DrawsOnlyMeshesAndSurfaces) {
    TCylinderPlane blend;
    // The extra flags for control points, highlight and isolines must add no points and no
    // separate lines. The result is still four triangle blocks plus line strips.
    for (int flags : {DrawMesh | DrawSurface | DrawControlPoints,
                      DrawMesh | DrawSurface | DrawControlPoints | DrawHighlight | DrawIsolines}) {
        drawn(blend, flags);
        EXPECT_EQ(glrec::primitives(GL_TRIANGLES).size(), 4u);
        EXPECT_FALSE(glrec::primitives(GL_LINE_STRIP).empty());
        EXPECT_TRUE(glrec::primitives(GL_POINTS).empty());
        EXPECT_TRUE(glrec::primitives(GL_LINES).empty());
    }

    // With surface only, exactly four triangle blocks are drawn.
    const auto surfaces = drawn(blend, DrawSurface);
    ASSERT_EQ(surfaces.size(), 4u);
    for (const glrec::Primitive& block : surfaces)
        EXPECT_EQ(block.mode, GLenum(GL_TRIANGLES));
    // The order shows in where the blocks lie: the cylinder above z = 0, the blend below.
    for (const glrec::Vertex& v : surfaces[0].vertices)
        EXPECT_GE(v.z, -1e-12);
    for (int b : {1, 2})
        for (const glrec::Vertex& v : surfaces[b].vertices)
            EXPECT_LE(v.z, 1e-12);
    // The plane's block has 19 × 19 quads of two triangles, three vertices each: 2166 vertices.
    EXPECT_EQ(surfaces[3].vertices.size(), 19u * 19 * 2 * 3);

    // Control net, control points and highlight on their own draw nothing at all.
    EXPECT_TRUE(drawn(blend, DrawControlNet | DrawControlPoints | DrawHighlight).empty());
}

TEST(CylinderPlaneTest, HasNoAddressableControlPoints) {
    TCylinderPlane blend;
    // The snapshot is taken first, so the setters and clear below can be shown to change nothing.
    const Geometry before = geometryOf(blend);
    for (const TIndex& index : {TIndex(true, 0), TIndex(false, 0)}) {
        // Both TIndex(true, 0) and TIndex(false, 0) are refused, for reading and for writing
        // alike.
        expectThrownMessage([&] { blend.controlPoint(index); }, "Invalid index");
        expectThrownMessage([&] { blend.setControlPoint(index, {1, 2, 3, 1}); }, "Invalid index");
    }
    // A ray through the plane's first corner finds nothing.
    const TPoint4 corner = before.plane[0];
    // A ray straight down from z = 5 over the corner, with tolerance 0.05, gives an invalid result
    // whose index is 0.
    EXPECT_FALSE(blend.findControlPoint({corner.x, corner.y, 5, 1}, {0, 0, -1, 0}, 0.05).isValid());
    EXPECT_EQ(blend.findControlPoint({corner.x, corner.y, 5, 1}, {0, 0, -1, 0}, 0.05).index(), 0u);

    // Degrees, knots and knot counts all read 0. setDegree, setKnot and clear are accepted without
    // throwing, and they leave the geometry and the plane part's degree 1 as they were.
    EXPECT_EQ(blend.degree(0), 0);
    EXPECT_EQ(blend.degree(1), 0);
    EXPECT_EQ(blend.knot(0, 0), 0.0);
    EXPECT_EQ(blend.knotCount(0), 0);
    EXPECT_EQ(blend.knotCount(1), 0);
    blend.setDegree(0, 3);
    blend.setKnot(0, 0, 1.0);
    blend.clear();
    expectSameGeometry(geometryOf(blend), before);
    EXPECT_EQ(blend.planePart().degree(0), 1);
}

} // namespace
