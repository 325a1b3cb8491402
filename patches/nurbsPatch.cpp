#include "nurbsPatch.h"

#include "drawing.h"
#include "gridView.h"
#include "knotSpans.h"
#include "nurbsCurves.h"
#include "nurbsSampling.h"
#include "picking.h"
#include "rationalDerivative.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <string>
#include <utility>

namespace {

// The corner weight of the circle arcs, one unit in the last place below the double
// nearest to √2/2, and its square; the sphere's corner points carry these.
constexpr double cornerWeight = 0.7071067811865475;
constexpr double cornerWeightSquared = 0.4999999999999999;

// The last sample row and column of every grid lie this far (in parameter) short of the
// span's end, and a highlight at the domain end is drawn this far before it. That is where
// the samples are placed, so neighbouring grids do not share their boundary samples; each
// span is evaluated on its own local net, which would serve its end as well.
constexpr double sampleBackOff = 1e-7;
// The iso-curves stop this far short of each span end.
constexpr double isolineBackOff = 1e-4;

// The working copy of a local net reduced by de Boor's algorithm. Point (a, b), a along
// u and b along v, is element a + b·(p + 1). Each step checks once that the net and the
// window hold what it reads and writes, then works on rows through plain pointers: the
// reference evaluations of the tests run it millions of times.
class TDeBoorNet {
public:
    TDeBoorNet(const std::vector<TPoint4>& localNet, unsigned p)
        : q(localNet), net(q, std::size_t(p) + 1, q.size() / (std::size_t(p) + 1)) {}
    TDeBoorNet(const TDeBoorNet&) = delete;
    TDeBoorNet& operator=(const TDeBoorNet&) = delete;

    TPoint4& at(std::size_t a, std::size_t b) { return net.at(a, b); }

    // One de Boor step in u at level i on the rows firstRow … lastRow: at k = p down to
    // p − i + 1, Q[k, b] = lerp(Q[k − 1, b], Q[k, b], α_k).
    void stepU(double u, const std::vector<double>& window, unsigned p, unsigned i,
               unsigned firstRow, unsigned lastRow) {
        const std::vector<double>& alpha = alphas(u, window, p, i);
        at(p, lastRow);
        for (unsigned b = firstRow; b <= lastRow; ++b) {
            TPoint4* row = net.row(b);
            for (unsigned k = p; k > p - i; --k)
                row[k] = lerp(row[k - 1], row[k], alpha[k]);
        }
    }

    // One de Boor step in v at level j on the columns firstColumn … lastColumn: at
    // k = q down to q − j + 1, Q[a, k] = lerp(Q[a, k − 1], Q[a, k], β_k).
    void stepV(double v, const std::vector<double>& window, unsigned q, unsigned j,
               unsigned firstColumn, unsigned lastColumn) {
        const std::vector<double>& beta = alphas(v, window, q, j);
        at(lastColumn, q);
        for (unsigned k = q; k > q - j; --k) {
            const TPoint4* below = net.row(k - 1);
            TPoint4* row = net.row(k);
            for (unsigned a = firstColumn; a <= lastColumn; ++a)
                row[a] = lerp(below[a], row[a], beta[k]);
        }
    }

    // The α of the step at level i and position k.
    static double alpha(double x, const std::vector<double>& window, unsigned k, unsigned i) {
        return deBoorAlpha(x, window.at(k), window.at(std::size_t(k) + i));
    }

private:
    // The α of every position k = degree − i + 1 … degree of a step at level i, at k.
    const std::vector<double>& alphas(double x, const std::vector<double>& window, unsigned degree,
                                      unsigned i) {
        stepAlphas.resize(std::size_t(degree) + 1);
        for (unsigned k = degree; k > degree - i; --k)
            stepAlphas[k] = alpha(x, window, k, i);
        return stepAlphas;
    }

    std::vector<TPoint4> q;
    TGridView<TPoint4> net;
    std::vector<double> stepAlphas;
};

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

std::vector<TPoint4> dividedByWeight(std::vector<TPoint4> points) {
    for (TPoint4& point : points)
        point = divideByWeight(point);
    return points;
}

} // namespace

struct TNurbsPatch::THighlightSpans {
    double u;
    double v;
    unsigned sU;
    unsigned sV;
};

TNurbsPatch::TNurbsPatch()
    : degreeU(2), degreeV(2), countU(3), countV(3), evaluated(false), smooth(true),
      builtGridSamples(0) {
    normaliseKnots();
    resetNet();
}

void TNurbsPatch::samplesChanged(int, int) {
    changed();
}

// Every change of what the patch looks like: the grids, the highlight and the iso-curves
// are all computed again when they are next drawn.
void TNurbsPatch::changed() {
    evaluated = false;
    highlightCache.invalidate();
}

TNurbsPatch::~TNurbsPatch() = default;

TPoint4 TNurbsPatch::controlPoint(const TIndex& index) const {
    if (!index.isValid())
        throw std::string(messages::ivalidIndex);
    return controlPoints.at(index.index());
}

void TNurbsPatch::setControlPoint(const TIndex& index, TPoint4 point) {
    if (!index.isValid())
        throw std::string(messages::ivalidIndex);
    controlPoints.at(index.index()) = point;
    changed();
}

// assert(0) here and assert(false) in the other direction checks, on purpose: the report
// quotes the expression (see patch.h).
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
    normaliseKnots();
    changed();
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
    changed();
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
    normaliseKnots();
    resetNet();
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
    const TGridView net(controlPoints, countU, countV);
    for (unsigned j = 0; j < 9; ++j)
        for (unsigned i = 0; i < 5; ++i) {
            const TArcPoint& a = profile[i];
            const TArcPoint& b = circle[j];
            const double weight = a.corner && b.corner   ? cornerWeightSquared
                                  : a.corner || b.corner ? cornerWeight
                                                         : 1.0;
            const double scaled = radius * weight;
            net.at(i, j) = {signedValue(a.first * b.first, scaled),
                            signedValue(a.first * b.second, scaled), signedValue(a.second, scaled),
                            weight};
        }
    knotsU = {0, 1, 1, 3, 3, 4, 4, 5};
    knotsV = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6};

    // Moving a homogeneous point by c adds its weight times c, so its weight stays.
    const TPoint4 c = divideByWeight(centre);
    for (TPoint4& p : controlPoints)
        p = {p.x + p.w * c.x, p.y + p.w * c.y, p.z + p.w * c.z, p.w};
    changed();
}

void TNurbsPatch::makeCylinder(double diameter, const TPoint4& base) {
    setDegree(0, 2);
    setDegree(1, 1);
    setControlPointCount(0, 5);
    setControlPointCount(1, 2);

    // Two circles of radius R made of half circles whose middle points lie at infinity
    // (weight 0, a direction), the lower at height 0 and the upper at height 1.
    const double r = diameter * 0.5;
    const TGridView net(controlPoints, countU, countV);
    for (unsigned j = 0; j < 2; ++j) {
        const double z = j;
        net.at(0, j) = {r, 0, z, 1};
        net.at(1, j) = {0, r, 0, 0};
        net.at(2, j) = {-r, 0, z, 1};
        net.at(3, j) = {0, -r, 0, 0};
        net.at(4, j) = {r, 0, z, 1};
    }
    knotsU = {0, 1, 1, 2, 2, 3, 3, 4};
    knotsV = {0, 1, 2, 3};

    // Directions do not move.
    const TPoint4 b = divideByWeight(base);
    for (TPoint4& p : controlPoints)
        if (p.w == 1.0)
            p = {p.x + b.x, p.y + b.y, p.z + b.z, p.w};
    changed();
}

void TNurbsPatch::resetNet() {
    controlPoints.resize(std::size_t(countU) * countV, TPoint4{0, 0, 0, 0});
    const TGridView net(controlPoints, countU, countV);
    for (unsigned j = 0; j < countV; ++j)
        for (unsigned i = 0; i < countU; ++i)
            net.at(i, j) = {gridCoordinate(i, countU), gridCoordinate(j, countV), 0, 1};
    changed();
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
        k = knotAfter(previous);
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
    const double alpha = TDeBoorNet::alpha(u, uWindow, p, 1);
    const double beta = TDeBoorNet::alpha(v, vWindow, q, 1);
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

int TNurbsPatch::gridSamples() const {
    const int n = samples();
    const std::size_t pairs = nonEmptySpans(knotsU, degreeU, countU).size() *
                              nonEmptySpans(knotsV, degreeV, countV).size();
    if (n < 2 || pairs == 0)
        return n;
    // The samples each pair may take, compared as n² ≤ that so that nothing overflows.
    const std::size_t perPair = maxGridSamples / pairs;
    std::size_t largest = 0;
    while ((largest + 1) * (largest + 1) <= perPair)
        ++largest;
    return std::size_t(n) <= largest ? n : int(std::max<std::size_t>(largest, 2));
}

// One sampling: the non-empty spans of both directions, the sample parameters of each span,
// and where sample (l, m) of span pair (k, kk) goes: entry l + m·n of grid k·|spansV| + kk.
struct TNurbsPatch::TSampling {
    std::size_t n;
    std::vector<unsigned> spansU;
    std::vector<unsigned> spansV;
    std::vector<std::vector<double>> parametersU; // per u-span
    std::vector<std::vector<double>> parametersV;
    std::vector<TPoint4*> pointGrids; // the grids' storage, sized n·n each
    std::vector<TPoint4*> normalGrids;

    void store(std::size_t k, std::size_t l, std::size_t kk, std::size_t m, const TPoint4& point,
               const TPoint4& normal) const {
        const std::size_t g = k * spansV.size() + kk;
        pointGrids[g][l + m * n] = point;
        normalGrids[g][l + m * n] = normal;
    }
};

void TNurbsPatch::evaluateAll() {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    if (samples() < 2 || p * q == 0)
        return;
    TSampling sampling;
    sampling.n = std::size_t(gridSamples());
    sampling.spansU = nonEmptySpans(knotsU, p, countU);
    sampling.spansV = nonEmptySpans(knotsV, q, countV);
    for (unsigned s : sampling.spansU)
        sampling.parametersU.push_back(spanParameters(knotsU, s, int(sampling.n), sampleBackOff));
    for (unsigned t : sampling.spansV)
        sampling.parametersV.push_back(spanParameters(knotsV, t, int(sampling.n), sampleBackOff));

    // The grids keep their storage from one sampling to the next; every entry is written,
    // through plain pointers once each grid has its size.
    points.resize(sampling.spansU.size() * sampling.spansV.size());
    normals.resize(points.size());
    for (std::size_t g = 0; g < points.size(); ++g) {
        points[g].resize(sampling.n * sampling.n);
        normals[g].resize(sampling.n * sampling.n);
        sampling.pointGrids.push_back(points[g].data());
        sampling.normalGrids.push_back(normals[g].data());
    }

    // Bilinear pieces have no de Boor steps to share: evaluate is as fast there, and its
    // derivatives, differences of divided corner points, keep more digits where the
    // weights change faster than the positions.
    if (p == 1 && q == 1)
        sampleByEvaluate(sampling);
    else
        sampleByContraction(sampling);
    builtGridSamples = int(sampling.n);
    evaluated = true;
}

void TNurbsPatch::sampleByEvaluate(const TSampling& sampling) const {
    std::vector<TPoint4> net;
    for (std::size_t k = 0; k < sampling.spansU.size(); ++k)
        for (std::size_t kk = 0; kk < sampling.spansV.size(); ++kk) {
            const unsigned s = sampling.spansU[k], t = sampling.spansV[kk];
            const std::vector<double> uWindow = knotWindow(knotsU, s, unsigned(degree(0)));
            const std::vector<double> vWindow = knotWindow(knotsV, t, unsigned(degree(1)));
            localNet(s, t, net);
            for (std::size_t m = 0; m < sampling.n; ++m)
                for (std::size_t l = 0; l < sampling.n; ++l) {
                    TPoint4 du{}, dv{};
                    const TPoint4 point =
                        evaluate(sampling.parametersU[k].at(l), sampling.parametersV[kk].at(m), net,
                                 uWindow, vWindow, du, dv);
                    sampling.store(k, l, kk, m, divideByWeight(point), cross(du, dv));
                }
        }
}

void TNurbsPatch::sampleByContraction(const TSampling& sampling) {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    std::vector<TSpanBasis> basesU, basesV;
    for (std::size_t k = 0; k < sampling.spansU.size(); ++k)
        basesU.emplace_back(sampling.parametersU[k], knotWindow(knotsU, sampling.spansU[k], p), p);
    for (std::size_t kk = 0; kk < sampling.spansV.size(); ++kk)
        basesV.emplace_back(sampling.parametersV[kk], knotWindow(knotsV, sampling.spansV[kk], q),
                            q);

    // The point and du × dv; where the point lies at infinity, the sample as evaluate
    // gives it.
    const auto store = [&](std::size_t k, std::size_t l, std::size_t kk, std::size_t m,
                           const TPoint4& s, const TPoint4& su, const TPoint4& sv) {
        if (s.w == 0.0) {
            TPoint4 du{}, dv{};
            const TPoint4 point = evaluateInSpans(sampling.spansU[k], sampling.spansV[kk],
                                                  sampling.parametersU[k].at(l),
                                                  sampling.parametersV[kk].at(m), du, dv);
            sampling.store(k, l, kk, m, divideByWeight(point), cross(du, dv));
            return;
        }
        const TRationalSample sample = finishSample({s, su, sv});
        sampling.store(k, l, kk, m, sample.point, cross(sample.first, sample.second));
    };

    // The first contraction runs once per first-direction sample and net line, the second
    // once per sample: take first the direction where the two together cost less.
    const TSampledDirection u{p, sampling.spansU, basesU, countU, 1};
    const TSampledDirection v{q, sampling.spansV, basesV, countV, countU};
    const std::size_t samplesU = sampling.spansU.size() * sampling.n;
    const std::size_t samplesV = sampling.spansV.size() * sampling.n;
    const std::size_t all = samplesU * samplesV;
    const std::size_t uFirst = samplesU * countV * (p + 1) * 8 + all * (q + 1) * 12;
    const std::size_t vFirst = samplesV * countU * (q + 1) * 8 + all * (p + 1) * 12;
    if (uFirst <= vFirst)
        contractSpanGrids(controlPoints, u, v, contractionWork,
                          [&](std::size_t k, std::size_t l, std::size_t kk, std::size_t m,
                              const THomogeneousSample& sum) {
                              store(k, l, kk, m, sum.point, sum.first, sum.second);
                          });
    else
        contractSpanGrids(controlPoints, v, u, contractionWork,
                          [&](std::size_t kk, std::size_t m, std::size_t k, std::size_t l,
                              const THomogeneousSample& sum) {
                              store(k, l, kk, m, sum.point, sum.second, sum.first);
                          });
}

void TNurbsPatch::localNet(unsigned s, unsigned t, std::vector<TPoint4>& net) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    net.resize((std::size_t(p) + 1) * (std::size_t(q) + 1));
    const TGridView local(net, std::size_t(p) + 1, std::size_t(q) + 1);
    const TGridView control(controlPoints, countU, countV);
    for (unsigned b = 0; b <= q; ++b)
        for (unsigned a = 0; a <= p; ++a)
            local.at(a, b) = control.at(s - p + a, t - q + b);
}

TPoint4 TNurbsPatch::evaluateInSpans(unsigned s, unsigned t, double u, double v, TPoint4& du,
                                     TPoint4& dv) const {
    std::vector<TPoint4> net;
    localNet(s, t, net);
    return evaluate(u, v, net, knotWindow(knotsU, s, unsigned(degree(0))),
                    knotWindow(knotsV, t, unsigned(degree(1))), du, dv);
}

void TNurbsPatch::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    if (!evaluated)
        evaluateAll();
    drawing::beginDrawing();
    if (flags & DrawSurface)
        drawSurfaceGrids();
    if (flags & DrawMesh)
        drawMeshGrids();
    if (flags & DrawControlNet)
        drawing::drawControlNetGrid(controlPoints, int(controlPointCount(0)),
                                    int(controlPointCount(1)));
    if (flags & DrawControlPoints)
        drawing::drawControlPoints(controlPoints, selected);
    if (flags & (DrawHighlight | DrawIsolines))
        drawHighlightElements(highlight, flags);
}

void TNurbsPatch::drawSurfaceGrids() const {
    if (samples() < 2)
        return;
    drawing::beginSurface();
    for (std::size_t g = 0; g < points.size(); ++g)
        drawing::gridTriangles(points[g], normals.at(g), builtGridSamples, isSmooth());
    drawing::endSurface();
}

void TNurbsPatch::drawMeshGrids() const {
    if (samples() < 2)
        return;
    drawing::beginMesh();
    for (const std::vector<TPoint4>& grid : points)
        drawing::gridMeshLines(grid, builtGridSamples);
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

// The net reduced once at the highlight in each direction: every column at v* gives the
// de Boor points of the u-curve there, every row at u* those of the v-curve. The point and
// its derivatives, the two polygons and all strips come from those.
void TNurbsPatch::computeHighlight(const TBarycentric& highlight, THighlight& shown) const {
    THighlightSpans spans{};
    shown.shown = findHighlightSpans(highlight, spans);
    shown.uStrips.clear();
    shown.vStrips.clear();
    if (!shown.shown)
        return;

    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    const TSpanBasis uBasis({spans.u}, knotWindow(knotsU, spans.sU, p), p);
    const TSpanBasis vBasis({spans.v}, knotWindow(knotsV, spans.sV, q), q);
    const TCurveDirection alongU{p, knotsU, countU, 1, spans.sV - q, countU};
    const TCurveDirection alongV{q, knotsV, countV, countU, spans.sU - p, 1};
    const std::vector<TPoint4> uCurve =
        curvePoints(controlPoints, alongU, vBasis.values(0), vBasis.width());
    const std::vector<TPoint4> uCurveAcross =
        curvePoints(controlPoints, alongU, vBasis.derivatives(0), vBasis.width());
    const std::vector<TPoint4> vCurve =
        curvePoints(controlPoints, alongV, uBasis.values(0), uBasis.width());

    const std::size_t first = spans.sU - p;
    const THomogeneousSample sums{contractLine(uCurve, first, 1, uBasis.values(0), p + 1),
                                  contractLine(uCurve, first, 1, uBasis.derivatives(0), p + 1),
                                  contractLine(uCurveAcross, first, 1, uBasis.values(0), p + 1)};
    if (sums.point.w == 0.0) {
        shown.point = divideByWeight(
            evaluateInSpans(spans.sU, spans.sV, spans.u, spans.v, shown.du, shown.dv));
    } else {
        const TRationalSample sample = finishSample(sums);
        shown.point = sample.point;
        shown.du = sample.first;
        shown.dv = sample.second;
    }
    shown.uPolygon = dividedByWeight(curvePiece(uCurve, alongU, spans.sU));
    shown.vPolygon = dividedByWeight(curvePiece(vCurve, alongV, spans.sV));
    // The strips take the N samples asked for, even where the grids are capped: a curve
    // is cheap. Their vertices are spread by k / (N − 1): below 2 there is no curve.
    if (samples() < 2)
        return;
    TBernsteinTables tables;
    shown.uStrips = curveStrips(uCurve, alongU, samples(), isolineBackOff, tables);
    shown.vStrips = curveStrips(vCurve, alongV, samples(), isolineBackOff, tables);
}

void TNurbsPatch::drawHighlightElements(const TBarycentric& highlight, int flags) {
    const THighlight& shown =
        highlightCache.get({highlight.u(), highlight.v()},
                           [&](THighlight& value) { computeHighlight(highlight, value); });
    if (!shown.shown)
        return;
    if (flags & DrawHighlight)
        drawing::drawHighlightWithNormal(shown.point, shown.du, shown.dv);
    if (flags & DrawIsolines)
        drawIsolines(shown);
}

void TNurbsPatch::drawIsolines(const THighlight& shown) const {
    drawing::setColour(drawing::colours::yellow);
    drawing::lineStrip(shown.uPolygon);
    drawing::setColour(drawing::colours::magenta);
    drawing::lineStrip(shown.vPolygon);
    drawing::setColour(drawing::colours::yellow);
    for (const std::vector<TPoint4>& strip : shown.uStrips)
        drawing::lineStrip(strip);
    drawing::setColour(drawing::colours::magenta);
    for (const std::vector<TPoint4>& strip : shown.vStrips)
        drawing::lineStrip(strip);
}
