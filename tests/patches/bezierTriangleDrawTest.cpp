/*
 * Draws Bézier triangles through a recorder of GL calls and checks what comes out. The tests cover
 * which primitives each draw flag yields and in what order, where their vertices sit, and which
 * normals and colours they carry. They also check the GL state a draw leaves behind. Helpers build
 * expected vertex lists from sample points or weight-divided control points, and flatParameters
 * maps points of the flat default triangle back to barycentric coordinates so mesh lines and
 * iso-curves can be checked for a constant parameter. The last tests compare whole call lists
 * between a reused triangle and a fresh one, so geometry kept between draws must follow every
 * change.
 */
#include "bezierTriangle.h"
#include "bezierTriangleNets.h"
#include "drawingColours.h"
#include "glRecorder.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// A highlight position passed where a test does not check what the highlight or its iso-curves
// look like.
const TBarycentric centre(1.0 / 3, 1.0 / 3);

// The colour of the highlight's normal.
const drawing::TColour grey{0.7f, 0.7f, 0.7f};

// Checks that one recorded primitive is a line strip whose vertices match the expected points in
// order; the size assertion ends the test before the loop could index past either list.
void expectStrip(const glrec::Primitive& strip, const std::vector<TPoint4>& expected) {
    EXPECT_EQ(strip.mode, GLenum(GL_LINE_STRIP));
    ASSERT_EQ(strip.vertices.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectVertexAt(strip.vertices[i], expected[i]);
}

// The five strips, in their order, of a mesh or a net of three points: the grid of two
// samples and the net of degree 1.
const std::vector<int> threePointStrips[] = {{0, 1}, {2}, {0, 2}, {1}, {1, 2}};

// Collects sample points by index; at() makes a bad index throw, so the test fails instead of
// reading past the samples.
std::vector<TPoint4> samplesAt(const TBezierTriangle& triangle, const std::vector<int>& indices) {
    std::vector<TPoint4> result;
    for (int i : indices)
        result.push_back(triangle.samplePoints().at(std::size_t(i)));
    return result;
}

// Expected net vertices: the control points at the given indices, each passed through
// divideByWeight as the drawn net's points are.
std::vector<TPoint4> dividedPoints(const TBezierTriangle& triangle,
                                   const std::vector<int>& indices) {
    std::vector<TPoint4> result;
    for (int i : indices)
        result.push_back(divideByWeight(triangle.controlPoint(at(i))));
    return result;
}

// The barycentric coordinates of a point of the flat default triangle.
TBarycentric flatParameters(const TPoint4& p) {
    // Inverts the default triangle's layout as the other tests show it: the u corner at the
    // origin, the v corner at (1, 0) and the w corner at (0.5, halfSqrt3). The height gives w, x
    // less half of w gives v, and u is what is left. For (0.375, 0.75 · halfSqrt3) this gives w =
    // 0.75, v = 0.375 - 0.375 = 0 and u = 0.25.
    const double w = p.y / halfSqrt3;
    const double v = p.x - w / 2;
    // The constructor takes u and v; w is then 1 - u - v, which is why u is built from v and w
    // here.
    return TBarycentric((1 - v) - w, v);
}

// With no flags the draw still samples the triangle, yet makes only the two state calls every draw
// opens with, leaving lighting off and the depth test on.
TEST(BezierTriangleDrawTest, FlagsZeroOnlySamplesAndSetsTheState) {
    TBezierTriangle triangle;
    EXPECT_TRUE(drawn(triangle, 0, centre).empty());
    EXPECT_TRUE(triangle.isEvaluated());
    EXPECT_EQ(glrec::names(), (std::vector<std::string>{"glDisable", "glEnable"}));
    const glrec::State state = glrec::finalState();
    EXPECT_FALSE(state.lighting);
    EXPECT_TRUE(state.depthTest);
}

// Flags 63 turn on every element. With two samples and the default six control points, the mesh
// has 3N - 1 = 5 strips and the net 8, and each iso-curve comes as a polygon followed by its
// curve.
TEST(BezierTriangleDrawTest, ElementsComeInTheirFixedOrder) {
    TBezierTriangle triangle;
    triangle.setSamples(2);
    const std::vector<glrec::Primitive> primitives = drawn(triangle, 63, centre);
    std::vector<GLenum> modes;
    for (const glrec::Primitive& p : primitives)
        modes.push_back(p.mode);
    const GLenum strip = GL_LINE_STRIP;
    std::vector<GLenum> expected = {GL_TRIANGLES};
    expected.insert(expected.end(), 5, strip); // mesh
    // Degree 2 gives three lines in each of two families and two in the third, which drops its
    // one-point corner line.
    expected.insert(expected.end(), 8, strip); // control net
    expected.push_back(GL_POINTS);             // control points
    expected.push_back(GL_POINTS);             // highlight
    expected.push_back(GL_LINES);
    expected.insert(expected.end(), 6, strip); // iso-curves and their polygons
    EXPECT_EQ(modes, expected);
}

TEST(BezierTriangleDrawTest, TwoSamplesGiveOneTriangle) {
    // Smooth and flat shading must agree here, because a single flat triangle's own normal equals
    // its stored one.
    for (bool smooth : {true, false}) {
        TBezierTriangle triangle;
        triangle.setSmooth(smooth);
        triangle.setSamples(2);
        const std::vector<glrec::Primitive> triangles = drawn(triangle, DrawSurface, centre);
        ASSERT_EQ(triangles.size(), 1u);
        EXPECT_EQ(triangles[0].mode, GLenum(GL_TRIANGLES));
        ASSERT_EQ(triangles[0].vertices.size(), 3u);
        // Sample order 0, 2, 1 is the counter-clockwise winding seen from +z.
        const std::vector<TPoint4> corners = samplesAt(triangle, {0, 2, 1});
        for (std::size_t i = 0; i < 3; ++i) {
            expectVertexAt(triangles[0].vertices[i], corners[i]);
            // For a side of 1 the cross product of two edges is (0, 0, halfSqrt3), so this one
            // value serves both shadings.
            expectNormal(triangles[0].vertices[i], {0, 0, halfSqrt3, 0});
        }
        const glrec::State state = glrec::finalState();
        EXPECT_FALSE(state.lighting);
        EXPECT_EQ(state.polygonMode, GLenum(GL_FILL));
        // The third call, after the two every draw opens with, turns lighting on for the surface;
        // the final state shows it off again.
        EXPECT_EQ(glrec::names().at(2), "glEnable");
        EXPECT_EQ(glrec::calls().at(2).args.at(0), double(GL_LIGHTING));
    }
}

// (N - 1)² triangles, all turning counter-clockwise seen from +z on the default net, that
// tile the whole triangle without overlap.
TEST(BezierTriangleDrawTest, SurfaceTilesTheTriangleWithOneWinding) {
    for (bool smooth : {true, false}) {
        // N = 5 gives (N - 1)² = 16 triangles and 48 vertices.
        const int N = 5;
        TBezierTriangle triangle;
        triangle.setSmooth(smooth);
        triangle.setSamples(N);
        const std::vector<glrec::Primitive> surface = drawn(triangle, DrawSurface, centre);
        ASSERT_EQ(surface.size(), 1u);
        const std::vector<glrec::Vertex>& vertices = surface[0].vertices;
        ASSERT_EQ(vertices.size(), std::size_t(3 * (N - 1) * (N - 1)));
        double area = 0;
        for (std::size_t t = 0; t < vertices.size(); t += 3) {
            const TPoint4 a = position(vertices[t]), b = position(vertices[t + 1]),
                          c = position(vertices[t + 2]);
            // The z of the edge cross product is twice the signed area in the xy-plane, and a
            // positive value means counter-clockwise.
            const TPoint4 turn = cross(b - a, c - a);
            EXPECT_GT(turn.z, 0) << t / 3;
            area += turn.z / 2;
            const double side = 1.0 / (N - 1);
            // Each small triangle has side 1/4, so twice its area is (1/16) · halfSqrt3; the 16 of
            // them sum to halfSqrt3 / 2, the area of the unit-side triangle, which proves no gaps
            // and no overlap.
            EXPECT_NEAR(turn.z, side * side * halfSqrt3, 1e-12) << t / 3;
            // Smooth vertices keep the unit-side stored normal, while flat ones take their own
            // triangle's edge cross product.
            for (std::size_t i = t; i < t + 3; ++i)
                expectNormal(vertices[i], smooth ? TPoint4{0, 0, halfSqrt3, 0} : turn);
        }
        EXPECT_NEAR(area, halfSqrt3 / 2, 1e-12);
    }
}

// On a curved net the smooth vertices carry the stored normals, the flat ones the
// normals of their own triangles.
TEST(BezierTriangleDrawTest, SurfaceNormalsOfACurvedNet) {
    for (bool smooth : {true, false}) {
        TBezierTriangle triangle;
        triangle.setDegree(0, 3);
        makeRational(triangle);
        triangle.setSmooth(smooth);
        // Four samples give 3² = 9 triangles and 27 vertices. The samples are numbered row by row,
        // 0 to 3 in row 0 and 4 to 6 in row 1.
        triangle.setSamples(4);
        const std::vector<glrec::Vertex> vertices =
            drawn(triangle, DrawSurface, centre).at(0).vertices;
        ASSERT_EQ(vertices.size(), 27u);
        // Row 0, position 1, gives the second and the third triangle.
        const std::vector<TPoint4> second = samplesAt(triangle, {1, 5, 2});
        const std::vector<TPoint4> third = samplesAt(triangle, {1, 4, 5});
        // Each cross product takes the two edges leaving one corner in the triangle's cyclic
        // order, so it follows that triangle's counter-clockwise winding.
        const TPoint4 secondNormal = cross(second[0] - second[2], second[1] - second[2]);
        const TPoint4 thirdNormal = cross(third[2] - third[1], third[0] - third[1]);
        const int indices[] = {1, 5, 2, 1, 4, 5};
        for (std::size_t i = 0; i < 6; ++i) {
            const glrec::Vertex& vertex = vertices[3 + i];
            expectVertexAt(vertex, i < 3 ? second[i] : third[i - 3]);
            // Smooth vertices carry the stored normal of their own sample index, taken from the
            // same order as the vertex positions.
            const TPoint4 own = triangle.sampleNormals().at(std::size_t(indices[i]));
            expectNormal(vertex, smooth ? own : (i < 3 ? secondNormal : thirdNormal));
        }
    }
}

// Two samples give 3N - 1 = 5 strips: the three edges, plus two one-sample strips at the corners
// where a family's line shrinks to a point.
TEST(BezierTriangleDrawTest, TwoSamplesGiveTheThreeEdgesAsMesh) {
    TBezierTriangle triangle;
    triangle.setSamples(2);
    const std::vector<glrec::Primitive> mesh = drawn(triangle, DrawMesh, centre);
    ASSERT_EQ(mesh.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        expectStrip(mesh[i], samplesAt(triangle, threePointStrips[i]));
    for (const glrec::Primitive& strip : mesh)
        for (const glrec::Vertex& vertex : strip.vertices)
            expectColour(vertex, drawing::colours::mesh);
    EXPECT_EQ(glrec::finalState().polygonMode, GLenum(GL_LINE));
}

// The three families hold w, u and v constant along each line, and every sample lies on
// one line of each family.
TEST(BezierTriangleDrawTest, MeshFamiliesHoldOneParameterConstant) {
    // N = 6 gives 17 strips: N lines each for constant w and u, and N - 1 for constant v.
    const int N = 6;
    TBezierTriangle triangle;
    triangle.setSamples(N);
    const std::vector<glrec::Primitive> mesh = drawn(triangle, DrawMesh, centre);
    ASSERT_EQ(mesh.size(), std::size_t(3 * N - 1));
    const auto constant = [](int family, const TBarycentric& b) {
        return family == 0 ? b.w() : family == 1 ? b.u() : b.v();
    };
    std::size_t strip = 0;
    for (int family = 0; family < 3; ++family) {
        std::size_t vertices = 0;
        for (int line = family == 2 ? 1 : 0; line < N; ++line, ++strip) {
            const std::vector<glrec::Vertex>& points = mesh.at(strip).vertices;
            vertices += points.size();
            // The first vertex fixes the line's value, and every other vertex must match it.
            const double value = constant(family, flatParameters(position(points.at(0))));
            const double step = double(line) / (N - 1);
            EXPECT_NEAR(value, family == 2 ? 1 - step : step, 1e-12) << family << " " << line;
            for (const glrec::Vertex& vertex : points)
                EXPECT_NEAR(constant(family, flatParameters(position(vertex))), value, 1e-12)
                    << family << " " << line;
        }
        // The constant-v family leaves out the single corner sample v = 1.
        EXPECT_EQ(vertices, std::size_t(N * (N + 1) / 2 - (family == 2 ? 1 : 0)));
    }
}

// Degree 1 has three control points, so the net uses the same five index lists as a two-sample
// mesh.
TEST(BezierTriangleDrawTest, DegreeOneNetIsTheControlTriangle) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 1);
    triangle.setControlPoint(at(2), {1, 2, 4, 2});
    const std::vector<glrec::Primitive> net = drawn(triangle, DrawControlNet, centre);
    ASSERT_EQ(net.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i)
        expectStrip(net[i], dividedPoints(triangle, threePointStrips[i]));
    // at(2) = {1, 2, 4, 2} divided by its weight 2 is (0.5, 1, 2), the second vertex of the strip
    // {0, 2}.
    expectVertexAt(net[2].vertices[1], {0.5, 1, 2, 1});
    expectColour(net[0].vertices[0], drawing::colours::controlNet);
    EXPECT_EQ(glrec::finalState().polygonMode, GLenum(GL_LINE));
}

// Degree 3 has ten control points in rows of 4, 3, 2 and 1. That gives 3n - 1 = 11 strips, because
// the u family leaves out its one-point line {0}.
TEST(BezierTriangleDrawTest, NetFamiliesOfDegreeThree) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 3);
    const std::vector<glrec::Primitive> net = drawn(triangle, DrawControlNet, centre);
    ASSERT_EQ(net.size(), 11u);
    const std::vector<std::vector<int>> expected = {
        {0, 1, 2, 3}, {4, 5, 6}, {7, 8},      {9}, // w constant
        {0, 4, 7, 9}, {1, 5, 8}, {2, 6},      {3}, // v constant
        {1, 4},       {2, 5, 7}, {3, 6, 8, 9}};    // u constant
    for (std::size_t i = 0; i < expected.size(); ++i)
        expectStrip(net[i], dividedPoints(triangle, expected[i]));
}

// The default net has six control points; at(1) gets weight 0 and at(3) weight 2.
TEST(BezierTriangleDrawTest, ControlPointsWithTheSelectedOneBrighter) {
    TBezierTriangle triangle;
    triangle.setControlPoint(at(1), {1, 0, 0, 0});
    triangle.setControlPoint(at(3), {2, 4, 6, 2});
    struct Case {
        TIndex selected;
        int bright;
    };
    // Each case names the selected index and which of the six points should be bright, with -1
    // meaning none. A TIndex built with false and index 3, and at(6) past the last point, must
    // both leave every point plain.
    for (const Case& c :
         {Case{at(3), 3}, Case{at(0), 0}, Case{TIndex(false, 3), -1}, Case{at(6), -1}}) {
        const std::vector<glrec::Primitive> points =
            drawn(triangle, DrawControlPoints, centre, c.selected);
        ASSERT_EQ(points.size(), 1u);
        EXPECT_EQ(points[0].mode, GLenum(GL_POINTS));
        ASSERT_EQ(points[0].vertices.size(), 6u);
        for (int i = 0; i < 6; ++i)
            expectColour(points[0].vertices[std::size_t(i)], i == c.bright
                                                                 ? drawing::colours::selectedPoint
                                                                 : drawing::colours::controlPoint);
        // A weight-0 point is drawn with its raw coordinates, not divided.
        expectVertexAt(points[0].vertices[1], {1, 0, 0, 0});
        // {2, 4, 6, 2} divided by its weight 2.
        expectVertexAt(points[0].vertices[3], {1, 2, 3, 1});
        const glrec::State state = glrec::finalState();
        EXPECT_TRUE(state.depthTest);
    }
    const std::vector<std::string> names = glrec::names();
    // In the last draw, the third call turns the depth test off for the points; the final state
    // above shows it on again.
    EXPECT_EQ(names.at(2), "glDisable");
    EXPECT_EQ(glrec::calls().at(2).args.at(0), double(GL_DEPTH_TEST));
}

// At u = 1 the highlight point sits at the origin, the u corner of the default triangle, in white.
TEST(BezierTriangleDrawTest, HighlightAtTheCornerU) {
    TBezierTriangle triangle;
    const std::vector<glrec::Primitive> highlight =
        drawn(triangle, DrawHighlight, TBarycentric(1, 0));
    ASSERT_EQ(highlight.size(), 2u);
    EXPECT_EQ(highlight[0].mode, GLenum(GL_POINTS));
    ASSERT_EQ(highlight[0].vertices.size(), 1u);
    expectVertexAt(highlight[0].vertices[0], {0, 0, 0, 1});
    expectColour(highlight[0].vertices[0], drawing::colours::white);
    EXPECT_EQ(highlight[1].mode, GLenum(GL_LINES));
    const std::vector<glrec::Vertex>& lines = highlight[1].vertices;
    ASSERT_EQ(lines.size(), 8u);
    // Each segment runs from the point to the point plus a vector. The first three vectors are the
    // derivatives, in red, green and blue. The fourth, in grey, is the cross product of the first
    // two: (1, 0, 0) × (-0.5, halfSqrt3, 0) = (0, 0, halfSqrt3).
    const TPoint4 ends[] = {
        {1, 0, 0, 1}, {-0.5, halfSqrt3, 0, 1}, {-0.5, -halfSqrt3, 0, 1}, {0, 0, halfSqrt3, 1}};
    const drawing::TColour segmentColours[] = {drawing::colours::red, drawing::colours::green,
                                               drawing::colours::blue, grey};
    for (std::size_t i = 0; i < 4; ++i) {
        expectVertexAt(lines[2 * i], {0, 0, 0, 1});
        expectVertexAt(lines[2 * i + 1], ends[i]);
        expectColour(lines[2 * i], segmentColours[i]);
        expectColour(lines[2 * i + 1], segmentColours[i]);
    }
}

// On a rational net the point is divided but the derivatives are used as they are.
TEST(BezierTriangleDrawTest, HighlightOfARationalNet) {
    TBezierTriangle triangle;
    makeRational(triangle);
    const TBarycentric highlight(0.2, 0.5);
    TPoint4 d1{}, d2{}, d3{};
    // evaluate returns the homogeneous point and fills in the three derivative vectors; only the
    // point is divided here.
    const TPoint4 p = divideByWeight(triangle.evaluate(0.2, 0.5, d1, d2, d3));
    const std::vector<glrec::Primitive> drawnHighlight = drawn(triangle, DrawHighlight, highlight);
    ASSERT_EQ(drawnHighlight.size(), 2u);
    expectVertexAt(drawnHighlight[0].vertices.at(0), p);
    const std::vector<glrec::Vertex>& lines = drawnHighlight[1].vertices;
    ASSERT_EQ(lines.size(), 8u);
    // The fourth segment's vector is the cross product of the first two raw derivatives, as in the
    // corner test.
    const TPoint4 vectors[] = {d1, d2, d3, cross(d1, d2)};
    for (std::size_t i = 0; i < 4; ++i)
        expectVertexAt(lines[2 * i + 1], p + vectors[i]);
}

// One iso-curve as drawn: its control polygon strip and its sampled curve strip.
struct IsoCurve {
    glrec::Primitive polygon;
    glrec::Primitive curve;
};

// Pairs the iso-line strips in order, polygon first. If no curve strips are drawn, as with one
// sample, the polygons would pair with each other, so that test reads the primitives directly.
std::vector<IsoCurve> isoCurves(TBezierTriangle& triangle, const TBarycentric& highlight) {
    const std::vector<glrec::Primitive> strips = drawn(triangle, DrawIsolines, highlight);
    std::vector<IsoCurve> result;
    for (std::size_t i = 0; i + 1 < strips.size(); i += 2)
        result.push_back({strips[i], strips[i + 1]});
    return result;
}

TEST(BezierTriangleDrawTest, IsoCurvesFollowTheSurfaceInTheirColours) {
    // Seven samples per curve, and w = 1 - u - v = 0.3.
    const int N = 7;
    TBezierTriangle triangle;
    triangle.setDegree(0, 3);
    makeRational(triangle);
    triangle.setSamples(N);
    const double u = 0.2, v = 0.5, w = 0.3;
    const std::vector<IsoCurve> curves = isoCurves(triangle, TBarycentric(u, v));
    ASSERT_EQ(curves.size(), 3u);
    const drawing::TColour curveColours[] = {drawing::colours::yellow, drawing::colours::magenta,
                                             drawing::colours::cyan};
    // The parameters of each curve at t, from edge to edge across the triangle.
    const auto parameters = [&](int curve, double t) {
        // Each curve keeps its own parameter fixed and shares the rest between the other two, from
        // one edge at t = 0 to the other at t = 1. For curve 0 at t = 0.5, u = 0.2 leaves v = 0.8
        // · 0.5 = 0.4 and w = 0.4.
        switch (curve) {
        case 0:
            return TBarycentric(u, (1 - u) * (1 - t));
        case 1:
            return TBarycentric((1 - v) * (1 - t), v);
        default:
            return TBarycentric((1 - w) * (1 - t), (1 - w) * t);
        }
    };
    for (int c = 0; c < 3; ++c) {
        const IsoCurve& curve = curves[std::size_t(c)];
        // Degree 3 gives each polygon 4 control points, and the curve has one vertex per sample.
        ASSERT_EQ(curve.polygon.vertices.size(), 4u);
        ASSERT_EQ(curve.curve.vertices.size(), std::size_t(N));
        for (const glrec::Vertex& vertex : curve.polygon.vertices)
            expectColour(vertex, curveColours[c]);
        for (int m = 0; m < N; ++m) {
            const glrec::Vertex& vertex = curve.curve.vertices[std::size_t(m)];
            expectColour(vertex, curveColours[c]);
            const TBarycentric b = parameters(c, double(m) / (N - 1));
            TPoint4 d1{}, d2{}, d3{};
            expectVertexAt(vertex, divideByWeight(triangle.evaluate(b.u(), b.v(), d1, d2, d3)),
                           1e-10);
        }
        // The polygon starts and ends on the surface, at the curve's ends.
        expectVertexAt(curve.polygon.vertices.front(), position(curve.curve.vertices.front()));
        expectVertexAt(curve.polygon.vertices.back(), position(curve.curve.vertices.back()));
    }
}

// A highlight on a corner collapses the curve through that corner onto its control point.
TEST(BezierTriangleDrawTest, IsoCurvesCollapseAtTheCorners) {
    const int n = 3;
    TBezierTriangle triangle;
    triangle.setDegree(0, n);
    makeRational(triangle);
    // cornerCases gives, for degree n, a highlight on a corner, the index of that corner's control
    // point and which curve runs through it.
    for (const CornerCase& c : cornerCases(n)) {
        const std::vector<IsoCurve> curves = isoCurves(triangle, c.highlight);
        ASSERT_EQ(curves.size(), 3u);
        const TPoint4 corner = divideByWeight(triangle.controlPoint(at(unsigned(c.corner))));
        for (const glrec::Vertex& vertex : curves[c.curve].polygon.vertices)
            expectVertexAt(vertex, corner);
        for (const glrec::Vertex& vertex : curves[c.curve].curve.vertices)
            expectVertexAt(vertex, corner);
    }
}

TEST(BezierTriangleDrawTest, IsoCurvesOfTheDefaultNetAreStraight) {
    TBezierTriangle triangle;
    const TBarycentric highlight(0.33, 0.33);
    const std::vector<IsoCurve> curves = isoCurves(triangle, highlight);
    ASSERT_EQ(curves.size(), 3u);
    // Curve c holds u, v and w in that order, the order the colour test above also uses.
    const double constants[] = {highlight.u(), highlight.v(), highlight.w()};
    for (std::size_t c = 0; c < 3; ++c) {
        const auto value = [c](const glrec::Vertex& vertex) {
            const TBarycentric b = flatParameters(position(vertex));
            return c == 0 ? b.u() : c == 1 ? b.v() : b.w();
        };
        const std::vector<glrec::Vertex>& polygon = curves[c].polygon.vertices;
        // A degree-2 polygon has three points; on the default net its middle one lies halfway
        // between its ends.
        ASSERT_EQ(polygon.size(), 3u);
        const TPoint4 first = position(polygon[0]), middle = position(polygon[1]),
                      last = position(polygon[2]);
        expectPoint(middle, 0.5 * (first + last));
        for (const glrec::Vertex& vertex : polygon)
            EXPECT_NEAR(value(vertex), constants[c], 1e-12) << c;
        for (const glrec::Vertex& vertex : curves[c].curve.vertices)
            EXPECT_NEAR(value(vertex), constants[c], 1e-12) << c;
    }
}

TEST(BezierTriangleDrawTest, DegreeOneIsoCurvesHaveTwoControlPoints) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 1);
    const std::vector<IsoCurve> curves = isoCurves(triangle, TBarycentric(0.25, 0.25));
    ASSERT_EQ(curves.size(), 3u);
    for (const IsoCurve& curve : curves) {
        EXPECT_EQ(curve.polygon.vertices.size(), 2u);
        // The curve has one vertex per sample, so 20 follows from the default sample count.
        EXPECT_EQ(curve.curve.vertices.size(), 20u);
    }
    // u = 0.25 from the edge w = 0 to the edge v = 0.
    expectVertexAt(curves[0].polygon.vertices[0], {0.75, 0, 0, 1});
    // This is the point u = 0.25, v = 0 on the edge v = 0, so w = 0.75; by the layout
    // flatParameters inverts, x = 0.75 · 0.5 = 0.375 and y = 0.75 · halfSqrt3.
    expectVertexAt(curves[0].polygon.vertices[1], {0.375, 0.75 * halfSqrt3, 0, 1});
}

// Points at infinity are drawn at their raw x, y, z in the net and the iso-curve polygons.
TEST(BezierTriangleDrawTest, WeightZeroPointsDrawRaw) {
    TBezierTriangle triangle;
    triangle.setDegree(0, 1);
    // Weight 0 makes at(0) a point at infinity.
    triangle.setControlPoint(at(0), {3, 4, 5, 0});
    const std::vector<glrec::Primitive> net = drawn(triangle, DrawControlNet, centre);
    expectVertexAt(net.at(0).vertices.at(0), {3, 4, 5, 0});
    // With u = 1, curve 0 is the line through the u corner, so its polygon begins at at(0), which
    // must be drawn raw.
    const std::vector<IsoCurve> curves = isoCurves(triangle, TBarycentric(1, 0));
    ASSERT_EQ(curves.size(), 3u);
    expectVertexAt(curves[0].polygon.vertices.at(0), {3, 4, 5, 0});
}

TEST(BezierTriangleDrawTest, OneSampleDrawsOnlyWhatTheNetGives) {
    TBezierTriangle triangle;
    triangle.setSamples(1);
    const std::vector<glrec::Primitive> primitives = drawn(triangle, 63, centre);
    // One sample leaves the triangle unevaluated, and no surface is drawn.
    EXPECT_FALSE(triangle.isEvaluated());
    EXPECT_TRUE(glrec::primitives(GL_TRIANGLES).empty());
    // Net (8 strips), points, highlight, then per iso-curve only its polygon: one sample
    // gives the curve no parameter step.
    ASSERT_EQ(primitives.size(), 8u + 1u + 2u + 3u);
    // Indices 11 to 13 come after the 8 net strips, the points and the two highlight primitives;
    // each degree-2 polygon has 3 points.
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(primitives[11 + c].vertices.size(), 3u);
}

// The polygon mode is the last one an element set; elements that set none leave it as it
// was on entry.
TEST(BezierTriangleDrawTest, StateLeftBehind) {
    struct Case {
        int flags;
        GLenum mode;
        drawing::TColour colour;
    };
    const drawing::TColour entry{0.1f, 0.2f, 0.3f};
    // The surface alone sets only GL_FILL and keeps the entry colour. The iso-curves alone set a
    // colour but no polygon mode, so the entry GL_POINT remains. The highlight ends on its grey
    // normal. With 63 the iso-curves come last, so cyan is left.
    const Case cases[] = {
        {DrawSurface, GL_FILL, entry},
        {DrawSurface | DrawMesh, GL_LINE, drawing::colours::mesh},
        {DrawControlNet, GL_LINE, drawing::colours::controlNet},
        {DrawControlPoints, GL_POINT, drawing::colours::controlPoint},
        {DrawHighlight, GL_POINT, grey},
        {DrawIsolines, GL_POINT, drawing::colours::cyan},
        {7, GL_LINE, drawing::colours::controlPoint},
        {63, GL_LINE, drawing::colours::cyan},
    };
    for (const Case& c : cases) {
        TBezierTriangle triangle;
        drawn(triangle, c.flags, centre);
        // The start state given to finalState has the entry values, so whatever no element sets
        // shows up as those values.
        glrec::State start;
        start.polygonMode = GL_POINT;
        start.lighting = true;
        start.r = entry.r;
        start.g = entry.g;
        start.b = entry.b;
        const glrec::State state = glrec::finalState(start);
        EXPECT_FALSE(state.lighting) << c.flags;
        EXPECT_TRUE(state.depthTest) << c.flags;
        EXPECT_EQ(state.polygonMode, c.mode) << c.flags;
        EXPECT_FLOAT_EQ(state.r, c.colour.r) << c.flags;
        EXPECT_FLOAT_EQ(state.g, c.colour.g) << c.flags;
        EXPECT_FLOAT_EQ(state.b, c.colour.b) << c.flags;
    }
}

// Equal only when both lists hold the same calls, by name and exact arguments, in the same order;
// any moved vertex makes them differ.
bool sameCalls(const std::vector<glrec::Call>& a, const std::vector<glrec::Call>& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].args != b[i].args)
            return false;
    return true;
}

// The highlight point, the iso-curves and their polygons are kept between draws: after any
// change a draw shows what a triangle that never drew before shows, and without a change
// it shows the same again.
TEST(BezierTriangleDrawTest, KeptHighlightGeometryFollowsEveryChange) {
    const TBarycentric first(0.2, 0.5), second(0.6, 0.1);
    struct Case {
        const char* name;
        std::function<void(TBezierTriangle&)> change;
        TBarycentric highlight;
        int changesFlags; // the elements that the change moves
    };
    const auto nothing = [](TBezierTriangle&) {};
    const int both = DrawHighlight | DrawIsolines;
    // A new highlight and every net edit move both elements, while a new sample count moves only
    // the iso-curves.
    const Case cases[] = {
        {"nothing", nothing, first, 0},
        {"highlight", nothing, second, both},
        {"control point",
         [](TBezierTriangle& t) {
             t.setControlPoint(at(4), {1, 2, 3, 2});
         },
         first, both},
        {"degree", [](TBezierTriangle& t) { t.setDegree(0, 3); }, first, both},
        {"clear", [](TBezierTriangle& t) { t.clear(); }, first, both},
        {"samples", [](TBezierTriangle& t) { t.setSamples(9); }, first, DrawIsolines},
    };
    // Each change is tried with both elements drawn and with each alone.
    for (int flags : {both, int(DrawHighlight), int(DrawIsolines)}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", flags " << flags);
            TBezierTriangle triangle;
            makeRational(triangle);
            // The first draw, at the first highlight, fills whatever geometry the triangle keeps.
            const std::vector<glrec::Call> before = drawnCalls(triangle, flags, first);
            c.change(triangle);
            const std::vector<glrec::Call> after = drawnCalls(triangle, flags, c.highlight);

            TBezierTriangle fresh;
            makeRational(fresh);
            c.change(fresh);
            // The reused triangle must draw just as one that draws for the first time after the
            // same change.
            EXPECT_TRUE(sameCalls(after, drawnCalls(fresh, flags, c.highlight)));
            // The calls stay identical exactly when the change moves none of the drawn elements;
            // for example, a sample change with only DrawHighlight.
            EXPECT_EQ(sameCalls(after, before), (flags & c.changesFlags) == 0);
        }
    }
}

// What one flag needed is computed even when an earlier draw with the same highlight did
// not ask for it.
TEST(BezierTriangleDrawTest, HighlightAndIsoCurvesAreKeptApart) {
    TBezierTriangle triangle;
    makeRational(triangle);
    TBezierTriangle fresh;
    makeRational(fresh);
    const TBarycentric highlight(0.3, 0.3);
    // Only the highlight is drawn first, at the same position the next draws use.
    drawnCalls(triangle, DrawHighlight, highlight);
    EXPECT_TRUE(sameCalls(drawnCalls(triangle, DrawIsolines, highlight),
                          drawnCalls(fresh, DrawIsolines, highlight)));
    EXPECT_TRUE(sameCalls(drawnCalls(triangle, DrawHighlight, highlight),
                          drawnCalls(fresh, DrawHighlight, highlight)));
}

// A moved control point shows on the next draw: the edit makes draw sample again.
TEST(BezierTriangleDrawTest, DrawResamplesAfterAnEdit) {
    TBezierTriangle triangle;
    triangle.setSamples(2);
    // The first draw samples the triangle before the edit.
    drawn(triangle, DrawMesh, centre);
    triangle.setControlPoint(at(2), {10, 10, 10, 2});
    const std::vector<glrec::Primitive> mesh = drawn(triangle, DrawMesh, centre);
    // In degree 2, at(2) ends row 0 and is a corner, so a corner sample sits on it: {10, 10, 10,
    // 2} divided by 2 is (5, 5, 5, 1).
    expectVertexAt(mesh.at(0).vertices.at(0), {5, 5, 5, 1});
}

} // namespace
