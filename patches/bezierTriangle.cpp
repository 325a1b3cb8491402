#include "bezierTriangle.h"

#include <GL/gl.h>

#include <string>
#include <utility>

namespace {

// The double closest to the square root of 3: the height of the unit equilateral triangle.
constexpr double sqrt3 = 1.7320508075688772;

// The normal of the highlight is grey, so that the three derivatives keep the primaries.
constexpr TColour normalColour{0.7f, 0.7f, 0.7f};

constexpr TPoint4 zeroPoint{0.0, 0.0, 0.0, 0.0};

std::size_t position(int index) {
    return static_cast<std::size_t>(index);
}

int netSize(int n) {
    return (n + 1) * (n + 2) / 2;
}

int sampleGridSize(int sampleCount) {
    return sampleCount * (sampleCount + 1) / 2;
}

// One level of the barycentric de Casteljau algorithm, in place. The indices keep the
// layout of the full net; visiting rows and columns in ascending order reads only points
// that this level has not replaced yet.
void deCasteljauLevel(std::vector<TPoint4>& q, int n, int level, double u, double v) {
    const double w = (1 - u) - v;
    for (int j = 0; j <= n - level; ++j)
        for (int k = 0; k <= n - level - j; ++k) {
            const std::size_t here = position(TBezierTriangle::netIndex(k, j, n));
            const std::size_t nextColumn = here + 1;
            const std::size_t nextRow = here + position(n - j + 1);
            q.at(here) = w * q.at(nextRow) + (v * q.at(nextColumn) + u * q.at(here));
        }
}

void smoothVertex(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int s) {
    sendNormal(normals.at(position(s)));
    sendVertex(points.at(position(s)));
}

void smoothTriangle(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int a,
                    int b, int c) {
    smoothVertex(points, normals, a);
    smoothVertex(points, normals, b);
    smoothVertex(points, normals, c);
}

void flatTriangle(const TPoint4& normal, const TPoint4& a, const TPoint4& b, const TPoint4& c) {
    sendNormal(normal);
    sendVertex(a);
    sendVertex(b);
    sendVertex(c);
}

// The band between sample rows i and i + 1: per position X the triangle with two corners
// on row i and, except at the start of the row, the one with two corners on row i + 1.
// Both keep the winding that faces the sampled normals.
void bandTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                   int sampleCount, int i, bool smooth) {
    const int N = sampleCount;
    for (int X = 0; X <= N - 2 - i; ++X) {
        const int s0 = TBezierTriangle::sampleIndex(i, X, N);
        const int s1 = s0 + 1, s2 = s0 + N - i, s3 = s0 + N - i - 1;
        if (smooth) {
            smoothTriangle(points, normals, s0, s2, s1);
            if (X > 0)
                smoothTriangle(points, normals, s0, s3, s2);
            continue;
        }
        const TPoint4& p0 = points.at(position(s0));
        const TPoint4& p1 = points.at(position(s1));
        const TPoint4& p2 = points.at(position(s2));
        flatTriangle(cross(p0 - p1, p2 - p1), p0, p2, p1);
        if (X > 0) {
            const TPoint4& p3 = points.at(position(s3));
            flatTriangle(cross(p2 - p3, p0 - p3), p0, p3, p2);
        }
    }
}

void drawTriangleSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                         int sampleCount, bool smooth) {
    if (sampleCount < 2)
        return;
    beginSurface();
    for (int i = 0; i <= sampleCount - 2; ++i)
        bandTriangles(points, normals, sampleCount, i, smooth);
    endSurface();
}

// count samples starting at index first, the step after the r-th one being step(r).
template <typename Step>
std::vector<TPoint4> sampleLine(const std::vector<TPoint4>& points, int first, int count,
                                Step step) {
    std::vector<TPoint4> line;
    int s = first;
    for (int r = 0; r < count; ++r) {
        line.push_back(points.at(position(s)));
        s += step(r);
    }
    return line;
}

// Lines of constant w (the rows), of constant u and of constant v.
void drawTriangleMesh(const std::vector<TPoint4>& points, int sampleCount) {
    const int N = sampleCount;
    if (N < 2)
        return;
    beginMesh();
    for (int a = 0; a < N; ++a)
        lineStrip(sampleLine(points, TBezierTriangle::sampleIndex(a, 0, N), N - a,
                             [](int) { return 1; }));
    for (int c = 0; c < N; ++c)
        lineStrip(sampleLine(points, c, N - c, [N](int r) { return N - r; }));
    for (int c = 1; c < N; ++c)
        lineStrip(sampleLine(points, c, c + 1, [N](int r) { return N - 1 - r; }));
}

// Lines where the power of w, of v and of u stays constant.
void drawTriangleNet(const std::vector<TPoint4>& net, int n) {
    const auto point = [&net, n](int k, int j) {
        return net.at(position(TBezierTriangle::netIndex(k, j, n)));
    };
    beginControlNet();
    for (int j = 0; j <= n; ++j) {
        std::vector<TPoint4> row;
        for (int k = 0; k <= n - j; ++k)
            row.push_back(point(k, j));
        controlPolyline(row);
    }
    for (int c = 0; c <= n; ++c) {
        std::vector<TPoint4> column;
        for (int r = 0; r <= n - c; ++r)
            column.push_back(point(c, r));
        controlPolyline(column);
    }
    for (int c = 1; c <= n; ++c) {
        std::vector<TPoint4> diagonal;
        for (int r = 0; r <= c; ++r)
            diagonal.push_back(point(c - r, r));
        controlPolyline(diagonal);
    }
}

void drawHighlightPoint(const TBezierTriangle& triangle, const TBarycentric& highlight) {
    TPoint4 d1 = zeroPoint, d2 = zeroPoint, d3 = zeroPoint;
    const TPoint4 point =
        divideByWeight(triangle.evaluate(highlight.u(), highlight.v(), d1, d2, d3));
    drawHighlight(point, {{colours::red, d1},
                          {colours::green, d2},
                          {colours::blue, d3},
                          {normalColour, cross(d1, d2)}});
}

// The control polygon of the iso-curve from S(start) to S(end) along the straight line
// between them: the blossom with U arguments at end and n - U at start, for U = 0 … n.
std::vector<TPoint4> isoCurvePolygon(const TBezierTriangle& triangle, const TBarycentric& start,
                                     const TBarycentric& end) {
    const int n = triangle.degree(0);
    std::vector<TBarycentric> args(position(n), start);
    std::vector<TPoint4> polygon;
    for (int U = 0; U <= n; ++U) {
        if (U > 0)
            args.at(position(U - 1)) = end;
        polygon.push_back(triangle.blossom(args));
    }
    return polygon;
}

void drawIsoCurve(const std::vector<TPoint4>& polygon, const TColour& colour, int sampleCount) {
    setColour(colour);
    controlPolyline(polygon);
    lineStrip(sampleBezierCurve(polygon, sampleCount));
}

// The curves of constant u, v and w through the highlight, from edge to edge.
void drawIsoCurves(const TBezierTriangle& triangle, const TBarycentric& highlight) {
    const double u = highlight.u(), v = highlight.v(), w = highlight.w();
    const int N = triangle.samples();
    drawIsoCurve(isoCurvePolygon(triangle, TBarycentric(u, 1 - u), TBarycentric(u, 0)),
                 colours::yellow, N);
    drawIsoCurve(isoCurvePolygon(triangle, TBarycentric(1 - v, v), TBarycentric(0, v)),
                 colours::magenta, N);
    drawIsoCurve(isoCurvePolygon(triangle, TBarycentric(1 - w, 0), TBarycentric(0, 1 - w)),
                 colours::cyan, N);
}

} // namespace

TBezierTriangle::TBezierTriangle()
    : TPatch(), degreeN(2), controlPoints(), points(), normals(), evaluated(false), smooth(true) {
    resetNet();
    points.resize(position(sampleGridSize(samples())), zeroPoint);
    normals.resize(points.size(), zeroPoint);
}

TBezierTriangle::~TBezierTriangle() = default;

void TBezierTriangle::samplesChanged(int, int newCount) {
    points.resize(position(sampleGridSize(newCount)), zeroPoint);
    normals.resize(points.size(), zeroPoint);
    evaluated = false;
}

TPoint4 TBezierTriangle::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string("Invalid index");
    return controlPoints.at(index.index());
}

void TBezierTriangle::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string("Invalid index");
    controlPoints.at(index.index()) = point;
    evaluated = false;
}

int TBezierTriangle::degree(int) const {
    return degreeN;
}

void TBezierTriangle::setDegree(int, int degree) {
    // The net layout needs a degree of at least 1; anything less leaves the triangle as is.
    if (degree < 1)
        return;
    degreeN = degree;
    resetNet();
}

double TBezierTriangle::knot(int, int) const {
    return 0.0;
}

void TBezierTriangle::setKnot(int, int, double) {}

int TBezierTriangle::knotCount(int) const {
    return 0;
}

TIndex TBezierTriangle::findControlPoint(const TPoint4& origin, const TPoint4& direction,
                                         double tolerance) const {
    return findNearestControlPoint(controlPoints, origin, direction, tolerance);
}

void TBezierTriangle::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    if (!evaluated)
        evaluateAll();
    beginDrawing();
    if (flags & DrawSurface)
        drawTriangleSurface(points, normals, samples(), smooth);
    if (flags & DrawMesh)
        drawTriangleMesh(points, samples());
    if (flags & DrawControlNet)
        drawTriangleNet(controlPoints, degreeN);
    if (flags & DrawControlPoints)
        drawControlPoints(controlPoints, selected);
    if (flags & DrawHighlight)
        drawHighlightPoint(*this, highlight);
    if (flags & DrawIsolines)
        drawIsoCurves(*this, highlight);
}

void TBezierTriangle::clear() {
    resetNet();
    evaluated = false;
}

bool TBezierTriangle::isSmooth() const {
    return smooth;
}

void TBezierTriangle::setSmooth(bool smooth) {
    this->smooth = smooth;
}

// The flat equilateral triangle of side 1 in z = 0 with evenly spread points of weight 1:
// corner u = 1 at (0, 0), v = 1 at (1, 0) and w = 1 at (0.5, √3/2).
void TBezierTriangle::resetNet() {
    const int n = degreeN;
    controlPoints.resize(position(netSize(n)), zeroPoint);
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k) {
            const double x = double(k) / n + (double(j) / n) * 0.5;
            const double y = (double(j) / n) * sqrt3 * 0.5;
            controlPoints.at(position(netIndex(k, j, n))) = {x, y, 0.0, 1.0};
        }
    evaluated = false;
}

TPoint4 TBezierTriangle::evaluate(double u, double v, TPoint4& d1, TPoint4& d2, TPoint4& d3) const {
    const int n = degreeN;
    std::vector<TPoint4> q = controlPoints;
    for (int level = 1; level <= n - 1; ++level)
        deCasteljauLevel(q, n, level, u, v);
    // The last level, written out: its three points give the directional derivatives.
    const TPoint4& q0 = q.at(0);
    const TPoint4& q1 = q.at(1);
    const TPoint4& q2 = q.at(position(n + 1));
    d1 = double(n) * (q1 - q0);
    d2 = double(n) * (q2 - q1);
    d3 = double(n) * (q0 - q2);
    const double w = (1 - u) - v;
    return w * q2 + (v * q1 + u * q0);
}

TPoint4 TBezierTriangle::blossom(const std::vector<TBarycentric>& args) const {
    const int n = degreeN;
    std::vector<TPoint4> q = controlPoints;
    for (int level = 1; level <= n; ++level) {
        const TBarycentric& arg = args.at(position(level - 1));
        deCasteljauLevel(q, n, level, arg.u(), arg.v());
    }
    return q.at(0);
}

void TBezierTriangle::evaluateAll() {
    const int N = samples();
    if (N < 2 || degreeN == 0)
        return;
    TPoint4 d1 = zeroPoint, d2 = zeroPoint, d3 = zeroPoint;
    std::size_t s = 0;
    for (int a = 0; a < N; ++a)
        for (int p = 0; p < N - a; ++p, ++s) {
            const double u = double(p) / (N - 1);
            const double v = (1 - u) - double(a) / (N - 1);
            points.at(s) = divideByWeight(evaluate(u, v, d1, d2, d3));
            normals.at(s) = cross(d1, d2);
        }
    evaluated = true;
}

bool TBezierTriangle::isEvaluated() const {
    return evaluated;
}

const std::vector<TPoint4>& TBezierTriangle::samplePoints() const {
    return points;
}

const std::vector<TPoint4>& TBezierTriangle::sampleNormals() const {
    return normals;
}

int TBezierTriangle::netIndex(int k, int j, int n) {
    return k + j * (2 * n - j + 3) / 2;
}

int TBezierTriangle::sampleIndex(int a, int p, int sampleCount) {
    return p + a * (2 * sampleCount - a + 1) / 2;
}
