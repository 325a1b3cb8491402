#include "bezierTriangle.h"

#include "bernstein.h"
#include "drawing.h"
#include "picking.h"

#include <new>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

// The double closest to the square root of 3: the height of the unit equilateral triangle.
constexpr double sqrt3 = 1.7320508075688772;

// The normal of the highlight is grey, so that the three derivatives keep the primaries.
constexpr drawing::TColour normalColour{0.7f, 0.7f, 0.7f};

constexpr TPoint4 zeroPoint{0.0, 0.0, 0.0, 0.0};

std::size_t position(int index) {
    return static_cast<std::size_t>(index);
}

// A grid too large for memory fails as any allocation that fails, whatever the count.
void resizeGrid(std::vector<TPoint4>& grid, std::size_t size) {
    if (size > grid.max_size())
        throw std::bad_alloc();
    grid.resize(size, zeroPoint);
}

// The flat equilateral triangle of side 1 in z = 0 with evenly spread points of weight 1:
// corner u = 1 at (0, 0), v = 1 at (1, 0) and w = 1 at (0.5, √3/2).
std::vector<TPoint4> defaultNet(int n) {
    std::vector<TPoint4> net;
    resizeGrid(net, TBezierTriangle::netSize(n));
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k) {
            const double x = double(k) / n + (double(j) / n) * 0.5;
            const double y = (double(j) / n) * sqrt3 * 0.5;
            net.at(TBezierTriangle::netIndex(k, j, n)) = {x, y, 0.0, 1.0};
        }
    return net;
}

// Control point (k, j) of a triangular net of degree n, the point at netIndex(k, j, n).
class TTriangleNetView {
public:
    TTriangleNetView(const std::vector<TPoint4>& net, int n) : net(net), n(n) {}

    const TPoint4& at(int k, int j) const { return net.at(TBezierTriangle::netIndex(k, j, n)); }

private:
    const std::vector<TPoint4>& net;
    const int n;
};

// here = w·next + (v·beside + u·here), component by component. Written in place, since this
// is the innermost step of evaluate and blossom and a returned point would be a temporary.
void blendInPlace(TPoint4& here, double w, const TPoint4& next, double v, const TPoint4& beside,
                  double u) {
    here.x = w * next.x + (v * beside.x + u * here.x);
    here.y = w * next.y + (v * beside.y + u * here.y);
    here.z = w * next.z + (v * beside.z + u * here.z);
    here.w = w * next.w + (v * beside.w + u * here.w);
}

// One level of the barycentric de Casteljau algorithm, in place. The indices keep the
// layout of the full net; visiting rows and columns in ascending order reads only points
// that this level has not replaced yet. q holds the whole net of degree n.
void deCasteljauLevel(std::vector<TPoint4>& q, int n, int level, double u, double v) {
    if (q.size() < TBezierTriangle::netSize(n))
        throw std::out_of_range("deCasteljauLevel: the net is smaller than its degree");
    const double w = (1 - u) - v;
    for (int j = 0; j <= n - level; ++j) {
        TPoint4* row = q.data() + TBezierTriangle::netIndex(0, j, n);
        const TPoint4* nextRow = row + position(n - j + 1);
        for (int k = 0; k <= n - level - j; ++k)
            blendInPlace(row[k], w, nextRow[k], v, row[k + 1], u);
    }
}

// The ratios i / (d + 1), i = 0 … d, of the elevations from degree d to d + 1 for every
// d below m, divided once for all the elevations of a sampling.
class TElevationRatios {
public:
    explicit TElevationRatios(int m) {
        for (int d = 0; d < m; ++d)
            for (int i = 0; i <= d; ++i)
                ratios.push_back(double(i) / double(d + 1));
    }

    // The ratios of the elevation from degree d; d < m.
    const double* from(std::size_t d) const { return &ratios.at(d * (d + 1) / 2); }

private:
    std::vector<double> ratios;
};

// One degree elevation in place: the same curve with one control point more. The end
// points stay exactly as they are, and so does a curve whose points are all equal.
void raiseDegree(std::vector<TPoint4>& curve, const TElevationRatios& ratios) {
    const std::size_t degree = curve.size() - 1;
    const double* alpha = ratios.from(degree);
    curve.push_back(curve.back());
    for (std::size_t i = degree; i >= 1; --i)
        curve.at(i) = curve.at(i) + alpha[i] * (curve.at(i - 1) - curve.at(i));
}

// The curve of degree m that a triangular net traces along a line on which one of its
// parameters stays at the value whose Bernstein weights are b: the sum over i of b[i] times
// line i of the net, the Bézier curve of degree m - i through line(i, 0 … m - i), raised to
// degree m. By Horner's scheme: from the single point of line m, raise the sum by one degree
// and add the next line. ratios covers the degrees below m.
template <typename Line>
void combineLines(const std::vector<double>& b, const Line& line, const TElevationRatios& ratios,
                  std::vector<TPoint4>& sum) {
    const int m = static_cast<int>(b.size()) - 1;
    sum.assign(1, b.at(position(m)) * line(m, 0));
    for (int i = m - 1; i >= 0; --i) {
        raiseDegree(sum, ratios);
        const double weight = b.at(position(i));
        for (int r = 0; r <= m - i; ++r)
            sum.at(position(r)) = sum.at(position(r)) + weight * line(i, r);
    }
}

// Samples one row of constant w at a time. Along the row the triangle is a curve in v's
// share of 1 − w, and so are its derivatives d1 = ∂/∂v − ∂/∂u and d2 = ∂/∂w − ∂/∂v: triangles
// of degree n − 1 over the differences P(k + 1, j) − P(k, j) and P(k, j + 1) − P(k + 1, j),
// times n. The control points of the three curves are found once per row; the derivatives
// then carry the accuracy of the differences, which rounded last-level points lose in
// theirs.
class TRowSampler {
public:
    TRowSampler(const std::vector<TPoint4>& net, int n) : net(net, n), n(n), ratios(n) {
        const int m = n - 1;
        towardsV.resize(TBezierTriangle::netSize(m));
        towardsW.resize(TBezierTriangle::netSize(m));
        for (int j = 0; j <= m; ++j)
            for (int k = 0; k <= m - j; ++k) {
                const std::size_t here = TBezierTriangle::netIndex(k, j, m);
                towardsV.at(here) = this->net.at(k + 1, j) - this->net.at(k, j);
                towardsW.at(here) = this->net.at(k, j + 1) - this->net.at(k + 1, j);
            }
    }

    void startRow(double w) {
        const TTriangleNetView lowerV(towardsV, n - 1), lowerW(towardsW, n - 1);
        bernsteinValues(n, w, weights);
        combineLines(
            weights, [this](int j, int k) { return net.at(k, j); }, ratios, pointCurve);
        bernsteinValues(n - 1, w, weights);
        combineLines(
            weights, [&](int j, int k) { return lowerV.at(k, j); }, ratios, d1Curve);
        combineLines(
            weights, [&](int j, int k) { return lowerW.at(k, j); }, ratios, d2Curve);
    }

    // The homogeneous point and the derivatives d1, d2 where v takes the share sigma of 1 − w.
    void sample(double sigma, TPoint4& point, TPoint4& d1, TPoint4& d2) {
        bernsteinValues(n - 1, sigma, lowerBasis);
        raiseBernsteinValues(sigma, lowerBasis, basis);
        point = bernsteinPoint(basis, pointCurve);
        d1 = double(n) * bernsteinPoint(lowerBasis, d1Curve);
        d2 = double(n) * bernsteinPoint(lowerBasis, d2Curve);
    }

private:
    const TTriangleNetView net;
    const int n;
    const TElevationRatios ratios;
    std::vector<TPoint4> towardsV, towardsW;
    std::vector<double> weights, basis, lowerBasis;
    std::vector<TPoint4> pointCurve, d1Curve, d2Curve;
};

void smoothTriangle(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                    std::size_t a, std::size_t b, std::size_t c) {
    drawing::smoothVertex(points, normals, a);
    drawing::smoothVertex(points, normals, b);
    drawing::smoothVertex(points, normals, c);
}

void flatTriangle(const TPoint4& normal, const TPoint4& a, const TPoint4& b, const TPoint4& c) {
    drawing::sendNormal(normal);
    drawing::sendVertex(a);
    drawing::sendVertex(b);
    drawing::sendVertex(c);
}

// The band between sample rows i and i + 1: per position X the triangle with two corners
// on row i and, except at the start of the row, the one with two corners on row i + 1.
// Both keep the winding that faces the sampled normals.
void bandTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                   int sampleCount, int i, bool smooth) {
    const int N = sampleCount;
    const std::size_t rowLength = position(N - i);
    for (int X = 0; X <= N - 2 - i; ++X) {
        const std::size_t s0 = TBezierTriangle::sampleIndex(i, X, N);
        const std::size_t s1 = s0 + 1, s2 = s0 + rowLength;
        if (smooth) {
            smoothTriangle(points, normals, s0, s2, s1);
            if (X > 0)
                smoothTriangle(points, normals, s0, s2 - 1, s2);
            continue;
        }
        const TPoint4& p0 = points.at(s0);
        const TPoint4& p1 = points.at(s1);
        const TPoint4& p2 = points.at(s2);
        flatTriangle(cross(p0 - p1, p2 - p1), p0, p2, p1);
        if (X > 0) {
            const TPoint4& p3 = points.at(s2 - 1);
            flatTriangle(cross(p2 - p3, p0 - p3), p0, p3, p2);
        }
    }
}

void drawTriangleSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                         int sampleCount, bool smooth) {
    if (sampleCount < 2)
        return;
    drawing::beginSurface();
    for (int i = 0; i <= sampleCount - 2; ++i)
        bandTriangles(points, normals, sampleCount, i, smooth);
    drawing::endSurface();
}

// count samples starting at index first, the step after the r-th one being step(r).
template <typename Step>
std::vector<TPoint4> sampleLine(const std::vector<TPoint4>& points, std::size_t first, int count,
                                Step step) {
    std::vector<TPoint4> line;
    std::size_t s = first;
    for (int r = 0; r < count; ++r) {
        line.push_back(points.at(s));
        s += step(r);
    }
    return line;
}

// Lines of constant w (the rows), of constant u and of constant v.
void drawTriangleMesh(const std::vector<TPoint4>& points, int sampleCount) {
    const int N = sampleCount;
    if (N < 2)
        return;
    drawing::beginMesh();
    for (int a = 0; a < N; ++a)
        drawing::lineStrip(sampleLine(points, TBezierTriangle::sampleIndex(a, 0, N), N - a,
                                      [](int) { return std::size_t(1); }));
    for (int c = 0; c < N; ++c)
        drawing::lineStrip(
            sampleLine(points, position(c), N - c, [N](int r) { return position(N - r); }));
    for (int c = 1; c < N; ++c)
        drawing::lineStrip(
            sampleLine(points, position(c), c + 1, [N](int r) { return position(N - 1 - r); }));
}

// Lines where the power of w, of v and of u stays constant.
void drawTriangleNet(const std::vector<TPoint4>& net, int n) {
    const TTriangleNetView point(net, n);
    drawing::beginControlNet();
    for (int j = 0; j <= n; ++j) {
        std::vector<TPoint4> row;
        for (int k = 0; k <= n - j; ++k)
            row.push_back(point.at(k, j));
        drawing::controlPolyline(row);
    }
    for (int c = 0; c <= n; ++c) {
        std::vector<TPoint4> column;
        for (int r = 0; r <= n - c; ++r)
            column.push_back(point.at(c, r));
        drawing::controlPolyline(column);
    }
    for (int c = 1; c <= n; ++c) {
        std::vector<TPoint4> diagonal;
        for (int r = 0; r <= c; ++r)
            diagonal.push_back(point.at(c - r, r));
        drawing::controlPolyline(diagonal);
    }
}

void drawHighlightPoint(const TPoint4& point, const TPoint4& d1, const TPoint4& d2,
                        const TPoint4& d3) {
    drawing::drawHighlight(divideByWeight(point), {{drawing::colours::red, d1},
                                                   {drawing::colours::green, d2},
                                                   {drawing::colours::blue, d3},
                                                   {normalColour, cross(d1, d2)}});
}

} // namespace

TBezierTriangle::TBezierTriangle()
    : TPatch(), degreeN(2), controlPoints(), points(), normals(), evaluated(false), smooth(true) {
    resetNet();
    fitGridToSamples();
}

TBezierTriangle::~TBezierTriangle() = default;

void TBezierTriangle::samplesChanged(int, int) {
    changed();
    fitGridToSamples();
}

TPoint4 TBezierTriangle::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string(messages::invalidIndex);
    return controlPoints.at(index.index());
}

void TBezierTriangle::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string(messages::invalidIndex);
    controlPoints.at(index.index()) = point;
    changed();
}

int TBezierTriangle::degree(int) const {
    return degreeN;
}

void TBezierTriangle::setDegree(int, int degree) {
    // The net layout needs a degree of at least 1; anything less leaves the triangle as is.
    if (degree < 1)
        return;
    // The new net first: a degree too large for memory fails and leaves the triangle as is.
    std::vector<TPoint4> net = defaultNet(degree);
    degreeN = degree;
    controlPoints = std::move(net);
    changed();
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
    drawing::beginDrawing();
    if (flags & DrawSurface)
        drawTriangleSurface(points, normals, samples(), smooth);
    if (flags & DrawMesh)
        drawTriangleMesh(points, samples());
    if (flags & DrawControlNet)
        drawTriangleNet(controlPoints, degreeN);
    if (flags & DrawControlPoints)
        drawing::drawControlPoints(controlPoints, selected);
    const TParameterTriple at{highlight.u(), highlight.v(), highlight.w()};
    if (flags & DrawHighlight) {
        const THighlightPoint& shown = highlightCache.get(at, [&](THighlightPoint& value) {
            value.d1 = value.d2 = value.d3 = zeroPoint;
            value.point = evaluate(highlight.u(), highlight.v(), value.d1, value.d2, value.d3);
        });
        drawHighlightPoint(shown.point, shown.d1, shown.d2, shown.d3);
    }
    if (flags & DrawIsolines) {
        const TIsoCurves& shown =
            isoCurveCache.get(at, [&](TIsoCurves& value) { computeIsoCurves(highlight, value); });
        const drawing::TColour curveColours[] = {drawing::colours::yellow,
                                                 drawing::colours::magenta, drawing::colours::cyan};
        for (std::size_t c = 0; c < 3; ++c)
            drawing::drawIsoCurve(curveColours[c], shown.polygons.at(c), shown.curves.at(c));
    }
}

void TBezierTriangle::clear() {
    resetNet();
}

bool TBezierTriangle::isSmooth() const {
    return smooth;
}

void TBezierTriangle::setSmooth(bool smooth) {
    this->smooth = smooth;
}

void TBezierTriangle::resetNet() {
    controlPoints = defaultNet(degreeN);
    changed();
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

// Row by row: per row of constant w the curves of the point and of its derivatives, then
// per sample their points.
void TBezierTriangle::evaluateAll() {
    const int N = samples();
    if (N < 2 || degreeN < 1)
        return;
    fitGridToSamples();
    TRowSampler row(controlPoints, degreeN);
    std::size_t s = 0;
    for (int a = 0; a < N; ++a) {
        row.startRow(double(a) / (N - 1));
        const int last = N - 1 - a;
        for (int p = 0; p <= last; ++p, ++s) {
            TPoint4 point, d1, d2;
            row.sample(last > 0 ? double(last - p) / last : 0.0, point, d1, d2);
            points.at(s) = divideByWeight(point);
            normals.at(s) = cross(d1, d2);
        }
    }
    evaluated = true;
}

// Each curve is the sum over the lines of the net on which the curve's own parameter keeps
// its power, weighted by that power's Bernstein value at the highlight: the lines of
// constant u-power run from the edge w = 0 to the edge v = 0, those of constant v-power
// from w = 0 to u = 0, those of constant w-power from v = 0 to u = 0.
std::array<std::vector<TPoint4>, 3>
TBezierTriangle::isoCurvePolygons(const TBarycentric& highlight) const {
    const int n = degreeN;
    const TTriangleNetView net(controlPoints, n);
    const TElevationRatios ratios(n);
    std::array<std::vector<TPoint4>, 3> polygons;
    std::vector<double> weights;
    bernsteinValues(n, highlight.u(), weights);
    combineLines(
        weights, [&](int i, int j) { return net.at(n - i - j, j); }, ratios, polygons[0]);
    bernsteinValues(n, highlight.v(), weights);
    combineLines(
        weights, [&](int k, int j) { return net.at(k, j); }, ratios, polygons[1]);
    bernsteinValues(n, highlight.w(), weights);
    combineLines(
        weights, [&](int j, int k) { return net.at(k, j); }, ratios, polygons[2]);
    return polygons;
}

void TBezierTriangle::changed() {
    evaluated = false;
    highlightCache.invalidate();
    isoCurveCache.invalidate();
}

// Also after a resize that failed: the grid then still has its old size.
void TBezierTriangle::fitGridToSamples() {
    const std::size_t size = sampleGridSize(samples());
    if (points.size() != size)
        resizeGrid(points, size);
    if (normals.size() != size)
        resizeGrid(normals, size);
}

void TBezierTriangle::computeIsoCurves(const TBarycentric& highlight, TIsoCurves& curves) const {
    curves.polygons = isoCurvePolygons(highlight);
    for (std::size_t c = 0; c < 3; ++c)
        curves.curves.at(c) = sampleBezierCurve(curves.polygons.at(c), samples());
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

// Row j starts after the rows 0 … j - 1 of n + 1, n, … points: j(2n - j + 3)/2.
std::size_t TBezierTriangle::netIndex(int k, int j, int n) {
    const long long jj = j;
    return static_cast<std::size_t>(k + jj * (2LL * n - jj + 3) / 2);
}

// Row a starts after the rows 0 … a - 1 of N, N - 1, … samples: a(2N - a + 1)/2.
std::size_t TBezierTriangle::sampleIndex(int a, int p, int sampleCount) {
    const long long aa = a;
    return static_cast<std::size_t>(p + aa * (2LL * sampleCount - aa + 1) / 2);
}

// In 64 bits: (n + 1)(n + 2) and N(N + 1) fit for every int, and are never negative.
std::size_t TBezierTriangle::netSize(int n) {
    const long long count = n;
    return static_cast<std::size_t>((count + 1) * (count + 2) / 2);
}

std::size_t TBezierTriangle::sampleGridSize(int sampleCount) {
    const long long count = sampleCount;
    return static_cast<std::size_t>(count * (count + 1) / 2);
}
