#include "coonsPatch.h"

#include "drawing.h"
#include "gridView.h"
#include "picking.h"

#include <cassert>
#include <cstddef>
#include <optional>
#include <string>

namespace {

const TPoint4 zero{0, 0, 0, 0};

// Where a control point lives: the curve in the two lowest bits of its index, the position
// in the rest.
struct TCurvePosition {
    unsigned curve;
    std::size_t position;
};

TCurvePosition curvePosition(const TIndex& index) {
    return {index.index() % 4, index.index() >> 2};
}

unsigned indexOf(unsigned curve, std::size_t position) {
    return static_cast<unsigned>(4 * position + curve);
}

// Every corner is held by two curves; this is the other copy of a corner, or nothing for a
// position inside its curve. n is the degree of curves 0 and 2, m that of curves 1 and 3.
std::optional<TCurvePosition> cornerPartner(const TCurvePosition& p, int n, int m) {
    const std::size_t last = static_cast<std::size_t>(p.curve % 2 == 0 ? n : m);
    const bool first = p.position == 0;
    if (!first && p.position != last)
        return std::nullopt;
    const std::size_t lastU = static_cast<std::size_t>(n), lastV = static_cast<std::size_t>(m);
    switch (p.curve) {
    case 0:
        return first ? TCurvePosition{1, 0} : TCurvePosition{3, 0};
    case 1:
        return first ? TCurvePosition{0, 0} : TCurvePosition{2, 0};
    case 2:
        return first ? TCurvePosition{1, lastV} : TCurvePosition{3, lastV};
    default:
        return first ? TCurvePosition{0, lastU} : TCurvePosition{2, lastU};
    }
}

// The end derivative of a Bézier curve of the given degree: degree·(Q[b] − Q[a]).
TPoint4 endTangent(const std::vector<TPoint4>& curve, int degree, std::size_t a, std::size_t b) {
    return double(degree) * (curve.at(b) - curve.at(a));
}

// The normal of the drawn surface at a sample s (already divided by w) of the homogeneous
// blend with derivatives du, dv. The derivative of the divided surface is
// (du − du.w·s) / w, and the positive factor 1 / w² drops out of the cross product. With
// weight 1 everywhere du.w and dv.w vanish and this is du × dv; without the correction a
// weighted boundary point tilts, or turns over, the normals of a surface that lies away
// from the origin.
TPoint4 sampleNormal(const TPoint4& s, const TPoint4& du, const TPoint4& dv) {
    if (s.w == 0.0)
        return cross(du, dv);
    return cross(du - du.w * s, dv - dv.w * s);
}

} // namespace

TCoonsPatch::TCoonsPatch()
    : degreeU(3), degreeV(3), evaluated(false), smooth(true), tangentV00(zero), tangentV10(zero),
      tangentV01(zero), tangentV11(zero), tangentU00(zero), tangentU01(zero), tangentU10(zero),
      tangentU11(zero) {
    resetNet();
    points.resize(gridSize(samples()), zero);
    normals.resize(gridSize(samples()), zero);
}

TCoonsPatch::~TCoonsPatch() = default;

void TCoonsPatch::samplesChanged(int, int newCount) {
    points.resize(gridSize(newCount), zero);
    normals.resize(gridSize(newCount), zero);
    changed();
}

std::size_t TCoonsPatch::gridSize(int n) {
    if (n < 1)
        return 0;
    const std::size_t side = static_cast<std::size_t>(n);
    return side * side;
}

TPoint4 TCoonsPatch::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string(messages::invalidIndex);
    const TCurvePosition p = curvePosition(index);
    return curves[p.curve].at(p.position);
}

void TCoonsPatch::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string(messages::ivalidIndex);
    const TCurvePosition p = curvePosition(index);
    curves[p.curve].at(p.position) = point;
    // Both copies of a corner must stay equal, or the surface leaves its boundary there.
    if (const auto partner = cornerPartner(p, degree(0), degree(1)))
        curves[partner->curve].at(partner->position) = point;
    changed();
}

int TCoonsPatch::degree(int dir) const {
    if (dir == 0)
        return degreeU;
    if (dir == 1)
        return degreeV;
    assert(0);
    return 0;
}

void TCoonsPatch::setDegree(int dir, int degree) {
    // The net needs at least two points per curve: a degree below 1 is ignored like 0.
    if (degree < 1)
        return;
    if (dir == 0)
        degreeU = degree;
    else if (dir == 1)
        degreeV = degree;
    else
        assert(0);
    resetNet();
}

double TCoonsPatch::knot(int, int) const {
    return 0.0;
}

void TCoonsPatch::setKnot(int, int, double) {}

int TCoonsPatch::knotCount(int) const {
    return 0;
}

TIndex TCoonsPatch::findControlPoint(const TPoint4& origin, const TPoint4& direction,
                                     double tolerance) const {
    if (curves[0].empty() || curves[1].empty())
        return TIndex(false, 0);
    // Curve by curve: a corner is met first through its lower-numbered curve, and that
    // copy wins the tie.
    TNearestPointSearch search(origin, direction);
    for (unsigned k = 0; k < 4; ++k)
        for (std::size_t i = 0; i < curves[k].size(); ++i)
            search.consider(indexOf(k, i), curves[k][i]);
    return search.result(tolerance);
}

void TCoonsPatch::draw(const TIndex& selected, const TBarycentric&, int flags) {
    if (!evaluated)
        evaluateAll();
    drawing::beginDrawing();
    const int n = samples();
    // The samples (k, l) of the grid are element k + l·n, as the shared grid drawing expects.
    if (flags & DrawSurface)
        drawing::drawGridSurface(points, normals, n, smooth);
    if (flags & DrawMesh)
        drawing::drawGridMesh(points, n);
    if (flags & DrawControlNet) {
        drawing::beginControlNet();
        for (const std::vector<TPoint4>& curve : curves)
            drawing::controlPolyline(curve);
    }
    if (flags & DrawControlPoints) {
        // Each corner is drawn once per curve that holds it, coloured by that copy's index.
        drawing::beginControlPoints();
        for (unsigned k = 0; k < 4; ++k)
            for (std::size_t i = 0; i < curves[k].size(); ++i)
                drawing::controlPointVertex(curves[k][i], selected.isValid() &&
                                                              selected.index() == indexOf(k, i));
        drawing::endControlPoints();
    }
}

void TCoonsPatch::clear() {
    resetNet();
}

bool TCoonsPatch::isSmooth() const {
    return smooth;
}

void TCoonsPatch::setSmooth(bool smooth) {
    this->smooth = smooth;
}

void TCoonsPatch::resetNet() {
    const std::size_t pointsU = static_cast<std::size_t>(degreeU + 1);
    const std::size_t pointsV = static_cast<std::size_t>(degreeV + 1);
    curves[0].resize(pointsU, zero);
    curves[1].resize(pointsV, zero);
    curves[2].resize(pointsU, zero);
    curves[3].resize(pointsV, zero);
    // The four edges of the unit square in z = 0, evenly spaced points of weight 1.
    for (std::size_t i = 0; i < pointsU; ++i) {
        const double u = double(i) / double(degreeU);
        curves[0].at(i) = {u, 0, 0, 1};
        curves[2].at(i) = {u, 1, 0, 1};
    }
    for (std::size_t j = 0; j < pointsV; ++j) {
        const double v = double(j) / double(degreeV);
        curves[1].at(j) = {0, v, 0, 1};
        curves[3].at(j) = {1, v, 0, 1};
    }
    changed();
}

// The sample grids no longer match the curves. The corner tangents stay: the next sampling
// computes them before anything reads them.
void TCoonsPatch::changed() {
    evaluated = false;
}

TPoint4 TCoonsPatch::hermite(const TPoint4& p0, const TPoint4& t0, const TPoint4& t1,
                             const TPoint4& p1, double t) {
    const double t2 = t * t, t3 = t2 * t;
    return (((2 * t3 - 3 * t2 + 1) * p0 + (t3 - 2 * t2 + t) * t0) + (t3 - t2) * t1) +
           (3 * t2 - 2 * t3) * p1;
}

TPoint4 TCoonsPatch::hermiteDerivative(const TPoint4& p0, const TPoint4& t0, const TPoint4& t1,
                                       const TPoint4& p1, double t) {
    const double t2 = t * t;
    return (((6 * t2 - 6 * t) * p0 + (3 * t2 - 4 * t + 1) * t0) + (3 * t2 - 2 * t) * t1) +
           (6 * t - 6 * t2) * p1;
}

// The boundary at u and at v, then the blend; the sampling runs the same three steps with
// the first two kept per parameter.
TPoint4 TCoonsPatch::evaluate(double u, double v, TPoint4& du, TPoint4& dv) const {
    return blend(alongU(u), alongV(v), du, dv);
}

// What the blend takes from the boundary at u: curves 0 and 2 with their derivatives and
// the cross-boundary tangents, blended between the corners (the twists are zero).
TCoonsPatch::TAlongU TCoonsPatch::alongU(double u) const {
    TAlongU a;
    a.u = u;
    a.c0 = bezierCurvePoint(u, curves[0], a.c0d);
    a.c2 = bezierCurvePoint(u, curves[2], a.c2d);
    a.tv0 = hermite(tangentV00, zero, zero, tangentV10, u);
    a.tv1 = hermite(tangentV01, zero, zero, tangentV11, u);
    a.tv0d = hermiteDerivative(tangentV00, zero, zero, tangentV10, u);
    a.tv1d = hermiteDerivative(tangentV01, zero, zero, tangentV11, u);
    return a;
}

// The same at v, with the Hermite curves between the corners of the left and of the right
// edge.
TCoonsPatch::TAlongV TCoonsPatch::alongV(double v) const {
    TAlongV b;
    b.v = v;
    b.c1 = bezierCurvePoint(v, curves[1], b.c1d);
    b.c3 = bezierCurvePoint(v, curves[3], b.c3d);
    b.tu0 = hermite(tangentU00, zero, zero, tangentU01, v);
    b.tu1 = hermite(tangentU10, zero, zero, tangentU11, v);
    b.tu0d = hermiteDerivative(tangentU00, zero, zero, tangentU01, v);
    b.tu1d = hermiteDerivative(tangentU10, zero, zero, tangentU11, v);
    const std::size_t n = static_cast<std::size_t>(degreeU);
    const TPoint4& p00 = curves[0].at(0);
    const TPoint4& p10 = curves[0].at(n);
    const TPoint4& p01 = curves[2].at(0);
    const TPoint4& p11 = curves[2].at(n);
    b.left = hermite(p00, tangentV00, tangentV01, p01, v);
    b.right = hermite(p10, tangentV10, tangentV11, p11, v);
    b.leftd = hermiteDerivative(p00, tangentV00, tangentV01, p01, v);
    b.rightd = hermiteDerivative(p10, tangentV10, tangentV11, p11, v);
    return b;
}

// The blend at (a.u, b.v): both ruled blends contain the corner blend once, so it is taken
// away once; du and dv are its partial derivatives, term by term. Inline, as the sampling
// calls it once per sample.
inline TPoint4 TCoonsPatch::blend(const TAlongU& a, const TAlongV& b, TPoint4& du, TPoint4& dv) {
    const double u = a.u, v = b.v;
    const TPoint4 s1 = hermite(a.c0, a.tv0, a.tv1, a.c2, v);
    const TPoint4 s2 = hermite(b.c1, b.tu0, b.tu1, b.c3, u);
    const TPoint4 s12 = hermite(b.left, b.tu0, b.tu1, b.right, u);
    du = (hermite(a.c0d, a.tv0d, a.tv1d, a.c2d, v) +
          hermiteDerivative(b.c1, b.tu0, b.tu1, b.c3, u)) -
         hermiteDerivative(b.left, b.tu0, b.tu1, b.right, u);
    dv = (hermiteDerivative(a.c0, a.tv0, a.tv1, a.c2, v) +
          hermite(b.c1d, b.tu0d, b.tu1d, b.c3d, u)) -
         hermite(b.leftd, b.tu0d, b.tu1d, b.rightd, u);
    return (s1 + s2) - s12;
}

void TCoonsPatch::evaluateAll() {
    const int count = samples();
    if (count <= 1)
        return;
    const int n = degree(0), m = degree(1);
    if (n * m == 0)
        return;

    tangentV00 = endTangent(curves[1], m, 0, 1);
    tangentV10 = endTangent(curves[3], m, 0, 1);
    tangentV01 = endTangent(curves[1], m, m - 1, m);
    tangentV11 = endTangent(curves[3], m, m - 1, m);
    tangentU00 = endTangent(curves[0], n, 0, 1);
    tangentU01 = endTangent(curves[2], n, 0, 1);
    tangentU10 = endTangent(curves[0], n, n - 1, n);
    tangentU11 = endTangent(curves[2], n, n - 1, n);

    // Each boundary curve once per parameter, not once per sample.
    const std::size_t N = static_cast<std::size_t>(count);
    uSamples.resize(N);
    vSamples.resize(N);
    for (std::size_t k = 0; k < N; ++k) {
        const double t = double(k) / double(N - 1);
        uSamples.at(k) = alongU(t);
        vSamples.at(k) = alongV(t);
    }
    const TGridView pointGrid(points, N, N), normalGrid(normals, N, N);
    for (std::size_t i = 0; i < N; ++i)
        for (std::size_t j = 0; j < N; ++j) {
            TPoint4 du, dv;
            const TPoint4 s = blend(uSamples.at(j), vSamples.at(i), du, dv);
            // Stored divided, so that a weighted boundary point is drawn where its control
            // point is.
            const TPoint4 sample = divideByWeight(s);
            pointGrid.at(j, i) = sample;
            normalGrid.at(j, i) = sampleNormal(sample, du, dv);
        }
    evaluated = true;
}

bool TCoonsPatch::hasControlPoint(const TIndex& index) const {
    if (!index.isValid())
        return false;
    const TCurvePosition p = curvePosition(index);
    return p.position < curves[p.curve].size();
}
