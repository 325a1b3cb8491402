#include "drawingColours.h"
#include "glRecorder.h"
#include "nurbsNets.h"
#include "nurbsPatch.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();
const int allFlags =
    DrawMesh | DrawSurface | DrawControlPoints | DrawControlNet | DrawHighlight | DrawIsolines;

// The middle of the default domain [2, 3]².
const TBarycentric middle(2.5, 2.5);

bool hasColour(const glrec::Vertex& v, const drawing::TColour& c) {
    return v.r == c.r && v.g == c.g && v.b == c.b;
}

// The primitives of one mode whose first vertex has the colour.
std::vector<glrec::Primitive> coloured(const std::vector<glrec::Primitive>& all, GLenum mode,
                                       const drawing::TColour& colour) {
    std::vector<glrec::Primitive> result;
    for (const glrec::Primitive& p : all)
        if (p.mode == mode && !p.vertices.empty() && hasColour(p.vertices.front(), colour))
            result.push_back(p);
    return result;
}

// The flat default net widened to 4 columns: the u-domain [2, 4] has the spans [2, 3]
// and [3, 4], and x = (u − 1.5) / 3 along it.
TNurbsPatch twoSpanPatch() {
    TNurbsPatch patch;
    patch.setControlPointCount(0, 4);
    return patch;
}

// Quadratic in u over 5 columns with the empty span [3, 3]: two grids.
TNurbsPatch emptySpanPatch() {
    TNurbsPatch patch;
    patch.setControlPointCount(0, 5);
    for (int i = 4; i < 8; ++i)
        patch.setKnot(0, i, i - 1);
    return patch;
}

double azimuth(const glrec::Vertex& v) {
    return std::atan2(v.y - 0.5, v.x - 0.5);
}

TEST(NurbsDrawTest, FlagsZeroOnlySetsTheStateAndSamples) {
    TNurbsPatch patch;
    drawn(patch, 0, middle);
    EXPECT_EQ(glrec::names(), (std::vector<std::string>{"glDisable", "glEnable"}));
    EXPECT_EQ(GLenum(glrec::calls()[0].args[0]), GLenum(GL_LIGHTING));
    EXPECT_EQ(GLenum(glrec::calls()[1].args[0]), GLenum(GL_DEPTH_TEST));
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(NurbsDrawTest, ElementsInOrder) {
    TNurbsPatch patch;
    patch.setSamples(2);
    const auto all = drawn(patch, allFlags, middle, TIndex(true, 4));
    struct Expected {
        GLenum mode;
        drawing::TColour colour;
        std::size_t vertices;
    };
    const drawing::TColour unset{1, 1, 1};
    std::vector<Expected> expected{{GL_TRIANGLES, unset, 6}};
    for (int k = 0; k < 4; ++k)
        expected.push_back({GL_LINE_STRIP, drawing::colours::mesh, 2});
    for (int k = 0; k < 6; ++k)
        expected.push_back({GL_LINE_STRIP, drawing::colours::controlNet, 3});
    expected.push_back({GL_POINTS, drawing::colours::controlPoint, 9});
    expected.push_back({GL_POINTS, drawing::colours::white, 1});
    expected.push_back({GL_LINES, drawing::colours::red, 6});
    expected.push_back({GL_LINE_STRIP, drawing::colours::yellow, 3});
    expected.push_back({GL_LINE_STRIP, drawing::colours::magenta, 3});
    expected.push_back({GL_LINE_STRIP, drawing::colours::yellow, 2});
    expected.push_back({GL_LINE_STRIP, drawing::colours::magenta, 2});
    ASSERT_EQ(all.size(), expected.size());
    for (std::size_t k = 0; k < all.size(); ++k) {
        EXPECT_EQ(all[k].mode, expected[k].mode) << k;
        ASSERT_EQ(all[k].vertices.size(), expected[k].vertices) << k;
        EXPECT_TRUE(hasColour(all[k].vertices.front(), expected[k].colour)) << k;
    }
    const auto& lines = all[13].vertices;
    EXPECT_TRUE(hasColour(lines[2], drawing::colours::green));
    EXPECT_TRUE(hasColour(lines[4], drawing::colours::blue));
}

TEST(NurbsDrawTest, SurfaceAndMeshCoverEveryNonEmptySpanPair) {
    TNurbsPatch patch = emptySpanPatch();
    patch.setSamples(3);
    const auto all = drawn(patch, DrawSurface | DrawMesh, middle);
    ASSERT_EQ(patch.pointGrids().size(), 2u);

    const auto triangles = glrec::primitives(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1u);
    // Two grids of 2 × 2 cells, two triangles per cell.
    ASSERT_EQ(triangles[0].vertices.size(), 2u * 4 * 2 * 3);
    const auto& grid1 = patch.pointGrids()[1];
    const auto& normals1 = patch.normalGrids()[1];
    const std::size_t first = 4 * 2 * 3; // first vertex of the second grid
    const std::size_t order[6] = {0, 1, 3, 3, 1, 4};
    for (std::size_t k = 0; k < 6; ++k) {
        const glrec::Vertex& v = triangles[0].vertices[first + k];
        expectPoint(position(v), grid1[order[k]]);
        expectPoint(normal(v), normals1[order[k]]);
    }

    const auto mesh = coloured(all, GL_LINE_STRIP, drawing::colours::mesh);
    ASSERT_EQ(mesh.size(), 2u * 6);
    // Per grid: the rows of constant v first, then the columns of constant u.
    expectPoint(position(mesh[6].vertices[2]), grid1[2]);
    expectPoint(position(mesh[6 + 3].vertices[2]), grid1[6]);
}

TEST(NurbsDrawTest, FlatShadingSendsOneNormalPerTriangle) {
    TNurbsPatch patch;
    patch.setSamples(3);
    patch.setSmooth(false);
    drawn(patch, DrawSurface, middle);
    int normalsSent = 0;
    for (const glrec::Call& c : glrec::calls())
        normalsSent += c.name == "glNormal3d";
    EXPECT_EQ(normalsSent, 2 * 4);
    const auto triangles = glrec::primitives(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1u);
    for (const glrec::Vertex& v : triangles[0].vertices) {
        EXPECT_NEAR(v.nx, 0, 1e-12);
        EXPECT_NEAR(v.ny, 0, 1e-12);
        EXPECT_GT(v.nz, 0);
    }
}

TEST(NurbsDrawTest, HighlightSpanFollowsTheParameter) {
    struct Case {
        double u;
        double pointX;      // where the white point lies
        double polygonFrom; // the yellow polygon spans the highlight's u-span
        double polygonTo;
    };
    const double end = 4 - 1e-7;
    const Case cases[] = {
        {4.0, (end - 1.5) / 3, 0.5, 5.0 / 6}, // backed off into the last span
        {3.0, 0.5, 0.5, 5.0 / 6},             // an interior knot: the span to its right
        {3.0 - 1e-9, (1.5 - 1e-9) / 3, 1.0 / 6, 0.5},
        {2.0, 1.0 / 6, 1.0 / 6, 0.5},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch = twoSpanPatch();
        patch.setSamples(3);
        const auto all = drawn(patch, DrawHighlight | DrawIsolines, TBarycentric(c.u, 2.5));
        const auto white = coloured(all, GL_POINTS, drawing::colours::white);
        ASSERT_EQ(white.size(), 1u) << c.u;
        EXPECT_NEAR(white[0].vertices[0].x, c.pointX, 1e-13) << c.u;
        EXPECT_NEAR(white[0].vertices[0].y, 0.5, 1e-13);

        // du on a span of length 1 is ∂S/∂u = (1/3, 0, 0).
        const auto lines = glrec::primitives(GL_LINES);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NEAR(lines[0].vertices[1].x - lines[0].vertices[0].x, 1.0 / 3, 1e-12);

        const auto yellow = coloured(all, GL_LINE_STRIP, drawing::colours::yellow);
        ASSERT_EQ(yellow.size(), 3u); // the polygon and one strip per u-span
        EXPECT_NEAR(yellow[0].vertices.front().x, c.polygonFrom, 1e-12) << c.u;
        EXPECT_NEAR(yellow[0].vertices.back().x, c.polygonTo, 1e-12) << c.u;
    }
    // Exactly at the end the point is drawn short of it.
    TNurbsPatch patch = twoSpanPatch();
    const auto white = coloured(drawn(patch, DrawHighlight, TBarycentric(4.0, 3.0)), GL_POINTS,
                                drawing::colours::white);
    ASSERT_EQ(white.size(), 1u);
    EXPECT_LT(white[0].vertices[0].x, 5.0 / 6);
    EXPECT_LT(white[0].vertices[0].y, 0.75);
}

TEST(NurbsDrawTest, HighlightOutsideTheDomainDrawsNothing) {
    struct Case {
        double u, v;
    };
    const Case cases[] = {{0.5, 0.5}, {2.5, 3.5}, {2.5, 1.9},       {1.9, 2.5},
                          {nan, 2.5}, {2.5, nan}, {3 + 1e-12, 2.5}, {inf, 2.5}};
    for (const Case& c : cases) {
        TNurbsPatch patch;
        EXPECT_TRUE(drawn(patch, DrawHighlight | DrawIsolines, TBarycentric(c.u, c.v)).empty())
            << c.u << " " << c.v;
    }
}

TEST(NurbsDrawTest, NoHighlightWhenADirectionHasNoMoreControlPointsThanItsDegree) {
    struct Case {
        int dir, degree;
        unsigned count;
        double u, v;
    };
    const Case cases[] = {
        {0, 3, 3, 3.0, 2.5},                      // u-domain [3, 3]
        {1, 3, 3, 2.5, 3.0}, {0, 4, 3, 4.0, 2.5}, // u-domain [4, 3]
        {0, 2, 2, 2.0, 2.5},                      // two control points of degree 2
        {0, 2, 1, 1.0, 2.5}, {1, 2, 0, 2.5, 0.0},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        patch.setSamples(3);
        patch.setDegree(c.dir, c.degree);
        patch.setControlPointCount(c.dir, c.count);
        std::vector<glrec::Primitive> all;
        ASSERT_NO_THROW(all = drawn(patch, allFlags, TBarycentric(c.u, c.v)))
            << c.dir << " " << c.count;
        EXPECT_TRUE(coloured(all, GL_POINTS, drawing::colours::white).empty());
        EXPECT_TRUE(glrec::primitives(GL_LINES).empty());
        EXPECT_TRUE(coloured(all, GL_LINE_STRIP, drawing::colours::yellow).empty());
        EXPECT_TRUE(coloured(all, GL_LINE_STRIP, drawing::colours::magenta).empty());
        // The rest as usual: the net and its points, and an empty surface.
        const unsigned countU = patch.controlPointCount(0), countV = patch.controlPointCount(1);
        const auto points = glrec::primitives(GL_POINTS);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].vertices.size(), countU * countV);
        ASSERT_EQ(glrec::primitives(GL_TRIANGLES).size(), 1u);
        EXPECT_TRUE(glrec::primitives(GL_TRIANGLES)[0].vertices.empty());
        EXPECT_EQ(glrec::primitives(GL_LINE_STRIP).size(), countU + countV);
    }
}

TEST(NurbsDrawTest, SphereIsoCurves) {
    TNurbsPatch patch = sphere(5);
    const auto all = drawn(patch, DrawIsolines, TBarycentric(2.0, 2.5));
    EXPECT_TRUE(glrec::primitives(GL_POINTS).empty());
    EXPECT_TRUE(glrec::primitives(GL_LINES).empty());

    const auto strips = glrec::primitives(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 2u + 2 + 4);
    const auto yellow = coloured(all, GL_LINE_STRIP, drawing::colours::yellow);
    const auto magenta = coloured(all, GL_LINE_STRIP, drawing::colours::magenta);
    ASSERT_EQ(yellow.size(), 3u);
    ASSERT_EQ(magenta.size(), 5u);
    // The polygons first, then the curves.
    EXPECT_EQ(strips[0].vertices.size(), 3u);
    EXPECT_TRUE(hasColour(strips[0].vertices[0], drawing::colours::yellow));
    EXPECT_EQ(strips[1].vertices.size(), 3u);
    EXPECT_TRUE(hasColour(strips[1].vertices[0], drawing::colours::magenta));

    // A rational Bézier polygon: its ends on the sphere, its middle point outside.
    for (const auto* polygon : {&yellow[0], &magenta[0]}) {
        EXPECT_NEAR(distance(polygon->vertices[0], sphereCentre), 0.5, 1e-12);
        EXPECT_GT(distance(polygon->vertices[1], sphereCentre), 0.5 + 1e-3);
        EXPECT_NEAR(distance(polygon->vertices[2], sphereCentre), 0.5, 1e-12);
    }

    for (std::size_t k = 1; k < yellow.size(); ++k)
        ASSERT_EQ(yellow[k].vertices.size(), 5u);
    for (std::size_t k = 1; k < magenta.size(); ++k)
        ASSERT_EQ(magenta[k].vertices.size(), 5u);
    // The curves, after the two polygons, lie on the sphere.
    for (std::size_t k = 2; k < strips.size(); ++k)
        for (const glrec::Vertex& v : strips[k].vertices)
            EXPECT_NEAR(distance(v, sphereCentre), 0.5, 1e-12) << k;

    // The u-curve: from the north pole to just above the equator, then from the equator
    // to just short of the south pole.
    EXPECT_NEAR(yellow[1].vertices.front().z, 0.5, 1e-12);
    EXPECT_GT(yellow[1].vertices.back().z, 0.0);
    EXPECT_LT(yellow[1].vertices.back().z, 1e-3);
    EXPECT_NEAR(yellow[2].vertices.front().z, 0.0, 1e-12);
    EXPECT_GT(yellow[2].vertices.back().z, -0.5);
    // The v-curve: four quarters starting at 0°, 90°, 180° and 270°, each ending a little
    // short of the next.
    const double pi = std::acos(-1.0);
    for (int k = 0; k < 4; ++k) {
        const glrec::Primitive& quarter = magenta[std::size_t(k) + 1];
        const double start = azimuth(quarter.vertices.front());
        EXPECT_NEAR(std::remainder(start - k * pi / 2, 2 * pi), 0.0, 1e-12) << k;
        const double gap =
            std::remainder((k + 1) * pi / 2 - azimuth(quarter.vertices.back()), 2 * pi);
        EXPECT_GT(gap, 0.0) << k;
        EXPECT_LT(gap, 1e-3) << k;
    }
}

TEST(NurbsDrawTest, HighlightAtARepeatedKnotUsesTheSpanAfterItsLastCopy) {
    TNurbsPatch patch = sphere(5);
    const auto all = drawn(patch, DrawHighlight | DrawIsolines, TBarycentric(3.0, 2.5));
    const auto white = coloured(all, GL_POINTS, drawing::colours::white);
    ASSERT_EQ(white.size(), 1u);
    EXPECT_NEAR(white[0].vertices[0].z, 0.0, 1e-12); // the equator
    // The yellow polygon is the one of the u-span [3, 4]: equator to south pole.
    const auto polygon = coloured(all, GL_LINE_STRIP, drawing::colours::yellow)[0];
    EXPECT_NEAR(polygon.vertices.front().z, 0.0, 1e-12);
    expectPoint(position(polygon.vertices.back()), {0.5, 0.5, -0.5, 1}, 1e-12);
}

TEST(NurbsDrawTest, OneSampleDrawsNoSurfaceNoMeshAndNoCurves) {
    TNurbsPatch patch;
    patch.setSamples(1);
    const auto all = drawn(patch, allFlags, middle);
    EXPECT_FALSE(patch.isEvaluated());
    EXPECT_TRUE(glrec::primitives(GL_TRIANGLES).empty());
    EXPECT_TRUE(coloured(all, GL_LINE_STRIP, drawing::colours::mesh).empty());
    EXPECT_EQ(coloured(all, GL_LINE_STRIP, drawing::colours::controlNet).size(), 6u);
    EXPECT_EQ(glrec::primitives(GL_POINTS).size(), 2u);
    EXPECT_EQ(coloured(all, GL_POINTS, drawing::colours::white).size(), 1u);
    EXPECT_EQ(glrec::primitives(GL_LINES).size(), 1u);
    // The polygons only.
    const auto yellow = coloured(all, GL_LINE_STRIP, drawing::colours::yellow);
    const auto magenta = coloured(all, GL_LINE_STRIP, drawing::colours::magenta);
    ASSERT_EQ(yellow.size(), 1u);
    ASSERT_EQ(magenta.size(), 1u);
    EXPECT_EQ(yellow[0].vertices.size(), 3u);
}

TEST(NurbsDrawTest, ControlPointsAreDrawnDividedOrRaw) {
    TNurbsPatch patch;
    patch.setControlPoint(TIndex(true, 4), {1, 2, 3, 0});
    patch.setControlPoint(TIndex(true, 0), {2, 4, 6, 2});
    const auto all = drawn(patch, DrawControlNet | DrawControlPoints, middle);
    const auto points = glrec::primitives(GL_POINTS);
    ASSERT_EQ(points.size(), 1u);
    expectPoint(position(points[0].vertices[4]), {1, 2, 3, 1});
    expectPoint(position(points[0].vertices[0]), {1, 2, 3, 1});
    const auto net = coloured(all, GL_LINE_STRIP, drawing::colours::controlNet);
    ASSERT_EQ(net.size(), 6u);
    expectPoint(position(net[1].vertices[1]), {1, 2, 3, 1}); // row 1, column 1
    expectPoint(position(net[4].vertices[1]), {1, 2, 3, 1}); // column 1, row 1
    expectPoint(position(net[0].vertices[0]), {1, 2, 3, 1});
}

TEST(NurbsDrawTest, SelectedPointIsBrighter) {
    struct Case {
        TIndex selected;
        int bright; // -1: none
    };
    const Case cases[] = {
        {TIndex(true, 4), 4}, {TIndex(true, 0), 0}, {TIndex(false, 4), -1}, {TIndex(true, 99), -1}};
    for (const Case& c : cases) {
        TNurbsPatch patch;
        drawn(patch, DrawControlPoints, middle, c.selected);
        const auto points = glrec::primitives(GL_POINTS);
        ASSERT_EQ(points.size(), 1u);
        ASSERT_EQ(points[0].vertices.size(), 9u);
        for (int k = 0; k < 9; ++k)
            EXPECT_TRUE(hasColour(points[0].vertices[std::size_t(k)],
                                  k == c.bright ? drawing::colours::selectedPoint
                                                : drawing::colours::controlPoint))
                << c.selected.index() << " " << k;
    }
}

TEST(NurbsDrawTest, StateLeftBehind) {
    glrec::State start;
    start.lighting = true;
    start.depthTest = false;
    start.polygonMode = GL_POINT;
    start.r = start.g = start.b = 0.1f;
    struct Case {
        int flags;
        int samples;
        GLenum mode;
        drawing::TColour colour;
    };
    const drawing::TColour untouched{0.1f, 0.1f, 0.1f};
    const Case cases[] = {
        {DrawMesh, 3, GL_LINE, drawing::colours::mesh},
        {DrawSurface, 3, GL_FILL, untouched},
        {DrawSurface, 1, GL_POINT, untouched},
        {DrawControlNet, 3, GL_LINE, drawing::colours::controlNet},
        {DrawControlPoints, 3, GL_POINT, drawing::colours::controlPoint},
        {DrawSurface | DrawControlPoints, 3, GL_FILL, drawing::colours::controlPoint},
        {DrawSurface | DrawMesh, 3, GL_LINE, drawing::colours::mesh},
        {DrawHighlight, 3, GL_POINT, drawing::colours::blue},
        {allFlags, 3, GL_LINE, drawing::colours::magenta},
        {0, 3, GL_POINT, untouched},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        patch.setSamples(c.samples);
        drawn(patch, c.flags, middle);
        const glrec::State s = glrec::finalState(start);
        EXPECT_FALSE(s.lighting) << c.flags;
        EXPECT_TRUE(s.depthTest) << c.flags;
        EXPECT_EQ(s.polygonMode, c.mode) << c.flags << " " << c.samples;
        EXPECT_TRUE(s.r == c.colour.r && s.g == c.colour.g && s.b == c.colour.b) << c.flags;
    }
}

TEST(NurbsDrawTest, NonFiniteAndHugeKnotsDrawWithoutFailing) {
    struct Edit {
        int dir, i;
        double value;
    };
    struct Case {
        std::vector<Edit> edits;
        double u, v;
    };
    const Case cases[] = {
        {{{0, 2, inf}}, inf, 2.5},
        {{{0, 2, nan}}, 2.5, 2.5},
        {{{0, 3, nan}}, 2.5, 2.5},
        {{{1, 3, inf}}, 2.5, inf},
        {{{1, 3, inf}}, 2.5, 1e300},
        // The back-off at a huge domain end is lost in rounding: v* stays on the end knot.
        {{{1, 3, 1e300}}, 2.5, 1e300},
        {{{0, 3, 1e300}, {1, 3, 1e300}}, 1e300, 1e300},
        {{{0, 0, -inf}}, 2.5, 2.5},
        {{{0, 1, 3}, {0, 2, 3}, {0, 3, 3}}, 3.0, 2.5},
    };
    for (const Case& c : cases) {
        TNurbsPatch patch;
        patch.setSamples(3);
        for (const Edit& e : c.edits)
            patch.setKnot(e.dir, e.i, e.value);
        EXPECT_NO_THROW(drawn(patch, allFlags, TBarycentric(c.u, c.v))) << c.u << " " << c.v;
    }
}

TEST(NurbsDrawTest, SingleValueDomainShowsNoHighlight) {
    // Three equal knots leave the domain [3, 3] with three control points of degree 2:
    // the highlight would sit in an empty span.
    TNurbsPatch patch;
    patch.setKnot(0, 1, 3);
    patch.setKnot(0, 2, 3);
    patch.setKnot(0, 3, 3);
    ASSERT_EQ(patch.domainStart(0), 3.0);
    ASSERT_EQ(patch.domainEnd(0), 3.0);
    const auto all = drawn(patch, DrawHighlight | DrawIsolines, TBarycentric(3.0, 2.5));
    EXPECT_TRUE(all.empty());
}

// The grids, the highlight and the iso-curves are kept between draws: after any change a
// patch that was drawn before must draw exactly what a patch drawn for the first time does.
struct Edit {
    const char* name;
    std::function<void(TNurbsPatch&)> apply;
    double u, v;
};

void PrintTo(const Edit& e, std::ostream* out) {
    *out << e.name;
}

class NurbsChangeTest : public testing::TestWithParam<Edit> {};

TEST_P(NurbsChangeTest, IsDrawnAsAFreshPatchDrawsIt) {
    const Edit& e = GetParam();
    TNurbsPatch drawnBefore = twoSpanPatch();
    drawnBefore.setSamples(5);
    drawnBefore.setControlPoint(TIndex(true, 4), {0.5, 0.5, 0.5, 1});
    TNurbsPatch fresh = drawnBefore;
    drawn(drawnBefore, allFlags, TBarycentric(2.6, 2.7));
    drawn(drawnBefore, allFlags, TBarycentric(2.6, 2.7));
    e.apply(drawnBefore);
    e.apply(fresh);
    const std::vector<glrec::Call> expected = drawnCalls(fresh, allFlags, TBarycentric(e.u, e.v));
    const std::vector<glrec::Call> actual =
        drawnCalls(drawnBefore, allFlags, TBarycentric(e.u, e.v));
    ASSERT_EQ(actual.size(), expected.size()) << e.name;
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_TRUE(actual[i].name == expected[i].name && actual[i].args == expected[i].args)
            << e.name << ": call " << i << " " << actual[i].name;
}

INSTANTIATE_TEST_SUITE_P(
    Edits, NurbsChangeTest,
    testing::Values(Edit{"nothing", [](TNurbsPatch&) {}, 2.6, 2.7},
                    Edit{"highlight", [](TNurbsPatch&) {}, 3.3, 2.9},
                    Edit{"controlPoint",
                         [](TNurbsPatch& p) {
                             p.setControlPoint(TIndex(true, 5), {1, 2, 3, 2});
                         },
                         2.6, 2.7},
                    Edit{"knot", [](TNurbsPatch& p) { p.setKnot(0, 3, 2.5); }, 2.6, 2.7},
                    Edit{"degree", [](TNurbsPatch& p) { p.setDegree(1, 1); }, 2.6, 1.5},
                    Edit{"count", [](TNurbsPatch& p) { p.setControlPointCount(1, 5); }, 2.6, 2.7},
                    Edit{"fewerSamples", [](TNurbsPatch& p) { p.setSamples(3); }, 2.6, 2.7},
                    Edit{"moreSamples", [](TNurbsPatch& p) { p.setSamples(9); }, 2.6, 2.7},
                    Edit{"clear", [](TNurbsPatch& p) { p.clear(); }, 2.6, 2.7},
                    Edit{"sphere", [](TNurbsPatch& p) { p.loadSpherePreset(0.5, sphereCentre); },
                         2.6, 2.7},
                    // The preset's own highlight: its domain is u, v ∈ [1, 3] × [1, 2].
                    Edit{"cylinder",
                         [](TNurbsPatch& p) {
                             p.makeCylinder(0.2, {1, 0, 0, 1});
                         },
                         1.5, 1.5}),
    [](const testing::TestParamInfo<Edit>& info) { return std::string(info.param.name); });

// The largest settings of the NURBS page: 99 × 99 points and 99 samples per span. At
// degree 1 and 10 the span pairs would take 94 and 78 million samples; the grids are capped
// to a budget of samples in all, every span pair taking n × n of them, and n never below 2.
struct CappedCase {
    int degree;
    std::size_t pairs;
    int gridSamples;
    bool atFloor; // even 2 × 2 per pair passes the budget
};

TNurbsPatch largestPatch(int degree) {
    TNurbsPatch patch;
    patch.setControlPointCount(0, 99);
    patch.setControlPointCount(1, 99);
    patch.setDegree(0, degree);
    patch.setDegree(1, degree);
    patch.setSamples(99);
    return patch;
}

void PrintTo(const CappedCase& c, std::ostream* out) {
    *out << "degree " << c.degree;
}

class NurbsCappedGridTest : public testing::TestWithParam<CappedCase> {};

TEST_P(NurbsCappedGridTest, LargestSettingsDrawCappedGrids) {
    const CappedCase& c = GetParam();
    TNurbsPatch patch = largestPatch(c.degree);
    const std::size_t n = std::size_t(c.gridSamples);

    // The mesh shows the grids' shape: 2n strips of n points per span pair.
    const std::vector<glrec::Primitive> mesh = drawn(patch, DrawMesh, TBarycentric(50, 50));
    EXPECT_EQ(patch.samples(), 99);
    ASSERT_EQ(patch.gridSamples(), c.gridSamples);
    ASSERT_EQ(patch.pointGrids().size(), c.pairs);
    std::size_t entries = 0;
    for (std::size_t g = 0; g < c.pairs; ++g) {
        ASSERT_EQ(patch.pointGrids()[g].size(), n * n);
        ASSERT_EQ(patch.normalGrids()[g].size(), n * n);
        entries += n * n;
    }
    // Within the budget, or at the floor of 2 where even that passes it; one more sample
    // per span and direction would pass it.
    if (c.atFloor) {
        EXPECT_EQ(n, 2u);
        EXPECT_GT(entries, TNurbsPatch::maxGridSamples);
    } else {
        EXPECT_LE(entries, TNurbsPatch::maxGridSamples);
    }
    EXPECT_GT(c.pairs * (n + 1) * (n + 1), TNurbsPatch::maxGridSamples);
    ASSERT_EQ(mesh.size(), c.pairs * 2 * n);
    for (const glrec::Primitive& strip : mesh)
        ASSERT_EQ(strip.vertices.size(), n);
    // The first grid's strips run through its own samples.
    for (std::size_t k = 0; k < n; ++k)
        EXPECT_EQ(position(mesh[1].vertices[k]).x, patch.pointGrids()[0][k + n].x);

    // (n − 1)² cells of two triangles per span pair, counted in the calls (flat shading
    // keeps the record small).
    patch.setSmooth(false);
    // The record is read in place: a copy of its calls would double it.
    glrec::reset();
    patch.draw(TIndex(false, 0), TBarycentric(50, 50), DrawSurface);
    std::size_t vertices = 0;
    for (const glrec::Call& call : glrec::calls())
        vertices += call.name == "glVertex3d";
    EXPECT_EQ(vertices, c.pairs * (n - 1) * (n - 1) * 6);

    // The iso-curves keep the N samples asked for: one strip per span and direction.
    const double u = (patch.domainStart(0) + patch.domainEnd(0)) / 2;
    const std::vector<glrec::Primitive> curves = drawn(patch, DrawIsolines, TBarycentric(u, u));
    ASSERT_EQ(curves.size(), 2 + 2 * std::size_t(99 - c.degree));
    for (std::size_t k = 2; k < curves.size(); ++k)
        EXPECT_EQ(curves[k].vertices.size(), 99u);
    glrec::reset();
}

// Degrees 1 and 10 sit at the floor of 2 × 2; from degree 49 on (50² pairs of 2 × 2 fill the
// budget exactly) the budget sets n.
INSTANTIATE_TEST_SUITE_P(Degrees, NurbsCappedGridTest,
                         testing::Values(CappedCase{1, 98 * 98, 2, true},
                                         CappedCase{10, 89 * 89, 2, true},
                                         CappedCase{49, 50 * 50, 2, false},
                                         CappedCase{90, 9 * 9, 11, false},
                                         CappedCase{97, 2 * 2, 50, false}),
                         [](const testing::TestParamInfo<CappedCase>& info) {
                             return "degree" + std::to_string(info.param.degree);
                         });

struct BudgetCase {
    int samples;
    int gridSamples;
};

void PrintTo(const BudgetCase& c, std::ostream* out) {
    *out << "N = " << c.samples;
}

class NurbsGridBudgetTest : public testing::TestWithParam<BudgetCase> {};

TEST_P(NurbsGridBudgetTest, CapStartsAboveTheBudget) {
    const BudgetCase& c = GetParam();
    TNurbsPatch patch;
    patch.setControlPointCount(0, 6);
    patch.setSamples(c.samples);
    EXPECT_EQ(patch.gridSamples(), c.gridSamples);
    patch.evaluateAll();
    ASSERT_EQ(patch.pointGrids().size(), 4u);
    EXPECT_EQ(patch.pointGrids()[3].size(), std::size_t(c.gridSamples * c.gridSamples));
    EXPECT_EQ(patch.samples(), c.samples);
}

// Four span pairs: 4 · 50² is exactly the budget of 10,000 samples.
INSTANTIATE_TEST_SUITE_P(SampleCounts, NurbsGridBudgetTest,
                         testing::Values(BudgetCase{2, 2}, BudgetCase{50, 50}, BudgetCase{51, 50},
                                         BudgetCase{2000, 50}),
                         [](const testing::TestParamInfo<BudgetCase>& info) {
                             return "N" + std::to_string(info.param.samples);
                         });

} // namespace
