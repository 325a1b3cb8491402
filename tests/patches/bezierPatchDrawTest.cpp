/*
 * Checks what a draw of TBezierPatch sends to OpenGL, read back through drawn and the calls and
 * primitives glrec recorded. The first tests fix counts, positions, colours, normals, the order of
 * the elements and the GL state a draw leaves behind, mostly on the default biquadratic net, whose
 * sample positions equal their parameters. The oracle tests then rebuild the highlight and the
 * iso-curves from evaluate and from per-point de Casteljau, and require the drawn vertices to
 * match them on hard nets. The cache tests draw, change the patch or the highlight, draw again and
 * compare once more, so anything a draw keeps for the next one must follow the change.
 */
#include "bezierNets.h"
#include "bezierPatch.h"
#include "drawingColours.h"
#include "glRecorder.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using glrec::Primitive;
using glrec::Vertex;

// Every element at once, for the tests of order, of the one-sample case and of what a draw keeps
// between draws.
const int allFlags =
    DrawMesh | DrawSurface | DrawControlPoints | DrawControlNet | DrawHighlight | DrawIsolines;

// A net that is lifted and weighted, so that points, normals and curves differ from the
// flat default.
void bend(TBezierPatch& patch) {
    // Weight 2 at position (0.5, 0.5, 1): the middle point lifted, with its homogeneous
    // coordinates twice the position.
    patch.setControlPoint(TIndex(true, 4), {1, 1, 2, 2});
    // The corner (1, 0) raised to z = 0.5 at weight 1.
    patch.setControlPoint(TIndex(true, 2), {1, 0, 0.5, 1});
    // Weight 0.5: divided, this is (0.5, 1, -0.5), the middle of the top edge pushed below the
    // plane.
    patch.setControlPoint(TIndex(true, 7), {0.25, 0.5, -0.25, 0.5});
}

TEST(BezierPatchDrawTest, DefaultPatchDrawsSurfaceMeshAndPoints) {
    TBezierPatch patch;
    const auto prims = drawn(patch, DrawMesh | DrawSurface | DrawControlPoints);
    // 20 samples: one GL_TRIANGLES for the whole surface, then 20 strips of constant v and 20 of
    // constant u, then one GL_POINTS for the 9 control points.
    ASSERT_EQ(prims.size(), 1u + 40u + 1u);

    EXPECT_EQ(prims[0].mode, GLenum(GL_TRIANGLES));
    // 722 = 2 × 19 × 19 triangles, each of 3 vertices.
    EXPECT_EQ(prims[0].vertices.size(), 722u * 3u);

    for (int s = 0; s < 40; ++s) {
        const Primitive& strip = prims[1 + s];
        EXPECT_EQ(strip.mode, GLenum(GL_LINE_STRIP));
        ASSERT_EQ(strip.vertices.size(), 20u);
        for (const Vertex& v : strip.vertices)
            expectColour(v, drawing::colours::mesh);
    }
    // Strips of constant v first, then strips of constant u.
    for (int k = 0; k < 20; ++k) {
        // Strip 3 of each family lies at parameter 3/19; the default net maps (u, v) to (u, v, 0),
        // so positions equal parameters.
        expectVertexAt(prims[1 + 3].vertices[k], {k / 19.0, 3 / 19.0, 0, 1});
        expectVertexAt(prims[1 + 20 + 3].vertices[k], {3 / 19.0, k / 19.0, 0, 1});
    }

    const Primitive& points = prims.back();
    EXPECT_EQ(points.mode, GLenum(GL_POINTS));
    ASSERT_EQ(points.vertices.size(), 9u);
    for (unsigned i = 0; i < 9; ++i) {
        // Control point i sits at column i % 3 and row i / 3 of the net, each step 0.5.
        expectVertexAt(points.vertices[i], {(i % 3) * 0.5, (i / 3) * 0.5, 0, 1});
        expectColour(points.vertices[i], drawing::colours::controlPoint);
    }
    // Drawing samples a patch that was not evaluated before.
    EXPECT_TRUE(patch.isEvaluated());
}

TEST(BezierPatchDrawTest, TrianglesFollowTheCellsInOrder) {
    TBezierPatch patch;
    // 3 samples: 2 × 2 cells, 8 triangles, 24 vertices.
    patch.setSamples(3);
    bend(patch);
    const auto triangles = drawn(patch, DrawSurface);
    ASSERT_EQ(triangles.size(), 1u);
    const auto& vertices = triangles[0].vertices;
    ASSERT_EQ(vertices.size(), 4u * 6u);
    // The grid this draw has just sampled; its points are compared exactly with the drawn
    // vertices.
    const auto& points = patch.samplePoints();
    // Cell (1, 0) is the second: (P0, P1, P2) and (P2, P1, P3) of samples 1, 2, 4, 5.
    const int expected[] = {1, 2, 4, 4, 2, 5};
    for (int i = 0; i < 6; ++i) {
        const TPoint4& p = points[expected[i]];
        // Vertices 6 to 11 are the two triangles of the second cell; the sample index is k + 3·l.
        expectVertexAt(vertices[6 + i], p);
    }
}

TEST(BezierPatchDrawTest, FlatShadingSendsOneFaceNormalPerTriangle) {
    TBezierPatch patch;
    patch.setSmooth(false);
    const auto prims = drawn(patch, DrawSurface);
    ASSERT_EQ(prims.size(), 1u);
    for (const Vertex& v : prims[0].vertices)
        expectNormal(v, {0, 0, 1.0 / 361, 0}, 1e-15);
    const auto names = glrec::names();
    // One glNormal3d per triangle, not per vertex: 2 × 19 × 19.
    EXPECT_EQ(std::count(names.begin(), names.end(), "glNormal3d"), 722);
}

TEST(BezierPatchDrawTest, FlatNormalsFollowEachTriangle) {
    TBezierPatch patch;
    patch.setSamples(4);
    patch.setSmooth(false);
    bend(patch);
    const auto prims = drawn(patch, DrawSurface);
    ASSERT_EQ(prims.size(), 1u);
    const auto& vertices = prims[0].vertices;
    // 4 samples: 9 cells, 18 triangles; each three consecutive vertices form one.
    for (std::size_t t = 0; t < vertices.size(); t += 3) {
        const Vertex &a = vertices[t], &b = vertices[t + 1], &c = vertices[t + 2];
        // (c − b) × (a − b): the turning sense of a, b, c.
        const TPoint4 n =
            cross({c.x - b.x, c.y - b.y, c.z - b.z, 0}, {a.x - b.x, a.y - b.y, a.z - b.z, 0});
        // All three vertices of a triangle carry the same face normal.
        for (const Vertex* v : {&a, &b, &c})
            expectNormal(*v, n, 1e-12);
        EXPECT_GT(n.z, 0) << t; // the bent net still faces +z everywhere
    }
}

TEST(BezierPatchDrawTest, SmoothShadingSendsTheSampleNormalOfEveryVertex) {
    TBezierPatch patch;
    patch.setSamples(4);
    bend(patch);
    const auto prims = drawn(patch, DrawSurface);
    ASSERT_EQ(prims.size(), 1u);
    const auto& points = patch.samplePoints();
    const auto& normals = patch.sampleNormals();
    std::size_t matched = 0;
    // A vertex is tied to its sample by exactly equal position; the first match stands.
    for (const Vertex& v : prims[0].vertices)
        for (std::size_t i = 0; i < points.size(); ++i)
            if (v.x == points[i].x && v.y == points[i].y && v.z == points[i].z) {
                EXPECT_EQ(v.nx, normals[i].x);
                EXPECT_EQ(v.ny, normals[i].y);
                EXPECT_EQ(v.nz, normals[i].z);
                ++matched;
                break;
            }
    // Every vertex of the 3 × 3 cells, 6 per cell, must have found its sample.
    EXPECT_EQ(matched, 9u * 6u);
    const auto names = glrec::names();
    // Smooth shading sends one normal per vertex.
    EXPECT_EQ(std::count(names.begin(), names.end(), "glNormal3d"), 9 * 6);
}

TEST(BezierPatchDrawTest, HighlightShowsThePointWithItsDerivativesAndNormal) {
    TBezierPatch patch;
    // Default net at (0.5, 0.5): du = (1, 0, 0) and dv = (0, 1, 0), so du × dv = (0, 0, 1).
    const auto prims = drawn(patch, DrawHighlight, TBarycentric(0.5, 0.5));
    ASSERT_EQ(prims.size(), 2u);
    ASSERT_EQ(prims[0].mode, GLenum(GL_POINTS));
    ASSERT_EQ(prims[0].vertices.size(), 1u);
    // One white point at the highlight, then one GL_LINES primitive of three segments.
    expectVertexAt(prims[0].vertices[0], {0.5, 0.5, 0, 1});
    expectColour(prims[0].vertices[0], drawing::colours::white);

    ASSERT_EQ(prims[1].mode, GLenum(GL_LINES));
    const auto& lines = prims[1].vertices;
    ASSERT_EQ(lines.size(), 6u);
    const drawing::TColour colour[] = {drawing::colours::red, drawing::colours::green,
                                       drawing::colours::blue};
    // Ends of the red du, green dv and blue normal segments: the point plus each vector.
    const double end[][3] = {{1.5, 0.5, 0}, {0.5, 1.5, 0}, {0.5, 0.5, 1}};
    for (int s = 0; s < 3; ++s) {
        expectVertexAt(lines[2 * s], {0.5, 0.5, 0, 1});
        expectVertexAt(lines[2 * s + 1], {end[s][0], end[s][1], end[s][2], 1});
        expectColour(lines[2 * s], colour[s]);
        expectColour(lines[2 * s + 1], colour[s]);
    }
}

TEST(BezierPatchDrawTest, HighlightOfAWeightedPointLiesOnTheSurface) {
    TBezierPatch patch;
    patch.setSamples(2); // far too coarse to find the point in the grid
    bend(patch);
    const auto prims = drawn(patch, DrawHighlight, TBarycentric(0.3, 0.6));
    ASSERT_EQ(prims.size(), 2u);
    TPoint4 du{}, dv{};
    // evaluate gives the homogeneous point; divided, it is where the white point must be drawn.
    const TPoint4 p = divideByWeight(patch.evaluate(0.3, 0.6, du, dv));
    expectVertexAt(prims[0].vertices[0], p);
    // Vectors at their true length.
    expectVertexAt(prims[1].vertices[1], p + du);
    expectVertexAt(prims[1].vertices[3], p + dv);
    // The normal is du × dv unnormalised, as the blue segment draws it.
    const TPoint4 n = cross(du, dv);
    expectVertexAt(prims[1].vertices[5], p + n);
}

TEST(BezierPatchDrawTest, IsoCurvesThroughTheHighlight) {
    TBezierPatch patch;
    const auto prims = drawn(patch, DrawIsolines, TBarycentric(0.25, 0.75));
    // Four line strips: the u-constant control polygon and its curve in yellow, then the
    // v-constant polygon and curve in magenta.
    ASSERT_EQ(prims.size(), 4u);
    for (const Primitive& p : prims)
        EXPECT_EQ(p.mode, GLenum(GL_LINE_STRIP));

    ASSERT_EQ(prims[0].vertices.size(), 3u);
    for (int j = 0; j < 3; ++j) {
        // Polygon point j is row j of the net taken at u = 0.25; on the default net that is (0.25,
        // j/2, 0).
        expectVertexAt(prims[0].vertices[j], {0.25, j * 0.5, 0, 1});
        expectColour(prims[0].vertices[j], drawing::colours::yellow);
    }
    ASSERT_EQ(prims[1].vertices.size(), 20u);
    for (int s = 0; s < 20; ++s) {
        // The curve has one point per sample, 20, at v = s/19 over the whole of [0, 1].
        expectVertexAt(prims[1].vertices[s], {0.25, s / 19.0, 0, 1});
        expectColour(prims[1].vertices[s], drawing::colours::yellow);
    }

    ASSERT_EQ(prims[2].vertices.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        // Point i is column i of the net taken at v = 0.75.
        expectVertexAt(prims[2].vertices[i], {i * 0.5, 0.75, 0, 1});
        expectColour(prims[2].vertices[i], drawing::colours::magenta);
    }
    ASSERT_EQ(prims[3].vertices.size(), 20u);
    for (int s = 0; s < 20; ++s) {
        expectVertexAt(prims[3].vertices[s], {s / 19.0, 0.75, 0, 1});
        expectColour(prims[3].vertices[s], drawing::colours::magenta);
    }
}

TEST(BezierPatchDrawTest, IsoCurvesOfAWeightedNetLieOnTheSurface) {
    TBezierPatch patch;
    patch.setDegree(0, 3);
    // In the 4 × 3 net index 5 is column 1, row 1 and index 10 column 2, row 2, both weighted away
    // from 1.
    patch.setControlPoint(TIndex(true, 5), {1, 1.5, 2, 3});
    patch.setControlPoint(TIndex(true, 10), {0.5, 0.75, 0, 0.5});
    patch.setSamples(6);
    const double uh = 0.4, vh = 0.3;
    const auto prims = drawn(patch, DrawIsolines, TBarycentric(uh, vh));
    ASSERT_EQ(prims.size(), 4u);
    ASSERT_EQ(prims[0].vertices.size(), 3u); // degreeV + 1
    ASSERT_EQ(prims[2].vertices.size(), 4u); // degreeU + 1
    ASSERT_EQ(prims[1].vertices.size(), 6u);
    ASSERT_EQ(prims[3].vertices.size(), 6u);
    for (int s = 0; s < 6; ++s) {
        // Curve sample s is the patch at parameter s/5 in the free direction, with the other fixed
        // at the highlight.
        const TPoint4 onU = positionAt(patch, uh, s / 5.0);
        expectVertexAt(prims[1].vertices[s], onU);
        const TPoint4 onV = positionAt(patch, s / 5.0, vh);
        expectVertexAt(prims[3].vertices[s], onV);
    }
    // The polygons are drawn divided: the curve's ends are its polygon's ends.
    expectVertexAt(prims[0].vertices.front(), position(prims[1].vertices.front()));
    expectVertexAt(prims[2].vertices.back(), position(prims[3].vertices.back()));
}

TEST(BezierPatchDrawTest, HighlightAndIsoCurvesIgnoreTheSamplingDomain) {
    TBezierPatch patch;
    // Samples cover u in [0, 0.5] only; the highlight at u = 0.75 lies outside that range.
    patch.setDomain(0, 0.5, 0, 1);
    const auto prims =
        drawn(patch, DrawMesh | DrawHighlight | DrawIsolines, TBarycentric(0.75, 0.5));
    // Layout: 40 mesh strips, the highlight point (40), its lines (41), yellow polygon and curve
    // (42, 43), magenta polygon and curve (44, 45).
    ASSERT_EQ(prims.size(), 40u + 2u + 4u);
    double meshMaxX = 0;
    for (int s = 0; s < 40; ++s)
        for (const Vertex& v : prims[s].vertices)
            meshMaxX = std::max(meshMaxX, v.x);
    // On the default net x equals u, so the mesh ends at x = 0.5.
    EXPECT_NEAR(meshMaxX, 0.5, 1e-12);

    expectVertexAt(prims[40].vertices[0], {0.75, 0.5, 0, 1});
    // The red derivative is that of the whole patch, not of the sampled half.
    expectVertexAt(prims[41].vertices[1], {1.75, 0.5, 0, 1});

    const auto& uCurve = prims[43].vertices; // yellow, u = 0.75
    expectVertexAt(uCurve.front(), {0.75, 0, 0, 1});
    // The yellow curve runs from v = 0 to v = 1, over the whole patch and not only the sampled
    // part.
    expectVertexAt(uCurve.back(), {0.75, 1, 0, 1});
    const auto& vCurve = prims[45].vertices; // magenta, from u = 0 to u = 1
    expectVertexAt(vCurve.front(), {0, 0.5, 0, 1});
    expectVertexAt(vCurve.back(), {1, 0.5, 0, 1});
}

TEST(BezierPatchDrawTest, OneSampleDrawsNeitherSurfaceNorMesh) {
    TBezierPatch patch;
    patch.setSamples(1);
    const auto prims = drawn(patch, allFlags, TBarycentric(0.5, 0.5));
    // With one sample there is no cell, so not one triangle is drawn.
    EXPECT_TRUE(glrec::primitives(GL_TRIANGLES).empty());
    // Net: 3 + 3 strips; points; highlight; the two iso-curve polygons without curves.
    ASSERT_EQ(prims.size(), 6u + 1u + 2u + 2u);
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(prims[s].mode, GLenum(GL_LINE_STRIP));
        expectColour(prims[s].vertices[0], drawing::colours::controlNet);
    }
    EXPECT_EQ(prims[6].mode, GLenum(GL_POINTS));
    // All 9 control points.
    EXPECT_EQ(prims[6].vertices.size(), 9u);
    EXPECT_EQ(prims[7].mode, GLenum(GL_POINTS));
    EXPECT_EQ(prims[8].mode, GLenum(GL_LINES));
    expectColour(prims[9].vertices[0], drawing::colours::yellow);
    expectColour(prims[10].vertices[0], drawing::colours::magenta);
    for (const Primitive& p : prims)
        for (const Vertex& v : p.vertices)
            EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y) || std::isnan(v.z));
    // One sample samples nothing, so the patch stays unevaluated after the draw.
    EXPECT_FALSE(patch.isEvaluated());
}

TEST(BezierPatchDrawTest, SelectedPointIsBrighter) {
    struct Case {
        TIndex selected;
        int bright; // -1: none
    };
    // Indices 4 and 0 are valid and brighten that point; an invalid index and index 9, past the 9
    // points, brighten none.
    for (const Case& c : {Case{TIndex(true, 4), 4}, Case{TIndex(false, 4), -1},
                          Case{TIndex(true, 0), 0}, Case{TIndex(true, 9), -1}}) {
        TBezierPatch patch;
        // The highlight plays no part here; only the points are drawn.
        const auto prims = drawn(patch, DrawControlPoints, TBarycentric(0, 0), c.selected);
        ASSERT_EQ(prims.size(), 1u);
        ASSERT_EQ(prims[0].vertices.size(), 9u);
        for (int i = 0; i < 9; ++i)
            expectColour(prims[0].vertices[i], i == c.bright ? drawing::colours::selectedPoint
                                                             : drawing::colours::controlPoint);
    }
}

TEST(BezierPatchDrawTest, ControlPointsShowThroughTheSurface) {
    TBezierPatch patch;
    drawn(patch, DrawControlPoints);
    const auto& calls = glrec::calls();
    std::size_t begin = 0;
    while (begin < calls.size() && calls[begin].name != "glBegin")
        ++begin;
    // At least one call must precede the first glBegin.
    ASSERT_LT(begin, calls.size());
    ASSERT_GE(begin, 1u);
    // glDisable(GL_DEPTH_TEST) and the grey come before the points.
    bool depthOff = false;
    // The scan starts at 2, past the glDisable and glEnable every draw opens with, so the depth
    // test must be turned off by the points themselves.
    for (std::size_t i = 2; i < begin; ++i)
        depthOff |= calls[i].name == "glDisable" && GLenum(calls[i].args[0]) == GL_DEPTH_TEST;
    EXPECT_TRUE(depthOff);
    // The last call turns the depth test back on for whatever is drawn next.
    EXPECT_EQ(calls.back().name, "glEnable");
    EXPECT_EQ(GLenum(calls.back().args[0]), GLenum(GL_DEPTH_TEST));
}

TEST(BezierPatchDrawTest, ControlNetIsDrawnDividedByWeight) {
    TBezierPatch patch;
    // Degree 3 in u: a 4 × 3 net, drawn as 3 rows of 4 points and then 4 columns of 3.
    patch.setDegree(0, 3);
    patch.setControlPoint(TIndex(true, 5), {1, 1.5, 3, 3}); // at (1/3, 0.5, 1)
    const auto prims = drawn(patch, DrawControlNet);
    ASSERT_EQ(prims.size(), 3u + 4u);
    for (int s = 0; s < 3; ++s)
        ASSERT_EQ(prims[s].vertices.size(), 4u);
    for (int s = 3; s < 7; ++s)
        ASSERT_EQ(prims[s].vertices.size(), 3u);
    // Index 5 is vertex 1 of row 1 and vertex 1 of column 1, both drawn divided.
    expectVertexAt(prims[1].vertices[1], {1.0 / 3, 0.5, 1, 1});
    expectVertexAt(prims[3 + 1].vertices[1], {1.0 / 3, 0.5, 1, 1});
    // Column 3, last vertex: the corner (1, 1, 0).
    expectVertexAt(prims[3 + 3].vertices[2], {1, 1, 0, 1});
    for (const Primitive& p : prims)
        for (const Vertex& v : p.vertices)
            expectColour(v, drawing::colours::controlNet);
}

TEST(BezierPatchDrawTest, ElementsComeInTheirOrder) {
    TBezierPatch patch;
    patch.setSamples(3);
    const auto prims = drawn(patch, allFlags, TBarycentric(0.5, 0.5));
    struct Expected {
        GLenum mode;
        int count;
        drawing::TColour colour;
    };
    // With 3 samples the mesh has 3 strips in each direction and the net 3 rows and 3 columns.
    const Expected order[] = {
        {GL_TRIANGLES, 1, drawing::colours::white}, // lit: no colour checked
        {GL_LINE_STRIP, 6, drawing::colours::mesh},
        {GL_LINE_STRIP, 6, drawing::colours::controlNet},
        {GL_POINTS, 1, drawing::colours::controlPoint},
        {GL_POINTS, 1, drawing::colours::white},
        {GL_LINES, 1, drawing::colours::red},
        {GL_LINE_STRIP, 2, drawing::colours::yellow},
        {GL_LINE_STRIP, 2, drawing::colours::magenta},
    };
    std::size_t next = 0;
    for (const Expected& e : order)
        for (int c = 0; c < e.count; ++c, ++next) {
            ASSERT_LT(next, prims.size());
            EXPECT_EQ(prims[next].mode, e.mode) << next;
            // Only the first vertex's colour is checked; the lit triangles carry none.
            if (e.mode != GL_TRIANGLES)
                expectColour(prims[next].vertices[0], e.colour);
        }
    // Nothing may follow the magenta curve.
    EXPECT_EQ(next, prims.size());

    const auto names = glrec::names();
    ASSERT_GE(names.size(), 2u);
    // Every draw opens with glDisable and then glEnable.
    EXPECT_EQ(names[0], "glDisable");
    EXPECT_EQ(names[1], "glEnable");
}

TEST(BezierPatchDrawTest, LeavesLightingOffAndDepthTestOn) {
    struct Case {
        int flags;
        GLenum polygonMode;
    };
    for (const Case& c :
         {Case{DrawMesh | DrawSurface | DrawControlPoints, GL_LINE}, Case{DrawSurface, GL_FILL},
          Case{DrawControlNet, GL_LINE}, Case{DrawSurface | DrawControlNet, GL_LINE}}) {
        TBezierPatch patch;
        drawn(patch, c.flags);
        // A start state opposite to the expected end, so each check holds only by what the draw
        // itself sets.
        glrec::State start;
        start.lighting = true;
        start.depthTest = false;
        start.polygonMode = GL_POINT;
        const glrec::State s = glrec::finalState(start);
        EXPECT_FALSE(s.lighting) << c.flags;
        EXPECT_TRUE(s.depthTest) << c.flags;
        // GL_FILL is left only when the surface is the last polygon element; a mesh or net drawn
        // after it leaves GL_LINE.
        EXPECT_EQ(s.polygonMode, c.polygonMode) << c.flags;
    }

    // Points and highlight leave the polygon mode alone.
    TBezierPatch patch;
    drawn(patch, DrawControlPoints | DrawHighlight);
    glrec::State start;
    start.polygonMode = GL_POINT;
    // Points and highlight alone leave GL_POINT as it was.
    EXPECT_EQ(glrec::finalState(start).polygonMode, GLenum(GL_POINT));
}

TEST(BezierPatchDrawTest, SurfaceIsLitOnlyWhileItIsDrawn) {
    TBezierPatch patch;
    drawn(patch, DrawSurface);
    const auto& calls = glrec::calls();
    std::size_t begin = 0;
    while (calls[begin].name != "glBegin")
        ++begin;
    bool lit = false;
    // From 2, past the two opening calls: lighting is turned on for the surface itself.
    for (std::size_t i = 2; i < begin; ++i)
        lit |= calls[i].name == "glEnable" && GLenum(calls[i].args[0]) == GL_LIGHTING;
    EXPECT_TRUE(lit);
    // The last call turns lighting off again.
    EXPECT_EQ(calls.back().name, "glDisable");
    EXPECT_EQ(GLenum(calls.back().args[0]), GLenum(GL_LIGHTING));
    for (const auto& c : calls)
        EXPECT_NE(c.name, "glColor3f"); // the lit colour comes from the materials
}

TEST(BezierPatchDrawTest, DrawSamplesAStalePatchAgain) {
    TBezierPatch patch;
    patch.setSamples(3);
    // Samples and draws the flat net once, leaving the patch evaluated.
    drawn(patch, DrawMesh);
    patch.setControlPoint(TIndex(true, 4), {0.5, 0.5, 1, 1});
    EXPECT_FALSE(patch.isEvaluated());
    const auto prims = drawn(patch, DrawMesh);
    // The second draw resampled: the middle point's weight at u = v = 0.5 is 0.5 · 0.5, so z = 1 ·
    // 0.25; prims[1] is the strip v = 0.5 and vertex 1 lies at u = 0.5.
    EXPECT_TRUE(patch.isEvaluated());
    // The middle sample moved up with its control point.
    expectVertexAt(prims[1].vertices[1], {0.5, 0.5, 0.25, 1});
}

// The iso-curves as the per-point de Casteljau gives them: each polygon point is one row or
// column of the net taken at the highlight, each curve sample a point of that polygon.
struct IsoCurves {
    // The polygons stay homogeneous, keeping the weights their curves need; the curves hold
    // divided sample positions.
    std::vector<TPoint4> uConstPolygon, uConstCurve, vConstPolygon, vConstCurve;
};

// n points at s/(n − 1) over [0, 1]; none when n ≤ 1, so the step never divides by zero.
std::vector<TPoint4> curveSamples(const std::vector<TPoint4>& polygon, int n) {
    std::vector<TPoint4> samples;
    for (int s = 0; n > 1 && s < n; ++s)
        samples.push_back(divideByWeight(TPatch::bezierCurvePoint(double(s) / (n - 1), polygon)));
    return samples;
}

IsoCurves oracleIsoCurves(const TBezierPatch& patch, double uh, double vh) {
    // Net index i + j·countU: i runs along u, j along v.
    const unsigned countU = unsigned(patch.degree(0)) + 1, countV = unsigned(patch.degree(1)) + 1;
    auto net = [&](unsigned i, unsigned j) {
        return patch.controlPoint(TIndex(true, i + j * countU));
    };
    IsoCurves c;
    for (unsigned j = 0; j < countV; ++j) {
        std::vector<TPoint4> row;
        for (unsigned i = 0; i < countU; ++i)
            row.push_back(net(i, j));
        // Row j taken at u = uh is point j of the control polygon of the iso-curve u = uh.
        c.uConstPolygon.push_back(TPatch::bezierCurvePoint(uh, row));
    }
    for (unsigned i = 0; i < countU; ++i) {
        std::vector<TPoint4> column;
        for (unsigned j = 0; j < countV; ++j)
            column.push_back(net(i, j));
        // Column i taken at v = vh likewise gives point i of the polygon of v = vh.
        c.vConstPolygon.push_back(TPatch::bezierCurvePoint(vh, column));
    }
    // The curves take the patch's sample count but not its domain.
    c.uConstCurve = curveSamples(c.uConstPolygon, patch.samples());
    c.vConstCurve = curveSamples(c.vConstPolygon, patch.samples());
    return c;
}

void expectDrawnAs(const Primitive& drawn, const std::vector<TPoint4>& expected,
                   const std::string& what) {
    // A size mismatch ends only this helper; the calling test goes on.
    ASSERT_EQ(drawn.vertices.size(), expected.size()) << what;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The drawn polygon is divided, so the homogeneous expectation is divided before the
        // comparison.
        EXPECT_TRUE(matchesOracle(drawn.vertices[i], divideByWeight(expected[i])))
            << what << " " << i;
    }
}

// Draws highlight and iso-curves and compares them with evaluate and the per-point curves.
void expectHighlightAndIsoCurvesOfTheOracle(TBezierPatch& patch, const TBarycentric& highlight) {
    const auto prims = drawn(patch, DrawHighlight | DrawIsolines, highlight);
    // With one sample the two curves are left out: 4 primitives instead of 6.
    const bool curves = patch.samples() > 1;
    ASSERT_EQ(prims.size(), curves ? 6u : 4u);

    TPoint4 du{}, dv{};
    const TPoint4 p = divideByWeight(patch.evaluate(highlight.u(), highlight.v(), du, dv));
    // Exact equality: the drawn point must be evaluate's own, not a grid point or another
    // computation.
    EXPECT_EQ(prims[0].vertices.at(0).x, p.x);
    EXPECT_EQ(prims[0].vertices.at(0).y, p.y);
    EXPECT_EQ(prims[0].vertices.at(0).z, p.z);
    const TPoint4 normal = cross(du, dv);
    const TPoint4* ends[] = {&du, &dv, &normal};
    for (int s = 0; s < 3; ++s) {
        const Vertex& end = prims[1].vertices.at(2 * s + 1);
        // Each segment end is p plus the full vector, rounded in the same way.
        EXPECT_EQ(end.x, p.x + ends[s]->x);
        EXPECT_EQ(end.y, p.y + ends[s]->y);
        EXPECT_EQ(end.z, p.z + ends[s]->z);
    }

    const IsoCurves expected = oracleIsoCurves(patch, highlight.u(), highlight.v());
    // Primitives 0 and 1 are the highlight; the polygons and curves follow from 2.
    std::size_t next = 2;
    expectDrawnAs(prims[next++], expected.uConstPolygon, "yellow polygon");
    if (curves)
        expectDrawnAs(prims[next++], expected.uConstCurve, "yellow curve");
    expectDrawnAs(prims[next++], expected.vConstPolygon, "magenta polygon");
    if (curves)
        expectDrawnAs(prims[next++], expected.vConstCurve, "magenta curve");
}

struct IsoCurveCase {
    std::string name;
    // Builds the net afresh for each test.
    std::function<TBezierPatch()> make;
    int samples;
    double u, v;
};

void PrintTo(const IsoCurveCase& c, std::ostream* out) {
    *out << c.name;
}

class BezierIsoCurveOracleTest : public ::testing::TestWithParam<IsoCurveCase> {};

TEST_P(BezierIsoCurveOracleTest, PolygonsAndCurvesAreThoseOfDeCasteljau) {
    const IsoCurveCase& c = GetParam();
    TBezierPatch patch = c.make();
    patch.setSamples(c.samples);
    patch.setDomain(0.1, 0.6, 0.2, 0.9); // the curves ignore it
    expectHighlightAndIsoCurvesOfTheOracle(patch, TBarycentric(c.u, c.v));
}

// Highlights at the ends, beyond [0, 1] and with one sample, on nets up to degree 40 and with
// points at infinity.
INSTANTIATE_TEST_SUITE_P(
    HardNets, BezierIsoCurveOracleTest,
    ::testing::Values(
        IsoCurveCase{"defaultNet", [] { return TBezierPatch(); }, 20, 0.25, 0.75},
        IsoCurveCase{"rational", [] { return rationalNet(5, 3, 11); }, 99, 0.37, 0.81},
        IsoCurveCase{"atTheEnds", [] { return rationalNet(5, 3, 12); }, 2, 0, 1},
        IsoCurveCase{"atTheOtherEnds", netWithPointsAtInfinity, 20, 1, 0},
        IsoCurveCase{"pointsAtInfinity", netWithPointsAtInfinity, 99, 0.4, 0.55},
        IsoCurveCase{"bilinear", [] { return rationalNet(1, 1, 13); }, 5, 0.7, 0.2},
        IsoCurveCase{"largestDegrees", [] { return rationalNet(40, 40, 14); }, 99, 0.61, 0.29},
        IsoCurveCase{"extrapolated", [] { return rationalNet(3, 2, 15); }, 7, 1.2, -0.3},
        IsoCurveCase{"oneSample", [] { return rationalNet(3, 2, 16); }, 1, 0.5, 0.5}),
    [](const ::testing::TestParamInfo<IsoCurveCase>& info) { return info.param.name; });

// What a draw keeps for the next one must follow every change that shows.
struct ChangeCase {
    std::string name;
    // Alters the patch, the highlight or neither between two draws.
    std::function<void(TBezierPatch&, TBarycentric&)> change;
};

void PrintTo(const ChangeCase& c, std::ostream* out) {
    *out << c.name;
}

class BezierHighlightCacheTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(BezierHighlightCacheTest, FollowsTheChange) {
    TBezierPatch patch = rationalNet(3, 2, 17);
    patch.setSamples(6);
    TBarycentric highlight(0.3, 0.6);
    // The first draw fills whatever the patch keeps for the next one.
    drawn(patch, allFlags, highlight);
    GetParam().change(patch, highlight);
    drawn(patch, allFlags, highlight); // a draw in between, as the window repaints
    // Draws a third time and compares the highlight and iso-curves with evaluate and de Casteljau.
    expectHighlightAndIsoCurvesOfTheOracle(patch, highlight);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, BezierHighlightCacheTest,
    ::testing::Values(
        ChangeCase{"nothing", [](TBezierPatch&, TBarycentric&) {}},
        ChangeCase{"controlPoint",
                   [](TBezierPatch& p, TBarycentric&) {
                       p.setControlPoint(TIndex(true, 5), {0.2, 3, -1, 0.5});
                   }},
        ChangeCase{"degree", [](TBezierPatch& p, TBarycentric&) { p.setDegree(1, 4); }},
        ChangeCase{"clear", [](TBezierPatch& p, TBarycentric&) { p.clear(); }},
        ChangeCase{"resetNet", [](TBezierPatch& p, TBarycentric&) { p.resetNet(); }},
        ChangeCase{"samples", [](TBezierPatch& p, TBarycentric&) { p.setSamples(9); }},
        ChangeCase{"domain", [](TBezierPatch& p, TBarycentric&) { p.setDomain(0, 0.5, 0, 1); }},
        ChangeCase{"highlightU", [](TBezierPatch&, TBarycentric& h) { h.setU(0.8); }},
        ChangeCase{"highlightV", [](TBezierPatch&, TBarycentric& h) { h.setV(0.1); }}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

} // namespace
