#include "bezierPatch.h"

#include "bernstein.h"
#include "drawing.h"
#include "gridView.h"
#include "picking.h"
#include "rationalDerivative.h"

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
    // and both derivatives.
    int m = degreeU;
    int n = degreeV;
    while (m * n > 1) {
        if (m > 1) {
            for (int j = 0; j <= n; ++j)
                for (int i = 0; i < m; ++i)
                    net.at(i, j) = lerp(net.at(i, j), net.at(i + 1, j), u);
            --m;
        }
        if (n > 1) {
            for (int i = 0; i <= m; ++i)
                for (int j = 0; j < n; ++j)
                    net.at(i, j) = lerp(net.at(i, j), net.at(i, j + 1), v);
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
    for (std::size_t l = 0; l < count; ++l)
        sampleRow(l, count);
    evaluated = true;
}

// The samples of v-index l. The sums are those of de Casteljau's last level: per column
// the full reduction in v and the two reductions of one degree less, then per sample the
// two u-level points e, f from the full columns and the two v-level points a, b from the
// others. The derivatives come from those four points exactly as in evaluate, which keeps
// its special case next to a point at infinity.
void TBezierPatch::sampleRow(std::size_t l, std::size_t count) {
    const std::size_t m = static_cast<std::size_t>(degreeU);
    const std::size_t n = static_cast<std::size_t>(degreeV);
    const std::size_t stride = m + 1;
    const TGridView net(controlPoints, stride, n + 1);
    columns.resize(stride);
    lowerColumns.resize(stride);
    upperColumns.resize(stride);
    for (std::size_t i = 0; i < stride; ++i) {
        TPoint4 full{0, 0, 0, 0}, lower{0, 0, 0, 0}, upper{0, 0, 0, 0};
        for (std::size_t j = 0; j <= n; ++j)
            full = full + vTable.value(l, j) * net.at(i, j);
        for (std::size_t j = 0; j < n; ++j) {
            const double b = vTable.lowerValue(l, j);
            lower = lower + b * net.at(i, j);
            upper = upper + b * net.at(i, j + 1);
        }
        columns.at(i) = full;
        lowerColumns.at(i) = lower;
        upperColumns.at(i) = upper;
    }

    const double v = vTable.parameter(l);
    const TGridView pointGrid(points, count, count), normalGrid(normals, count, count);
    for (std::size_t k = 0; k < count; ++k) {
        TPoint4 e{0, 0, 0, 0}, f{0, 0, 0, 0}, a{0, 0, 0, 0}, b{0, 0, 0, 0};
        for (std::size_t i = 0; i < m; ++i) {
            const double c = uTable.lowerValue(k, i);
            e = e + c * columns.at(i);
            f = f + c * columns.at(i + 1);
        }
        for (std::size_t i = 0; i <= m; ++i) {
            const double c = uTable.value(k, i);
            a = a + c * lowerColumns.at(i);
            b = b + c * upperColumns.at(i);
        }
        const TPoint4 s = lerp(a, b, v);
        pointGrid.at(k, l) = divideByWeight(s);
        // Not normalised: the drawing leaves that to GL_NORMALIZE.
        normalGrid.at(k, l) = rationalNormal(e, f, degreeU, a, b, degreeV, s);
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
    highlightCache.valid = false;
    isoCurveCache.valid = false;
}

void TBezierPatch::updateHighlight(const TBarycentric& highlight) {
    THighlightCache& cache = highlightCache;
    if (cache.valid && cache.u == highlight.u() && cache.v == highlight.v())
        return;
    cache.u = highlight.u();
    cache.v = highlight.v();
    // The patch's own parameters, not mapped through the sampling domain.
    cache.du = {0, 0, 0, 0};
    cache.dv = {0, 0, 0, 0};
    cache.point = divideByWeight(evaluate(cache.u, cache.v, cache.du, cache.dv));
    cache.valid = true;
}

void TBezierPatch::updateIsoCurves(const TBarycentric& highlight) {
    TIsoCurveCache& cache = isoCurveCache;
    if (cache.valid && cache.u == highlight.u() && cache.v == highlight.v())
        return;
    cache.u = highlight.u();
    cache.v = highlight.v();
    const std::size_t countU = static_cast<std::size_t>(degreeU) + 1;
    const std::size_t countV = static_cast<std::size_t>(degreeV) + 1;
    // Every row of the net collapses to its point at uh, every column to its point at vh;
    // all rows share the Bernstein values at uh, all columns those at vh.
    TBernsteinTable atU, atV;
    atU.compute(degreeU, {cache.u});
    atV.compute(degreeV, {cache.v});
    cache.uConstPolygon.resize(countV);
    for (std::size_t j = 0; j < countV; ++j)
        cache.uConstPolygon.at(j) = atU.point(0, controlPoints, j * countU, 1);
    cache.vConstPolygon.resize(countU);
    for (std::size_t i = 0; i < countU; ++i)
        cache.vConstPolygon.at(i) = atV.point(0, controlPoints, i, countU);
    // Both curves span the whole patch, whatever the sampling domain.
    cache.uConstCurve = sampleBezierCurve(cache.uConstPolygon, samples());
    cache.vConstCurve = sampleBezierCurve(cache.vConstPolygon, samples());
    cache.valid = true;
}

void TBezierPatch::drawIsoCurves(const TBarycentric& highlight) {
    updateIsoCurves(highlight);
    const TIsoCurveCache& cache = isoCurveCache;
    drawing::drawIsoCurve(drawing::colours::yellow, cache.uConstPolygon, cache.uConstCurve);
    drawing::drawIsoCurve(drawing::colours::magenta, cache.vConstPolygon, cache.vConstCurve);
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
    if (flags & DrawHighlight) {
        updateHighlight(highlight);
        drawing::drawHighlightWithNormal(highlightCache.point, highlightCache.du,
                                         highlightCache.dv);
    }
    if (flags & DrawIsolines)
        drawIsoCurves(highlight);
}
