#include "nurbsPatch.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <string>

namespace {

// The corner weight of the circle arcs, one unit in the last place below the double
// nearest to √2/2, and its square; the sphere's corner points carry these.
constexpr double cornerWeight = 0.7071067811865475;
constexpr double cornerWeightSquared = 0.4999999999999999;

// The last sample of a span stays this far inside it, so that it is evaluated on the
// span's own piece and not on the next one.
constexpr double sampleBackOff = 1e-7;
// The iso-curves stop this far short of each span end.
constexpr double isolineBackOff = 1e-4;

// The working copy of a local net reduced by de Boor's algorithm. Point (a, b), a along
// u and b along v, is element a + b·(p + 1).
class TDeBoorNet {
public:
    TDeBoorNet(const std::vector<TPoint4>& localNet, unsigned p) : q(localNet), rowLength(p + 1) {}

    TPoint4& at(std::size_t a, std::size_t b) { return q.at(a + b * rowLength); }

    // One de Boor step in u at level i on the rows firstRow … lastRow.
    void stepU(double u, const std::vector<double>& window, unsigned p, unsigned i,
               unsigned firstRow, unsigned lastRow) {
        for (unsigned b = firstRow; b <= lastRow; ++b)
            for (unsigned k = p; k > p - i; --k) {
                const double alpha = (u - window.at(k)) / (window.at(k + i) - window.at(k));
                at(k, b) = lerp(at(k - 1, b), at(k, b), alpha);
            }
    }

    // One de Boor step in v at level j on the columns firstColumn … lastColumn.
    void stepV(double v, const std::vector<double>& window, unsigned q, unsigned j,
               unsigned firstColumn, unsigned lastColumn) {
        for (unsigned a = firstColumn; a <= lastColumn; ++a)
            for (unsigned k = q; k > q - j; --k) {
                const double beta = (v - window.at(k)) / (window.at(k + j) - window.at(k));
                at(a, k) = lerp(at(a, k - 1), at(a, k), beta);
            }
    }

private:
    std::vector<TPoint4> q;
    std::size_t rowLength;
};

// The derivative of the rational last level (a, b) of degree d with respect to the
// span-local parameter. A zero weight is taken as 1, so nothing is divided by 0.
TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, unsigned d, const TPoint4& s) {
    const double ka = a.w != 0.0 ? a.w : 1.0;
    const double kb = b.w != 0.0 ? b.w : 1.0;
    const double k = s.w != 0.0 ? sqr(s.w) : 1.0;
    return (double(d) * kb * ka / k) * (divideByWeight(b) - divideByWeight(a));
}

// The 2·degree + 2 knots around span s; the span's own ends sit at degree and degree + 1.
std::vector<double> knotWindow(const std::vector<double>& knots, unsigned s, unsigned degree) {
    std::vector<double> window;
    for (std::size_t k = s - degree; k <= std::size_t(s) + degree + 1; ++k)
        window.push_back(knots.at(k));
    return window;
}

bool isEmptySpan(const std::vector<double>& knots, unsigned s) {
    return knots.at(s) == knots.at(s + 1);
}

// The spans degree … count − 1 whose two knots differ.
std::vector<unsigned> nonEmptySpans(const std::vector<double>& knots, unsigned degree,
                                    unsigned count) {
    std::vector<unsigned> spans;
    for (unsigned s = degree; s < count; ++s)
        if (!isEmptySpan(knots, s))
            spans.push_back(s);
    return spans;
}

// Sample l of n over span s, the last one backed off into the span.
double sampleParameter(const std::vector<double>& knots, unsigned s, int l, int n) {
    const double start = knots.at(s);
    const double t = start + (knots.at(s + 1) - start) * (double(l) / double(n - 1));
    return l == n - 1 ? t - sampleBackOff : t;
}

// Vertex k of n of an iso-curve strip over span s.
double isolineParameter(const std::vector<double>& knots, unsigned s, int k, int n) {
    const double a = knots.at(s);
    const double b = knots.at(s + 1);
    const double t = (b - a) * (double(k) / double(n - 1)) + a;
    return k == n - 1 ? t - isolineBackOff : t;
}

// The span that holds t: the last one whose start is not above t. It never passes the
// last span, since a huge or infinite end knot can swallow the back-off at the domain end.
unsigned spanHolding(const std::vector<double>& knots, unsigned degree, unsigned count, double t) {
    unsigned s = degree;
    while (s + 1 < count && knots.at(s + 1) <= t)
        ++s;
    return s;
}

// The blossom arguments that pick control point k of a span's Bézier piece: k copies of
// the span's end, then its start.
std::vector<double> spanEndArguments(const std::vector<double>& knots, unsigned s, unsigned degree,
                                     unsigned k) {
    std::vector<double> arguments(degree, knots.at(s));
    for (unsigned i = 0; i < k; ++i)
        arguments.at(i) = knots.at(s + 1);
    return arguments;
}

// A count below 2 has no spacing; its single point sits at 0.
double gridCoordinate(unsigned i, unsigned count) {
    return count > 1 ? double(i) / double(count - 1) : 0.0;
}

double backedOffAtEnd(double t, double end) {
    return t == end ? end - sampleBackOff : t;
}

// sign·value for a sign of −1, 0 or 1, with a plain 0 rather than −0.
double signedValue(int sign, double value) {
    return sign == 0 ? 0.0 : sign * value;
}

} // namespace

struct TNurbsPatch::TSpanPair {
    std::vector<double> uWindow;
    std::vector<double> vWindow;
    std::vector<TPoint4> net;
};

struct TNurbsPatch::THighlightSpans {
    double u;
    double v;
    unsigned sU;
    unsigned sV;
};

TNurbsPatch::TNurbsPatch()
    : degreeU(2), degreeV(2), countU(3), countV(3), evaluated(false), smooth(true) {
    resetNet();
    normaliseKnots();
}

void TNurbsPatch::samplesChanged(int, int) {
    evaluated = false;
}

TNurbsPatch::~TNurbsPatch() = default;

TPoint4 TNurbsPatch::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string("Ivalid index");
    return controlPoints.at(index.index());
}

void TNurbsPatch::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string("Ivalid index");
    controlPoints.at(index.index()) = point;
    evaluated = false;
}

int TNurbsPatch::degree(int dir) const {
    if (dir == 0)
        return int(degreeU);
    if (dir == 1)
        return int(degreeV);
    assert(0);
    return 0;
}

void TNurbsPatch::setDegree(int dir, int degree) {
    // A degree below 1 has no knot spans to speak of; it is ignored, whatever the direction.
    if (degree < 1)
        return;
    if (dir == 0)
        degreeU = std::uint32_t(degree);
    else if (dir == 1)
        degreeV = std::uint32_t(degree);
    else {
        assert(false);
        return;
    }
    evaluated = false;
    normaliseKnots();
}

double TNurbsPatch::knot(int dir, int i) const {
    if (dir == 0)
        return knotsU.at(std::size_t(i));
    if (dir == 1)
        return knotsV.at(std::size_t(i));
    assert(false);
    return 0.0;
}

void TNurbsPatch::setKnot(int dir, int i, double value) {
    if (dir != 0 && dir != 1) {
        assert(false);
        return;
    }
    std::vector<double>& knots = dir == 0 ? knotsU : knotsV;
    knots.at(std::size_t(i)) = value;
    normaliseKnots();
    evaluated = false;
}

int TNurbsPatch::knotCount(int dir) const {
    if (dir == 0)
        return int(knotsU.size());
    if (dir == 1)
        return int(knotsV.size());
    assert(false);
    return 0;
}

TIndex TNurbsPatch::findControlPoint(const TPoint4& origin, const TPoint4& direction,
                                     double tolerance) const {
    return findNearestControlPoint(controlPoints, origin, direction, tolerance);
}

void TNurbsPatch::clear() {
    resetNet();
}

bool TNurbsPatch::isSmooth() const {
    return smooth;
}

void TNurbsPatch::setSmooth(bool smooth) {
    this->smooth = smooth;
}

unsigned TNurbsPatch::controlPointCount(int dir) const {
    if (dir == 0)
        return countU;
    if (dir == 1)
        return countV;
    assert(false);
    return 0;
}

void TNurbsPatch::setControlPointCount(int dir, unsigned count) {
    if (dir == 0)
        countU = count;
    else if (dir == 1)
        countV = count;
    else {
        assert(false);
        return;
    }
    resetNet();
    normaliseKnots();
}

double TNurbsPatch::domainStart(int dir) const {
    if (dir != 0 && dir != 1) {
        assert(false);
        return 0.0;
    }
    return knot(dir, degree(dir));
}

double TNurbsPatch::domainEnd(int dir) const {
    if (dir != 0 && dir != 1) {
        assert(false);
        return 0.0;
    }
    return knot(dir, int(controlPointCount(dir)));
}

void TNurbsPatch::loadSpherePreset(double radius, const TPoint4& centre) {
    setDegree(0, 2);
    setDegree(1, 2);
    setControlPointCount(0, 5);
    setControlPointCount(1, 9);

    // The sphere is the product of a half-circle profile from the north pole to the south
    // pole (radial and axial signs) and a full circle about the z axis (x and y signs);
    // the corner points of both arcs carry the corner weight.
    struct TArcPoint {
        int first;
        int second;
        bool corner;
    };
    const TArcPoint profile[5] = {
        {0, 1, false}, {1, 1, true}, {1, 0, false}, {1, -1, true}, {0, -1, false}};
    const TArcPoint circle[9] = {{1, 0, false},  {1, 1, true},   {0, 1, false},
                                 {-1, 1, true},  {-1, 0, false}, {-1, -1, true},
                                 {0, -1, false}, {1, -1, true},  {1, 0, false}};
    for (unsigned j = 0; j < 9; ++j)
        for (unsigned i = 0; i < 5; ++i) {
            const TArcPoint& a = profile[i];
            const TArcPoint& b = circle[j];
            const double weight = a.corner && b.corner   ? cornerWeightSquared
                                  : a.corner || b.corner ? cornerWeight
                                                         : 1.0;
            const double scaled = radius * weight;
            controlPoints.at(i + 5 * j) = {signedValue(a.first * b.first, scaled),
                                           signedValue(a.first * b.second, scaled),
                                           signedValue(a.second, scaled), weight};
        }
    knotsU = {0, 1, 1, 3, 3, 4, 4, 5};
    knotsV = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};

    // Moving a homogeneous point by c adds its weight times c, so its weight stays.
    const TPoint4 c = divideByWeight(centre);
    for (TPoint4& p : controlPoints)
        p = {p.x + p.w * c.x, p.y + p.w * c.y, p.z + p.w * c.z, p.w};
}

void TNurbsPatch::makeCylinder(double diameter, const TPoint4& base) {
    setDegree(0, 2);
    setDegree(1, 1);
    setControlPointCount(0, 5);
    setControlPointCount(1, 2);

    // Two circles of radius R made of half circles whose middle points lie at infinity
    // (weight 0, a direction), the lower at height 0 and the upper at height 1.
    const double r = diameter * 0.5;
    for (unsigned j = 0; j < 2; ++j) {
        const double z = j;
        const unsigned row = 5 * j;
        controlPoints.at(row + 0) = {r, 0, z, 1};
        controlPoints.at(row + 1) = {0, r, 0, 0};
        controlPoints.at(row + 2) = {-r, 0, z, 1};
        controlPoints.at(row + 3) = {0, -r, 0, 0};
        controlPoints.at(row + 4) = {r, 0, z, 1};
    }
    knotsU = {0, 1, 1, 2, 2, 3, 3, 4};
    knotsV = {0, 1, 2, 3};

    // Directions do not move.
    const TPoint4 b = divideByWeight(base);
    for (TPoint4& p : controlPoints)
        if (p.w == 1.0)
            p = {p.x + b.x, p.y + b.y, p.z + b.z, p.w};
}

void TNurbsPatch::resetNet() {
    controlPoints.resize(std::size_t(countU) * countV, TPoint4{0, 0, 0, 0});
    for (unsigned j = 0; j < countV; ++j)
        for (unsigned i = 0; i < countU; ++i)
            controlPoints.at(i + std::size_t(j) * countU) = {gridCoordinate(i, countU),
                                                             gridCoordinate(j, countV), 0, 1};
    evaluated = false;
}

void TNurbsPatch::normaliseKnots() {
    normaliseKnotVector(knotsU, degreeU, countU);
    normaliseKnotVector(knotsV, degreeV, countV);
}

void TNurbsPatch::normaliseKnotVector(std::vector<double>& knots, std::uint32_t degree,
                                      std::uint32_t count) {
    // "previous" starts one below the first knot, so that the first knot always stays;
    // the fillers lie below it and so become the whole numbers after the last knot kept.
    const double first = knots.empty() ? 0.0 : knots.front();
    double previous = first - 1;
    knots.resize(std::size_t(count) + degree + 1, first - 2);

    const std::uint64_t runLimit = std::uint64_t(degree) + 1;
    std::uint64_t run = 0;
    for (double& k : knots) {
        if (k == previous) {
            if (++run <= runLimit)
                continue;
        } else if (!(k < previous)) {
            // Greater, or not comparable with a NaN on either side: the knot stays.
            run = 1;
            previous = k;
            continue;
        }
        // Truncated in double precision: any whole number is representable there.
        k = std::trunc(previous + 1);
        previous = k;
        run = 1;
    }
}

bool TNurbsPatch::isEvaluated() const {
    return evaluated;
}

const std::vector<std::vector<TPoint4>>& TNurbsPatch::pointGrids() const {
    return points;
}

const std::vector<std::vector<TPoint4>>& TNurbsPatch::normalGrids() const {
    return normals;
}

TPoint4 TNurbsPatch::evaluate(double u, double v, const std::vector<TPoint4>& localNet,
                              const std::vector<double>& uWindow,
                              const std::vector<double>& vWindow, TPoint4& du, TPoint4& dv) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    TDeBoorNet net(localNet, p);

    // Alternate the steps in u and v until the last 2 × 2 level is left; each step works
    // only on the rows (or columns) that the remaining steps still read.
    unsigned i = p;
    unsigned j = q;
    while (i * j > 1) {
        if (i > 1) {
            net.stepU(u, uWindow, p, i, q - j, q);
            --i;
        }
        if (j > 1) {
            net.stepV(v, vWindow, q, j, p - i, p);
            --j;
        }
    }

    const TPoint4 p00 = net.at(p - 1, q - 1);
    const TPoint4 p10 = net.at(p, q - 1);
    const TPoint4 p01 = net.at(p - 1, q);
    const TPoint4 p11 = net.at(p, q);
    const double alpha = (u - uWindow.at(p)) / (uWindow.at(p + 1) - uWindow.at(p));
    const double beta = (v - vWindow.at(q)) / (vWindow.at(q + 1) - vWindow.at(q));
    const TPoint4 fa = lerp(p00, p10, alpha);
    const TPoint4 fb = lerp(p01, p11, alpha);
    const TPoint4 ea = lerp(p00, p01, beta);
    const TPoint4 eb = lerp(p10, p11, beta);
    const TPoint4 s = lerp(fa, fb, beta);
    du = rationalDerivative(ea, eb, p, s);
    dv = rationalDerivative(fa, fb, q, s);
    return s;
}

TPoint4 TNurbsPatch::blossom(const std::vector<double>& uArguments,
                             const std::vector<double>& vArguments,
                             const std::vector<TPoint4>& localNet,
                             const std::vector<double>& uWindow,
                             const std::vector<double>& vWindow) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    TDeBoorNet net(localNet, p);

    // The reduction of evaluate carried to a single point, with one argument per level.
    unsigned i = p;
    unsigned j = q;
    while (i + j > 0) {
        if (i > 0) {
            net.stepU(uArguments.at(p - i), uWindow, p, i, q - j, q);
            --i;
        }
        if (j > 0) {
            net.stepV(vArguments.at(q - j), vWindow, q, j, p - i, p);
            --j;
        }
    }
    return net.at(p, q);
}

void TNurbsPatch::evaluateAll() {
    const int n = samples();
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    if (n < 2 || p * q == 0)
        return;
    points.clear();
    normals.clear();
    for (unsigned s : nonEmptySpans(knotsU, p, countU))
        for (unsigned t : nonEmptySpans(knotsV, q, countV))
            sampleSpanPair(s, t, n);
    evaluated = true;
}

TNurbsPatch::TSpanPair TNurbsPatch::spanPair(unsigned s, unsigned t) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    TSpanPair pair{knotWindow(knotsU, s, p), knotWindow(knotsV, t, q), {}};
    for (unsigned b = 0; b <= q; ++b)
        for (unsigned a = 0; a <= p; ++a)
            pair.net.push_back(controlPoints.at((s - p + a) + std::size_t(t - q + b) * countU));
    return pair;
}

void TNurbsPatch::sampleSpanPair(unsigned s, unsigned t, int n) {
    const std::size_t size = std::size_t(n) * std::size_t(n);
    points.emplace_back(size, TPoint4{0, 0, 0, 0});
    normals.emplace_back(size, TPoint4{0, 0, 0, 0});
    std::vector<TPoint4>& pointGrid = points.back();
    std::vector<TPoint4>& normalGrid = normals.back();

    const TSpanPair pair = spanPair(s, t);
    TPoint4 du{0, 0, 0, 0};
    TPoint4 dv{0, 0, 0, 0};
    for (int m = 0; m < n; ++m)
        for (int l = 0; l < n; ++l) {
            const double u = sampleParameter(knotsU, s, l, n);
            const double v = sampleParameter(knotsV, t, m, n);
            const TPoint4 point = evaluate(u, v, pair.net, pair.uWindow, pair.vWindow, du, dv);
            const std::size_t k = std::size_t(l) + std::size_t(m) * std::size_t(n);
            pointGrid.at(k) = divideByWeight(point);
            normalGrid.at(k) = cross(du, dv);
        }
}

void TNurbsPatch::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    if (!evaluated)
        evaluateAll();
    beginDrawing();
    if (flags & DrawSurface)
        drawSurfaceGrids();
    if (flags & DrawMesh)
        drawMeshGrids();
    if (flags & DrawControlNet)
        drawControlNetGrid(controlPoints, int(controlPointCount(0)), int(controlPointCount(1)));
    if (flags & DrawControlPoints)
        drawControlPoints(controlPoints, selected);
    if (flags & (DrawHighlight | DrawIsolines))
        drawHighlightElements(highlight, flags);
}

void TNurbsPatch::drawSurfaceGrids() const {
    const int n = samples();
    if (n < 2)
        return;
    beginSurface();
    for (std::size_t g = 0; g < points.size(); ++g)
        gridTriangles(points[g], normals.at(g), n, isSmooth());
    endSurface();
}

void TNurbsPatch::drawMeshGrids() const {
    const int n = samples();
    if (n < 2)
        return;
    beginMesh();
    for (const std::vector<TPoint4>& grid : points)
        gridMeshLines(grid, n);
}

bool TNurbsPatch::findHighlightSpans(const TBarycentric& highlight, THighlightSpans& spans) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    // With no more control points than the degree the domain is one value at most, and
    // its knot windows and local net would reach past the knots and the net.
    if (controlPointCount(0) <= p || controlPointCount(1) <= q)
        return false;
    const double u = highlight.u();
    const double v = highlight.v();
    // Written so that a NaN on either side fails.
    if (!(domainStart(0) <= u && u <= domainEnd(0) && domainStart(1) <= v && v <= domainEnd(1)))
        return false;
    spans.u = backedOffAtEnd(u, domainEnd(0));
    spans.v = backedOffAtEnd(v, domainEnd(1));
    spans.sU = spanHolding(knotsU, p, countU, spans.u);
    spans.sV = spanHolding(knotsV, q, countV, spans.v);
    // A domain of a single value leaves the highlight in an empty span, which has no piece.
    return !isEmptySpan(knotsU, spans.sU) && !isEmptySpan(knotsV, spans.sV);
}

void TNurbsPatch::drawHighlightElements(const TBarycentric& highlight, int flags) const {
    THighlightSpans spans{};
    if (!findHighlightSpans(highlight, spans))
        return;
    const TSpanPair pair = spanPair(spans.sU, spans.sV);
    if (flags & DrawHighlight)
        drawHighlightPoint(spans, pair);
    if (flags & DrawIsolines)
        drawIsolines(spans, pair);
}

void TNurbsPatch::drawHighlightPoint(const THighlightSpans& spans, const TSpanPair& pair) const {
    TPoint4 du{0, 0, 0, 0};
    TPoint4 dv{0, 0, 0, 0};
    const TPoint4 point = evaluate(spans.u, spans.v, pair.net, pair.uWindow, pair.vWindow, du, dv);
    drawHighlightWithNormal(divideByWeight(point), du, dv);
}

void TNurbsPatch::drawIsolines(const THighlightSpans& spans, const TSpanPair& pair) const {
    setColour(colours::yellow);
    lineStrip(uCurvePolygon(spans, pair));
    setColour(colours::magenta);
    lineStrip(vCurvePolygon(spans, pair));

    // The curve samples are spread by k / (N − 1): below 2 samples there is no curve.
    if (samples() < 2)
        return;
    setColour(colours::yellow);
    for (unsigned s : nonEmptySpans(knotsU, unsigned(degree(0)), controlPointCount(0)))
        lineStrip(uCurveStrip(s, spans));
    setColour(colours::magenta);
    for (unsigned t : nonEmptySpans(knotsV, unsigned(degree(1)), controlPointCount(1)))
        lineStrip(vCurveStrip(t, spans));
}

std::vector<TPoint4> TNurbsPatch::uCurvePolygon(const THighlightSpans& spans,
                                                const TSpanPair& pair) const {
    const unsigned p = unsigned(degree(0));
    const std::vector<double> vArguments(unsigned(degree(1)), spans.v);
    std::vector<TPoint4> polygon;
    for (unsigned k = 0; k <= p; ++k)
        polygon.push_back(
            divideByWeight(blossom(spanEndArguments(knotsU, spans.sU, p, k), vArguments, pair.net,
                                   pair.uWindow, pair.vWindow)));
    return polygon;
}

std::vector<TPoint4> TNurbsPatch::vCurvePolygon(const THighlightSpans& spans,
                                                const TSpanPair& pair) const {
    const unsigned q = unsigned(degree(1));
    const std::vector<double> uArguments(unsigned(degree(0)), spans.u);
    std::vector<TPoint4> polygon;
    for (unsigned k = 0; k <= q; ++k)
        polygon.push_back(
            divideByWeight(blossom(uArguments, spanEndArguments(knotsV, spans.sV, q, k), pair.net,
                                   pair.uWindow, pair.vWindow)));
    return polygon;
}

std::vector<TPoint4> TNurbsPatch::uCurveStrip(unsigned s, const THighlightSpans& spans) const {
    const int n = samples();
    const TSpanPair pair = spanPair(s, spans.sV);
    TPoint4 du{0, 0, 0, 0};
    TPoint4 dv{0, 0, 0, 0};
    std::vector<TPoint4> strip;
    for (int k = 0; k < n; ++k)
        strip.push_back(divideByWeight(evaluate(isolineParameter(knotsU, s, k, n), spans.v,
                                                pair.net, pair.uWindow, pair.vWindow, du, dv)));
    return strip;
}

std::vector<TPoint4> TNurbsPatch::vCurveStrip(unsigned t, const THighlightSpans& spans) const {
    const int n = samples();
    const TSpanPair pair = spanPair(spans.sU, t);
    TPoint4 du{0, 0, 0, 0};
    TPoint4 dv{0, 0, 0, 0};
    std::vector<TPoint4> strip;
    for (int k = 0; k < n; ++k)
        strip.push_back(divideByWeight(evaluate(spans.u, isolineParameter(knotsV, t, k, n),
                                                pair.net, pair.uWindow, pair.vWindow, du, dv)));
    return strip;
}
