#include "bezierPatch.h"

#include <GL/gl.h>

#include <cassert>
#include <string>

TBezierPatch::TBezierPatch()
    : TPatch(), degreeU(2), degreeV(2), evaluated(false), smooth(true), uStart(0), uEnd(1),
      vStart(0), vEnd(1) {
    resetNet();
    resizeGrids(samples());
}

void TBezierPatch::samplesChanged(int, int newCount) {
    resizeGrids(newCount);
    evaluated = false;
}

TBezierPatch::~TBezierPatch() = default;

TPoint4 TBezierPatch::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string("Ivalid index");
    return controlPoints.at(index.index());
}

void TBezierPatch::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string("Ivalid index");
    controlPoints.at(index.index()) = point;
    evaluated = false;
}

int TBezierPatch::degree(int dir) const {
    switch (dir) {
    case 0:
        return degreeU;
    case 1:
        return degreeV;
    default:
        assert(0);
        return 0;
    }
}

void TBezierPatch::setDegree(int dir, int degree) {
    // Degrees below 1 would leave no net to divide by (and 0 means "no change" to callers);
    // they are refused before the direction is looked at.
    if (degree < 1)
        return;
    switch (dir) {
    case 0:
        degreeU = degree;
        break;
    case 1:
        degreeV = degree;
        break;
    default:
        assert(0);
        return;
    }
    resetNet();
}

double TBezierPatch::knot(int, int) const {
    return 0.0;
}

void TBezierPatch::setKnot(int, int, double) {}

int TBezierPatch::knotCount(int) const {
    return 0;
}

TIndex TBezierPatch::findControlPoint(const TPoint4& origin, const TPoint4& direction,
                                      double tolerance) const {
    return findNearestControlPoint(controlPoints, origin, direction, tolerance);
}

void TBezierPatch::clear() {
    resetNet();
    evaluated = false;
}

bool TBezierPatch::isSmooth() const {
    return smooth;
}

// Shading is a drawing choice: the grids stay valid.
void TBezierPatch::setSmooth(bool value) {
    smooth = value;
}

void TBezierPatch::setDomain(double uFrom, double uTo, double vFrom, double vTo) {
    uStart = uFrom;
    uEnd = uTo;
    vStart = vFrom;
    vEnd = vTo;
    evaluated = false;
}

void TBezierPatch::resetNet() {
    const int countU = degreeU + 1;
    controlPoints.resize(static_cast<std::size_t>(countU * (degreeV + 1)));
    for (int j = 0; j <= degreeV; ++j)
        for (int i = 0; i <= degreeU; ++i)
            controlPoints.at(static_cast<std::size_t>(i + j * countU)) = {
                double(i) / degreeU, double(j) / degreeV, 0, 1};
    evaluated = false;
}

namespace {

// The weight of a point as it enters the derivative; a point at infinity counts as 1.
double factor(const TPoint4& p) {
    return p.w != 0.0 ? p.w : 1.0;
}

// The derivative of the rational blend of the two last de Casteljau points a and b:
// degree · w(a) · w(b) / w(s)² · (b̂ − â).
TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, int degree, const TPoint4& s) {
    const TPoint4 difference = divideByWeight(b) - divideByWeight(a);
    const double denominator = sqr(factor(s));
    auto scaled = [&](double c) { return c * degree * factor(b) * factor(a) / denominator; };
    return {scaled(difference.x), scaled(difference.y), scaled(difference.z), scaled(difference.w)};
}

} // namespace

TPoint4 TBezierPatch::evaluate(double u, double v, TPoint4& du, TPoint4& dv) const {
    std::vector<TPoint4> p = controlPoints;
    const int stride = degreeU + 1;
    auto at = [&](int i, int j) -> TPoint4& {
        return p.at(static_cast<std::size_t>(i + j * stride));
    };

    // Alternate u- and v-levels until a 2 × 2 net is left; its corners give the point
    // and both derivatives.
    int m = degreeU;
    int n = degreeV;
    while (m * n > 1) {
        if (m > 1) {
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i < m; ++i)
                    at(i, j) = lerp(at(i, j), at(i + 1, j), u);
            --m;
        }
        if (n > 1) {
            for (int i = 0; i <= m; ++i)
                for (int j = 0; j < n; ++j)
                    at(i, j) = lerp(at(i, j), at(i, j + 1), v);
            --n;
        }
    }

    const TPoint4 a = lerp(at(0, 0), at(1, 0), u);
    const TPoint4 b = lerp(at(0, 1), at(1, 1), u);
    const TPoint4 s = lerp(a, b, v);
    const TPoint4 e = lerp(at(0, 0), at(0, 1), v);
    const TPoint4 f = lerp(at(1, 0), at(1, 1), v);
    du = rationalDerivative(e, f, degreeU, s);
    dv = rationalDerivative(a, b, degreeV, s);
    return s;
}

void TBezierPatch::evaluateAll() {
    const int n = samples();
    if (n < 2 || degreeU * degreeV == 0)
        return;
    for (int l = 0; l < n; ++l)
        for (int k = 0; k < n; ++k) {
            const double u = uStart + (double(k) / (n - 1)) * (uEnd - uStart);
            const double v = vStart + (double(l) / (n - 1)) * (vEnd - vStart);
            TPoint4 du{}, dv{};
            const TPoint4 s = evaluate(u, v, du, dv);
            const std::size_t idx = static_cast<std::size_t>(k + l * n);
            points.at(idx) = divideByWeight(s);
            // Not normalised: the drawing leaves that to GL_NORMALIZE.
            normals.at(idx) = cross(du, dv);
        }
    evaluated = true;
}

void TBezierPatch::resizeGrids(int n) {
    // A negative count samples nothing, like a count of 0 or 1.
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0;
    points.resize(size);
    normals.resize(size);
}

namespace {

std::vector<TPoint4> netRow(const std::vector<TPoint4>& net, int countU, int j) {
    std::vector<TPoint4> row;
    for (int i = 0; i < countU; ++i)
        row.push_back(net.at(static_cast<std::size_t>(i + j * countU)));
    return row;
}

std::vector<TPoint4> netColumn(const std::vector<TPoint4>& net, int countU, int countV, int i) {
    std::vector<TPoint4> column;
    for (int j = 0; j < countV; ++j)
        column.push_back(net.at(static_cast<std::size_t>(i + j * countU)));
    return column;
}

// One iso-curve: its homogeneous control polygon, then the curve itself. A single sample
// has no parameter step, so below two samples only the polygon is drawn.
void drawIsoCurve(const TColour& colour, const std::vector<TPoint4>& polygon, int sampleCount) {
    setColour(colour);
    controlPolyline(polygon);
    if (sampleCount > 1)
        lineStrip(sampleBezierCurve(polygon, sampleCount));
}

} // namespace

void TBezierPatch::drawIsoCurves(const TBarycentric& highlight) const {
    const int countU = degreeU + 1, countV = degreeV + 1;

    // u = const: every row collapses to its point at uh; those points control v ↦ S(uh, v).
    std::vector<TPoint4> vPolygon;
    for (int j = 0; j < countV; ++j)
        vPolygon.push_back(bezierCurvePoint(highlight.u(), netRow(controlPoints, countU, j)));
    drawIsoCurve(colours::yellow, vPolygon, samples());

    // v = const: every column collapses to its point at vh.
    std::vector<TPoint4> uPolygon;
    for (int i = 0; i < countU; ++i)
        uPolygon.push_back(
            bezierCurvePoint(highlight.v(), netColumn(controlPoints, countU, countV, i)));
    drawIsoCurve(colours::magenta, uPolygon, samples());
}

void TBezierPatch::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    if (!evaluated)
        evaluateAll();
    beginDrawing();
    const int n = samples();
    if (flags & DrawSurface)
        drawGridSurface(points, normals, n, smooth);
    if (flags & DrawMesh)
        drawGridMesh(points, n);
    if (flags & DrawControlNet)
        drawControlNetGrid(controlPoints, degreeU + 1, degreeV + 1);
    if (flags & DrawControlPoints)
        drawControlPoints(controlPoints, selected);
    if (flags & DrawHighlight) {
        // The patch's own parameters, not mapped through the sampling domain.
        TPoint4 du{}, dv{};
        const TPoint4 s = evaluate(highlight.u(), highlight.v(), du, dv);
        drawHighlightWithNormal(divideByWeight(s), du, dv);
    }
    if (flags & DrawIsolines)
        drawIsoCurves(highlight);
}
