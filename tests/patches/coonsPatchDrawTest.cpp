/*
 * Checks what TCoonsPatch sends to OpenGL for each draw flag: each test draws through drawn and
 * then reads the calls, primitives and final state that glrec recorded. The surface tests compare
 * triangle vertices and normals with evaluate on the sample grid, whose vertex order
 * vertexParameters rebuilds. The mesh, net and control-point tests check strip order, sizes,
 * colours and the two drawn copies of each corner. Parameterised suites cover the selected point
 * and the GL state left behind for combinations of flags. The last tests check that weighted
 * control points are drawn and shaded at their divided positions.
 */
#include "coonsPatch.h"
#include "glRecorder.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

// The Coons patch draws no highlight; the draws pass it one all the same.
const TBarycentric anyHighlight(0.3, 0.3);

// The vertices of the only primitive of a kind, kept by value.
std::vector<glrec::Vertex> onlyVertices(GLenum mode) {
    // When the count is wrong and nothing was found, an empty vector comes back, so later size
    // checks fail rather than index an empty list.
    const auto found = glrec::primitives(mode);
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? std::vector<glrec::Vertex>() : found[0].vertices;
}

// Used to compare normals by direction only, since drawn normals keep the length of their cross
// product.
TPoint4 unit(const TPoint4& p) {
    return (1 / length(p)) * p;
}

// The sample behind vertex t of the surface's triangles on an n × n grid: two triangles
// per cell, (P0, P1, P2) and (P2, P1, P3).
void vertexParameters(std::size_t t, int n, double& u, double& v) {
    const std::size_t N = std::size_t(n), cell = t / 6;
    // Grid offsets of P0, P1, P2, P2, P1, P3 from the cell's lower-left sample k, with N samples
    // per row.
    const std::size_t offsets[] = {0, 1, N, N, 1, N + 1};
    // A row of N samples has N − 1 cells. Example with n = 5, t = 7: cell 1, offset 1, so k = 0·5
    // + 1 + 1 = 2 and (u, v) = (0.5, 0).
    const std::size_t k = (cell / (N - 1)) * N + cell % (N - 1) + offsets[t % 6];
    u = double(k % N) / double(N - 1);
    v = double(k / N) / double(N - 1);
}

// A patch bent out of its plane, all weights 1.
void bend(TCoonsPatch& patch) {
    // Index 14 is corner (1, 1), so this write also moves its copy at index 15. The other three
    // points lie inside curves 0, 1 and 3.
    patch.setControlPoint(at(4), {0.3, -0.2, 0.6, 1});
    patch.setControlPoint(at(9), {-0.3, 0.6, -0.4, 1});
    patch.setControlPoint(at(14), {1.1, 1.2, 0.8, 1});
    patch.setControlPoint(at(7), {1.2, 0.3, 0.2, 1});
}

TEST(CoonsPatchDrawTest, SurfaceIsOneLitBatchOfTriangles) {
    TCoonsPatch patch;
    drawn(patch, DrawSurface, anyHighlight);
    const std::vector<std::string> expected = {"glDisable", "glEnable", "glEnable", "glPolygonMode",
                                               "glBegin"};
    const std::vector<std::string> names = glrec::names();
    ASSERT_GT(names.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), expected);
    EXPECT_EQ(names.back(), "glDisable");
    // No colour is sent, so the surface keeps whatever colour is current.
    for (const std::string& name : names)
        EXPECT_NE(name, "glColor3f");

    const auto triangles = glrec::primitives(GL_TRIANGLES);
    ASSERT_EQ(triangles.size(), 1u);
    // The default 20 samples give 19 × 19 cells of two triangles each.
    ASSERT_EQ(triangles[0].vertices.size(), 19u * 19u * 6u);
    const double s = 1 / 19.0;
    const TPoint4 firstCell[] = {{0, 0, 0, 1}, {s, 0, 0, 1}, {0, s, 0, 1},
                                 {0, s, 0, 1}, {s, 0, 0, 1}, {s, s, 0, 1}};
    for (int t = 0; t < 6; ++t)
        expectPoint(position(triangles[0].vertices[t]), firstCell[t], 1e-15);

    // Lighting ends off, while depth testing and fill mode stay as the surface left them.
    const glrec::State state = glrec::finalState();
    EXPECT_FALSE(state.lighting);
    EXPECT_TRUE(state.depthTest);
    EXPECT_EQ(state.polygonMode, GLenum(GL_FILL));
}

TEST(CoonsPatchDrawTest, SmoothShadingSendsEachSampleNormal) {
    TCoonsPatch patch;
    // 5 samples give 4 × 4 cells, and bend makes the normals vary from vertex to vertex.
    patch.setSamples(5);
    bend(patch);
    drawn(patch, DrawSurface, anyHighlight);
    const auto vertices = onlyVertices(GL_TRIANGLES);
    ASSERT_EQ(vertices.size(), 4u * 4u * 6u);
    for (std::size_t t = 0; t < vertices.size(); ++t) {
        double u, v;
        vertexParameters(t, 5, u, v);
        TPoint4 du, dv;
        const TPoint4 point = patch.evaluate(u, v, du, dv);
        SCOPED_TRACE("vertex " + std::to_string(t));
        expectPoint(position(vertices[t]), point, 1e-12);
        // With all weights 1, the smooth normal is the unnormalised du × dv of evaluate.
        expectPoint(normal(vertices[t]), cross(du, dv), 1e-12);
    }
}

TEST(CoonsPatchDrawTest, FlatShadingSendsEachTrianglesOwnNormal) {
    TCoonsPatch patch;
    patch.setSamples(6);
    patch.setSmooth(false);
    bend(patch);
    drawn(patch, DrawSurface, anyHighlight);
    const auto vertices = onlyVertices(GL_TRIANGLES);
    ASSERT_EQ(vertices.size(), 5u * 5u * 6u);
    // Both triangles of a cell, (P0, P1, P2) and (P2, P1, P3), take (c − b) × (a − b) of
    // their vertices a, b, c in the order sent.
    for (std::size_t t = 0; t < vertices.size(); t += 3) {
        const TPoint4 a = position(vertices[t]), b = position(vertices[t + 1]),
                      c = position(vertices[t + 2]);
        const TPoint4 expected = cross(c - b, a - b);
        // Rules out a degenerate triangle, whose zero normal would say nothing about the vertex
        // order.
        EXPECT_GT(length(expected), 0);
        for (std::size_t k = t; k < t + 3; ++k)
            expectPoint(normal(vertices[k]), expected, 1e-15);
    }
}

TEST(CoonsPatchDrawTest, MeshIsTheRowsThenTheColumns) {
    TCoonsPatch patch;
    patch.setSamples(4);
    drawn(patch, DrawMesh, anyHighlight);
    const auto strips = glrec::primitives(GL_LINE_STRIP);
    // 4 samples give 4 rows of 4 samples and then 4 columns; nothing else is drawn.
    ASSERT_EQ(strips.size(), 8u);
    EXPECT_EQ(glrec::primitives().size(), 8u);
    for (int s = 0; s < 8; ++s) {
        ASSERT_EQ(strips[s].vertices.size(), 4u);
        for (int t = 0; t < 4; ++t) {
            const glrec::Vertex& v = strips[s].vertices[t];
            const TPoint4 expected =
                s < 4 ? TPoint4{t / 3.0, s / 3.0, 0, 1} : TPoint4{(s - 4) / 3.0, t / 3.0, 0, 1};
            expectPoint(position(v), expected, 1e-15);
            EXPECT_FLOAT_EQ(v.r, 0.5f);
            EXPECT_FLOAT_EQ(v.g, 0.5f);
            EXPECT_FLOAT_EQ(v.b, 0.5f);
        }
    }
    EXPECT_EQ(glrec::finalState().polygonMode, GLenum(GL_LINE));
}

TEST(CoonsPatchDrawTest, NetIsTheFourBoundaryPolygons) {
    TCoonsPatch patch;
    // Degrees n = 2 and m = 4 give curves of 3, 5, 3 and 5 points, read at index 4·position +
    // curve.
    patch.setDegree(0, 2);
    patch.setDegree(1, 4);
    patch.setControlPoint(at(4), {1, 0.4, 0.6, 2}); // weight 2 at (0.5, 0.2, 0.3)
    patch.setControlPoint(at(9), {-1, 0, 0, 0});    // a point at infinity, drawn raw
    drawn(patch, DrawControlNet, anyHighlight);
    const auto strips = glrec::primitives(GL_LINE_STRIP);
    ASSERT_EQ(strips.size(), 4u);
    const std::size_t sizes[] = {3, 5, 3, 5};
    for (unsigned k = 0; k < 4; ++k) {
        ASSERT_EQ(strips[k].vertices.size(), sizes[k]);
        for (unsigned i = 0; i < sizes[k]; ++i) {
            const glrec::Vertex& v = strips[k].vertices[i];
            // The expected position is the control point divided by its weight, with w set to 1 as
            // drawn. The two checks after the loop pin the weighted point, and the point at
            // infinity, which keeps its raw x, y, z.
            TPoint4 expected = divideByWeight(patch.controlPoint(at(4 * i + k)));
            expected.w = 1;
            expectPoint(position(v), expected);
            EXPECT_FLOAT_EQ(v.r, 0.3f);
        }
    }
    expectPoint(position(strips[0].vertices[1]), {0.5, 0.2, 0.3, 1});
    expectPoint(position(strips[1].vertices[2]), {-1, 0, 0, 1});
    EXPECT_EQ(glrec::finalState().polygonMode, GLenum(GL_LINE));
}

struct SelectionCase {
    const char* name;
    // The index handed to the draw as the selected control point.
    TIndex selected;
    std::set<std::size_t> bright; // positions in the drawing order
};

void PrintTo(const SelectionCase& c, std::ostream* out) {
    *out << c.name;
}

class CoonsControlPointsTest : public testing::TestWithParam<SelectionCase> {};

TEST_P(CoonsControlPointsTest, CornersAreDrawnTwiceWithTheirOwnColours) {
    TCoonsPatch patch;
    // With the default degrees 3 and 3, each of the four curves sends all four of its points,
    // corners included, so the 16 vertices hold every corner twice.
    drawn(patch, DrawControlPoints, anyHighlight, GetParam().selected);
    const auto points = glrec::primitives(GL_POINTS);
    ASSERT_EQ(points.size(), 1u);
    ASSERT_EQ(points[0].vertices.size(), 16u);
    for (std::size_t p = 0; p < 16; ++p) {
        // Vertex p is position i of curve k, index 4i + k: curves in order, positions within each.
        const unsigned k = unsigned(p / 4), i = unsigned(p % 4);
        const glrec::Vertex& v = points[0].vertices[p];
        SCOPED_TRACE("vertex " + std::to_string(p));
        expectPoint(position(v), patch.controlPoint(at(4 * i + k)));
        // Only the copy at the selected index is bright. Its twin at the corner's other index
        // keeps 0.5, as vertex 15 shows in the at(14) case.
        EXPECT_FLOAT_EQ(v.r, GetParam().bright.count(p) ? 0.7f : 0.5f);
    }
    // The points show through the surface.
    const std::vector<std::string> names = glrec::names();
    const std::vector<std::string> expected = {"glDisable", "glEnable", "glDisable", "glColor3f",
                                               "glBegin"};
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5), expected);
    EXPECT_EQ(names.back(), "glEnable");
    EXPECT_TRUE(glrec::finalState().depthTest);
}

// Bright positions follow p = 4·(index mod 4) + index / 4. For example, at(6) is curve 2, position
// 1, drawn 10th. at(99) names position 24 of curve 3, past every curve, and the invalid index
// selects nothing.
INSTANTIATE_TEST_SUITE_P(
    Selections, CoonsControlPointsTest,
    testing::Values(
        // Corner (1, 1) is curve 2's position 3 (drawn 12th) and curve 3's (drawn last).
        SelectionCase{"cornerOneOneOnCurve2", at(14), {11}},
        SelectionCase{"cornerOneOneOnCurve3", at(15), {15}},
        // Corner (0, 0): curve 0 first, curve 1 after it.
        SelectionCase{"cornerZeroZeroOnCurve0", at(0), {0}},
        SelectionCase{"cornerZeroZeroOnCurve1", at(1), {4}},
        SelectionCase{"insideCurve2", at(6), {9}}, SelectionCase{"invalid", TIndex(false, 14), {}},
        SelectionCase{"pastTheNet", at(99), {}}),
    [](const testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST(CoonsPatchDrawTest, CornerCopiesAreDrawnAtTheSamePlace) {
    TCoonsPatch patch;
    drawn(patch, DrawControlPoints, anyHighlight);
    const auto vertices = onlyVertices(GL_POINTS);
    ASSERT_EQ(vertices.size(), 16u);
    // (curve 0, 0) and (curve 1, 0), (0, 3) and (3, 0), (1, 3) and (2, 0), (2, 3) and (3, 3).
    const std::pair<std::size_t, std::size_t> copies[] = {{0, 4}, {3, 12}, {7, 8}, {11, 15}};
    for (const auto& [first, second] : copies)
        expectPoint(position(vertices[first]), position(vertices[second]));
}

TEST(CoonsPatchDrawTest, HighlightAndIsolinesAreIgnoredButTheSurfaceIsSampled) {
    TCoonsPatch patch;
    bend(patch);
    // bend leaves the patch unsampled. The draw samples it although neither flag draws anything,
    // and only two state calls are sent.
    ASSERT_FALSE(patch.isEvaluated());
    drawn(patch, DrawHighlight | DrawIsolines, anyHighlight);
    EXPECT_EQ(glrec::names(), (std::vector<std::string>{"glDisable", "glEnable"}));
    const glrec::State state = glrec::finalState();
    EXPECT_FALSE(state.lighting);
    EXPECT_TRUE(state.depthTest);
    EXPECT_TRUE(patch.isEvaluated());
}

struct StateCase {
    const char* name;
    int flags;
    GLenum polygonMode;
    float colour;
};

void PrintTo(const StateCase& c, std::ostream* out) {
    *out << c.name;
}

class CoonsStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(CoonsStateTest, LeavesLightingOffAndDepthTestOn) {
    TCoonsPatch patch;
    patch.setSamples(3);
    drawn(patch, GetParam().flags, anyHighlight, at(15));
    // Starts in point mode with lighting on. With flags 0 both the mode and the starting colour
    // survive, yet lighting still ends off.
    glrec::State start;
    start.polygonMode = GL_POINT;
    start.lighting = true;
    const glrec::State state = glrec::finalState(start);
    EXPECT_FALSE(state.lighting);
    EXPECT_TRUE(state.depthTest);
    EXPECT_EQ(state.polygonMode, GetParam().polygonMode);
    EXPECT_FLOAT_EQ(state.r, GetParam().colour);
}

// With the surface plus the mesh or net, line mode ends up set, so the lines come after the
// surface's fill. The points' colour is left whenever they are drawn, so they come last.
INSTANTIATE_TEST_SUITE_P(
    Flags, CoonsStateTest,
    testing::Values(
        StateCase{"nothing", 0, GL_POINT, 1.0f}, StateCase{"surface", DrawSurface, GL_FILL, 1.0f},
        StateCase{"mesh", DrawMesh, GL_LINE, 0.5f}, StateCase{"net", DrawControlNet, GL_LINE, 0.3f},
        // The last point drawn is the selected copy of corner (1, 1).
        StateCase{"points", DrawControlPoints, GL_POINT, 0.7f},
        StateCase{"surfaceMeshPoints", DrawSurface | DrawMesh | DrawControlPoints, GL_LINE, 0.7f},
        StateCase{"meshPointsNet", DrawMesh | DrawControlPoints | DrawControlNet, GL_LINE, 0.7f},
        StateCase{"everything", 63, GL_LINE, 0.7f}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

TEST(CoonsPatchDrawTest, SampleCountOneDrawsOnlyTheNetAndThePoints) {
    TCoonsPatch patch;
    // One sample makes no cell, so neither triangles nor mesh strips are sent; only the net's four
    // strips and the points remain.
    patch.setSamples(1);
    drawn(patch, DrawSurface | DrawMesh | DrawControlNet | DrawControlPoints, anyHighlight);
    const auto all = glrec::primitives();
    ASSERT_EQ(all.size(), 5u);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(all[s].mode, GLenum(GL_LINE_STRIP));
    EXPECT_EQ(all[4].mode, GLenum(GL_POINTS));
    EXPECT_FALSE(glrec::finalState().lighting);
}

TEST(CoonsPatchDrawTest, WeightedCornerIsDrawnWhereItsControlPointIs) {
    TCoonsPatch patch;
    patch.setSamples(5);
    // Corner (1, 1) is both index 14 and index 15, so both net curves and both point copies end at
    // it.
    patch.setControlPoint(at(14), {2, 2, 1, 2}); // weight 2 at (1, 1, 0.5)
    drawn(patch, DrawMesh | DrawControlNet | DrawControlPoints, anyHighlight);
    const auto strips = glrec::primitives(GL_LINE_STRIP);
    // 5 rows, 5 columns and the 4 net curves: strips 0–4 are rows, 5–9 columns and 10–13 curves
    // 0–3.
    ASSERT_EQ(strips.size(), 14u);
    const TPoint4 corner{1, 1, 0.5, 1};
    expectPoint(position(strips[4].vertices.back()), corner, 1e-12); // last row
    expectPoint(position(strips[9].vertices.back()), corner, 1e-12); // last column
    expectPoint(position(strips[12].vertices.back()), corner);       // curve 2 of the net
    expectPoint(position(strips[13].vertices.back()), corner);       // curve 3 of the net
    const auto points = onlyVertices(GL_POINTS);
    ASSERT_EQ(points.size(), 16u);
    // Drawing positions 11 and 15 are curve 2's and curve 3's copies of the corner.
    expectPoint(position(points[11]), corner);
    expectPoint(position(points[15]), corner);
}

// Moves every control point by (dx, 0, 0), keeping its weight.
void shift(TCoonsPatch& patch, double dx) {
    // Read first: a corner's write also moves its other copy.
    std::vector<TPoint4> net;
    for (unsigned index = 0; index < 16; ++index)
        net.push_back(patch.controlPoint(at(index)));
    for (unsigned index = 0; index < 16; ++index)
        patch.setControlPoint(at(index), {net[index].x + dx * net[index].w, net[index].y,
                                          net[index].z, net[index].w});
}

TEST(CoonsPatchDrawTest, WeightedCornerKeepsAFlatPatchFacingUp) {
    // Away from the origin the homogeneous du × dv of this patch turns over in places.
    TCoonsPatch patch;
    patch.setSamples(5);
    shift(patch, 5);
    // This is the shifted corner (1, 1, 0) again, now with weight 2, so the patch stays in the
    // plane z = 0.
    patch.setControlPoint(at(14), {12, 2, 0, 2}); // weight 2 at (6, 1, 0)
    drawn(patch, DrawSurface, anyHighlight);
    const auto vertices = onlyVertices(GL_TRIANGLES);
    ASSERT_EQ(vertices.size(), 4u * 4u * 6u);
    for (const glrec::Vertex& v : vertices) {
        // Each drawn normal must be along z up to rounding and point to +z.
        EXPECT_NEAR(v.nx, 0, 1e-12);
        EXPECT_NEAR(v.ny, 0, 1e-12);
        EXPECT_GT(v.nz, 0);
    }
}

TEST(CoonsPatchDrawTest, WeightedBoundaryNormalsAreThoseOfTheDrawnSurface) {
    TCoonsPatch patch;
    patch.setSamples(5);
    bend(patch);
    shift(patch, 2);
    patch.setControlPoint(at(14), {6.2, 2.4, 1.6, 2});
    patch.setControlPoint(at(8), {0.6, 0, 0.3, 0.5});
    patch.setControlPoint(at(9), {1.4, 1.6, -0.4, 2});
    drawn(patch, DrawSurface, anyHighlight);
    const auto vertices = onlyVertices(GL_TRIANGLES);
    ASSERT_EQ(vertices.size(), 4u * 4u * 6u);
    const double h = 1e-6;
    auto surface = [&patch](double u, double v) {
        TPoint4 du, dv;
        return divideByWeight(patch.evaluate(u, v, du, dv));
    };
    for (std::size_t t = 0; t < vertices.size(); ++t) {
        double u, v;
        vertexParameters(t, 5, u, v);
        // Central differences of the divided surface. At samples on the boundary they step h
        // outside [0, 1].
        const TPoint4 slopeU = surface(u + h, v) - surface(u - h, v);
        const TPoint4 slopeV = surface(u, v + h) - surface(u, v - h);
        SCOPED_TRACE("vertex " + std::to_string(t));
        // Both sides are scaled to unit length, so only the direction of each normal is checked,
        // to the accuracy of the differences.
        expectPoint(unit(normal(vertices[t])), unit(cross(slopeU, slopeV)), 1e-6);
    }
}

} // namespace
