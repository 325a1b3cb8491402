#include "bezierPatch.h"

#include "bernstein.h"
#include "drawing.h"
#include "gridView.h"
#include "picking.h"
#include "rationalDerivative.h"

#include <cassert>
#include <string>

namespace {

// p = lerp(p, q, t), component by component and in place: the innermost step of evaluate,
// where a returned point would be a temporary.
void stepTowards(TPoint4& p, const TPoint4& q, double t) {
    const double s = 1 - t;
    p.x = s * p.x + t * q.x;
    p.y = s * p.y + t * q.y;
    p.z = s * p.z + t * q.z;
    p.w = s * p.w + t * q.w;
}

} // namespace

TBezierPatch::TBezierPatch()
    : TPatch(), degreeU(2), degreeV(2), evaluated(false), smooth(true), uStart(0), uEnd(1),
      vStart(0), vEnd(1) {
    resetNet();
    resizeGrids(samples());
}

void TBezierPatch::samplesChanged(int, int newCount) {
    resizeGrids(newCount);
    changed();
}

TBezierPatch::~TBezierPatch() = default;

TPoint4 TBezierPatch::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string(messages::ivalidIndex);
    return controlPoints.at(index.index());
}

void TBezierPatch::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string(messages::ivalidIndex);
    controlPoints.at(index.index()) = point;
    changed();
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
    changed();
}

void TBezierPatch::resetNet() {
    const int countU = degreeU + 1;
    controlPoints.resize(static_cast<std::size_t>(countU * (degreeV + 1)));
    const TGridView net(controlPoints, static_cast<std::size_t>(countU),
                        static_cast<std::size_t>(degreeV + 1));
    for (int j = 0; j <= degreeV; ++j)
        for (int i = 0; i <= degreeU; ++i)
            net.at(i, j) = {double(i) / degreeU, double(j) / degreeV, 0, 1};
    changed();
}

TPoint4 TBezierPatch::evaluate(double u, double v, TPoint4& du, TPoint4& dv) const {
    std::vector<TPoint4> p = controlPoints;
    const TGridView net(p, static_cast<std::size_t>(degreeU + 1),
                        static_cast<std::size_t>(degreeV + 1));

    // Alternate u- and v-levels until a 2 × 2 net is left; its corners give the point
    // and both derivatives. Each level runs along the rows as they are stored; ascending
    // indices read only points the level has not replaced yet.
    int m = degreeU;
    int n = degreeV;
    while (m * n > 1) {
        if (m > 1) {
            for (int j = 0; j <= n; ++j) {
                TPoint4* row = net.row(static_cast<std::size_t>(j));
                for (int i = 0; i < m; ++i)
                    stepTowards(row[i], row[i + 1], u);
            }
            --m;
        }
        if (n > 1) {
            for (int j = 0; j < n; ++j) {
                TPoint4* row = net.row(static_cast<std::size_t>(j));
                const TPoint4* next = net.row(static_cast<std::size_t>(j) + 1);
                for (int i = 0; i <= m; ++i)
                    stepTowards(row[i], next[i], v);
            }
            --n;
        }
    }

    const TPoint4 a = lerp(net.at(0, 0), net.at(1, 0), u);
    const TPoint4 b = lerp(net.at(0, 1), net.at(1, 1), u);
    const TPoint4 s = lerp(a, b, v);
    const TPoint4 e = lerp(net.at(0, 0), net.at(0, 1), v);
    const TPoint4 f = lerp(net.at(1, 0), net.at(1, 1), v);
    du = rationalDerivative(e, f, degreeU, s);
    dv = rationalDerivative(a, b, degreeV, s);
    return s;
}

void TBezierPatch::evaluateAll() {
    const int n = samples();
    if (n < 2 || degreeU * degreeV == 0)
        return;
    const std::size_t count = static_cast<std::size_t>(n);
    uTable.compute(degreeU, sampleParameters(uStart, uEnd, count));
    vTable.compute(degreeV, sampleParameters(vStart, vEnd, count));
    differenceNets();
    for (std::size_t l = 0; l < count; ++l)
        sampleRow(l, count);
    evaluated = true;
}

// The nets of the two partial derivatives, up to their degree factors: the derivative of a
// Bézier patch is the patch of one degree less over the differences of neighbouring points.
void TBezierPatch::differenceNets() {
    const std::size_t m = static_cast<std::size_t>(degreeU);
    const std::size_t n = static_cast<std::size_t>(degreeV);
    const TGridView net(controlPoints, m + 1, n + 1);
    uDifferences.resize(m * (n + 1));
    vDifferences.resize((m + 1) * n);
    const TGridView alongU(uDifferences, m, n + 1), alongV(vDifferences, m + 1, n);
    for (std::size_t j = 0; j <= n; ++j)
        for (std::size_t i = 0; i <= m; ++i) {
            if (i < m)
                alongU.at(i, j) = net.at(i + 1, j) - net.at(i, j);
            if (j < n)
                alongV.at(i, j) = net.at(i, j + 1) - net.at(i, j);
        }
}

// The samples of v-index l. Per column the sums in v of the net and of both difference
// nets, then per sample their sums in u: the homogeneous point and its two partial
// derivatives, each from sums of positive terms over differences rounded once, so that
// the derivatives keep the accuracy of the data. The quotient rule then gives the
// derivatives of the divided surface, the values evaluate's last level gives. A sample at
// infinity takes evaluate itself, whose derivatives there follow its own convention.
void TBezierPatch::sampleRow(std::size_t l, std::size_t count) {
    const std::size_t m = static_cast<std::size_t>(degreeU);
    const std::size_t n = static_cast<std::size_t>(degreeV);
    const TGridView net(controlPoints, m + 1, n + 1);
    const TGridView alongU(uDifferences, m, n + 1), alongV(vDifferences, m + 1, n);
    columns.resize(m + 1);
    uSlopes.resize(m);
    vSlopes.resize(m + 1);
    for (std::size_t i = 0; i <= m; ++i) {
        TPoint4 column{0, 0, 0, 0}, uSlope{0, 0, 0, 0}, vSlope{0, 0, 0, 0};
        for (std::size_t j = 0; j <= n; ++j) {
            const double b = vTable.value(l, j);
            column = column + b * net.at(i, j);
            if (i < m)
                uSlope = uSlope + b * alongU.at(i, j);
        }
        for (std::size_t j = 0; j < n; ++j)
            vSlope = vSlope + vTable.lowerValue(l, j) * alongV.at(i, j);
        columns.at(i) = column;
        if (i < m)
            uSlopes.at(i) = uSlope;
        vSlopes.at(i) = vSlope;
    }

    const TGridView pointGrid(points, count, count), normalGrid(normals, count, count);
    for (std::size_t k = 0; k < count; ++k) {
        TPoint4 s{0, 0, 0, 0}, su{0, 0, 0, 0}, sv{0, 0, 0, 0};
        for (std::size_t i = 0; i <= m; ++i) {
            const double b = uTable.value(k, i);
            s = s + b * columns.at(i);
            sv = sv + b * vSlopes.at(i);
        }
        for (std::size_t i = 0; i < m; ++i)
            su = su + uTable.lowerValue(k, i) * uSlopes.at(i);
        const double weight = s.w;
        if (weight == 0.0) {
            TPoint4 du{}, dv{};
            pointGrid.at(k, l) =
                divideByWeight(evaluate(uTable.parameter(k), vTable.parameter(l), du, dv));
            normalGrid.at(k, l) = cross(du, dv);
            continue;
        }
        const TPoint4 point = divideByWeight(s);
        const TPoint4 du = quotientRuleDerivative(point, weight, double(m) * su);
        const TPoint4 dv = quotientRuleDerivative(point, weight, double(n) * sv);
        pointGrid.at(k, l) = point;
        // Not normalised: the drawing leaves that to GL_NORMALIZE.
        normalGrid.at(k, l) = cross(du, dv);
    }
}

void TBezierPatch::resizeGrids(int n) {
    // A negative count samples nothing, like a count of 0 or 1.
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) * static_cast<std::size_t>(n) : 0;
    points.resize(size);
    normals.resize(size);
}

void TBezierPatch::changed() {
    evaluated = false;
    highlightCache.invalidate();
    isoCurveCache.invalidate();
}

// The patch's own parameters, not mapped through the sampling domain.
void TBezierPatch::computeHighlight(double u, double v, THighlight& highlight) const {
    highlight.du = {0, 0, 0, 0};
    highlight.dv = {0, 0, 0, 0};
    highlight.point = divideByWeight(evaluate(u, v, highlight.du, highlight.dv));
}

void TBezierPatch::computeIsoCurves(double u, double v, TIsoCurves& curves) const {
    const std::size_t countU = static_cast<std::size_t>(degreeU) + 1;
    const std::size_t countV = static_cast<std::size_t>(degreeV) + 1;
    // Every row of the net collapses to its point at u, every column to its point at v;
    // all rows share the Bernstein values at u, all columns those at v.
    TBernsteinTable atU, atV;
    atU.compute(degreeU, {u});
    atV.compute(degreeV, {v});
    curves.uConstPolygon.resize(countV);
    for (std::size_t j = 0; j < countV; ++j)
        curves.uConstPolygon.at(j) = atU.point(0, controlPoints, j * countU, 1);
    curves.vConstPolygon.resize(countU);
    for (std::size_t i = 0; i < countU; ++i)
        curves.vConstPolygon.at(i) = atV.point(0, controlPoints, i, countU);
    // Both curves span the whole patch, whatever the sampling domain.
    curves.uConstCurve = sampleBezierCurve(curves.uConstPolygon, samples());
    curves.vConstCurve = sampleBezierCurve(curves.vConstPolygon, samples());
}

void TBezierPatch::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    if (!evaluated)
        evaluateAll();
    drawing::beginDrawing();
    const int n = samples();
    if (flags & DrawSurface)
        drawing::drawGridSurface(points, normals, n, smooth);
    if (flags & DrawMesh)
        drawing::drawGridMesh(points, n);
    if (flags & DrawControlNet)
        drawing::drawControlNetGrid(controlPoints, degreeU + 1, degreeV + 1);
    if (flags & DrawControlPoints)
        drawing::drawControlPoints(controlPoints, selected);
    const double u = highlight.u(), v = highlight.v();
    if (flags & DrawHighlight) {
        const THighlight& shown =
            highlightCache.get({u, v}, [&](THighlight& value) { computeHighlight(u, v, value); });
        drawing::drawHighlightWithNormal(shown.point, shown.du, shown.dv);
    }
    if (flags & DrawIsolines) {
        const TIsoCurves& shown =
            isoCurveCache.get({u, v}, [&](TIsoCurves& value) { computeIsoCurves(u, v, value); });
        drawing::drawIsoCurve(drawing::colours::yellow, shown.uConstPolygon, shown.uConstCurve);
        drawing::drawIsoCurve(drawing::colours::magenta, shown.vConstPolygon, shown.vConstCurve);
    }
}
