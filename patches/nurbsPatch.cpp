#include "nurbsPatch.h"

#include "bernstein.h"
#include "drawing.h"
#include "gridView.h"
#include "knotSpans.h"
#include "picking.h"
#include "rationalDerivative.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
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

    TPoint4& at(std::size_t a, std::size_t b) {
        return TGridView(q, rowLength, q.size() / rowLength).at(a, b);
    }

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

// The α of the de Boor step at level i and position k, as the reduction of evaluate takes it.
double deBoorAlpha(double x, const std::vector<double>& window, unsigned k, unsigned i) {
    return (x - window.at(k)) / (window.at(k + i) - window.at(k));
}

// The α of every de Boor step at x, level i (1 … degree) and position k at (k, i) of a
// grid degree + 1 wide.
std::vector<double> stepAlphas(double x, const std::vector<double>& window, unsigned degree) {
    const std::size_t width = std::size_t(degree) + 1;
    std::vector<double> alphas(width * width);
    const TGridView alpha(alphas, width, width);
    for (unsigned i = 1; i <= degree; ++i)
        for (unsigned k = degree - i + 1; k <= degree; ++k)
            alpha.at(k, i) = deBoorAlpha(x, window, k, i);
    return alphas;
}

// 1 / (t_(k+i) − t_k) for the de Boor steps of the levels i = 2 … degree at their positions
// k = degree − i + 1 … degree, at (k, i) of a grid degree + 1 wide. In a non-empty span
// these knots differ.
std::vector<double> stepInverses(const std::vector<double>& window, unsigned degree) {
    const std::size_t width = std::size_t(degree) + 1;
    std::vector<double> inverses(width * width);
    const TGridView inverse(inverses, width, width);
    for (unsigned i = 2; i <= degree; ++i)
        for (unsigned k = degree - i + 1; k <= degree; ++k)
            inverse.at(k, i) = 1 / (window.at(k + i) - window.at(k));
    return inverses;
}

// The coefficient rows, with respect to the points d[0 … degree] the reduction starts
// from, of the two last-level de Boor points at x (positions degree − 1 and degree after
// the steps of the levels degree … 2): the unit coefficient of each carried back through
// the steps, every step sending α of it to its own position and 1 − α to the one below.
// The α of a step is (x − t_k)·inverse(k, i), with the inverses of the step's knot spans
// from stepInverses: those do not depend on x, and the divisions were the bulk of the work.
void lastLevelRows(double x, const std::vector<double>& window, unsigned degree,
                   const std::vector<double>& inverses, std::vector<double>& alphas, double* row0,
                   double* row1) {
    std::fill(row0, row0 + degree + 1, 0.0);
    std::fill(row1, row1 + degree + 1, 0.0);
    row0[degree - 1] = 1.0;
    row1[degree] = 1.0;
    alphas.resize(std::size_t(degree) + 1);
    // Plain loops over the window's storage, checked once by the caller.
    const double* w = window.data();
    double* alpha = alphas.data();
    for (unsigned i = 2; i <= degree; ++i) {
        const unsigned first = degree - i + 1;
        const double* inverse = &inverses[std::size_t(i) * (degree + 1)];
        for (unsigned k = first; k <= degree; ++k)
            alpha[k] = (x - w[k]) * inverse[k];
        // Position first − 1 is left by the step and only gains; the ones above it keep α
        // of their own and gain 1 − α of the next.
        row0[first - 1] += (1 - alpha[first]) * row0[first];
        row1[first - 1] += (1 - alpha[first]) * row1[first];
        for (unsigned k = first; k < degree; ++k) {
            row0[k] = alpha[k] * row0[k] + (1 - alpha[k + 1]) * row0[k + 1];
            row1[k] = alpha[k] * row1[k] + (1 - alpha[k + 1]) * row1[k + 1];
        }
        row0[degree] *= alpha[degree];
        row1[degree] *= alpha[degree];
    }
}

// For each parameter of one direction of a span: the coefficient rows of the two points
// of the last de Boor level (positions degree − 1 and degree) with respect to the local
// control points of that direction, and the α of the last level.
class TSpanBasis {
public:
    TSpanBasis(const std::vector<double>& parameters, const std::vector<double>& window,
               unsigned degree)
        : width(std::size_t(degree) + 1), rows(2 * parameters.size() * width),
          alphas(parameters.size()) {
        window.at(2 * std::size_t(degree) + 1);
        const std::vector<double> inverses = stepInverses(window, degree);
        std::vector<double> stepAlphas;
        const TGridView table(rows, width, 2 * parameters.size());
        for (std::size_t l = 0; l < parameters.size(); ++l) {
            const double x = parameters[l];
            lastLevelRows(x, window, degree, inverses, stepAlphas, &table.at(0, 2 * l),
                          &table.at(0, 2 * l + 1));
            alphas[l] = deBoorAlpha(x, window, degree, 1);
        }
    }

    std::size_t size() const { return alphas.size(); }
    std::size_t rowLength() const { return width; }
    // Row 0 belongs to the last-level point at degree − 1, row 1 to the one at degree.
    const double* row(std::size_t l, unsigned r) const {
        return &TGridView(rows, width, rows.size() / width).at(0, 2 * l + r);
    }
    double alpha(std::size_t l) const { return alphas.at(l); }

private:
    std::size_t width;
    std::vector<double> rows; // rows 2l and 2l + 1 belong to parameter l
    std::vector<double> alphas;
};

// The 2 × 2 last level of the de Boor reduction at one parameter pair, with its α and β.
struct TLastLevel {
    TPoint4 p00;
    TPoint4 p10;
    TPoint4 p01;
    TPoint4 p11;
    double alpha;
    double beta;
};

// The buffers of one contraction, kept from one span pair to the next.
struct TContraction {
    std::vector<TPoint4> byColumn;
    std::vector<double> columns;
};

// The last level at every pair of a u- and a v-parameter, handed to visit(l, m, level),
// from a net stored column after column (column a, row j at j + a·rows): each column
// contracted with the v-rows first (per v-parameter, two points per column, kept side by
// side as eight numbers), then those with the u-rows. This is the innermost loop of the
// sampling: after one size check it indexes and reads through plain pointers on purpose.
template <typename Visit>
void contractLastLevels(const std::vector<TPoint4>& byColumn, const TSpanBasis& uBasis,
                        const TSpanBasis& vBasis, std::vector<double>& columns, Visit visit) {
    const std::size_t columnCount = uBasis.rowLength();
    const std::size_t rowCount = vBasis.rowLength();
    byColumn.at(columnCount * rowCount - 1);
    columns.resize(vBasis.size() * columnCount * 8);
    for (std::size_t m = 0; m < vBasis.size(); ++m) {
        const double* b0 = vBasis.row(m, 0);
        const double* b1 = vBasis.row(m, 1);
        for (std::size_t a = 0; a < columnCount; ++a) {
            const TPoint4* in = &byColumn[a * rowCount];
            double sum[8] = {};
            for (std::size_t j = 0; j < rowCount; ++j) {
                const double c[4] = {in[j].x, in[j].y, in[j].z, in[j].w};
                for (int k = 0; k < 4; ++k) {
                    sum[k] += b0[j] * c[k];
                    sum[4 + k] += b1[j] * c[k];
                }
            }
            std::copy(sum, sum + 8, &columns[(m * columnCount + a) * 8]);
        }
    }
    for (std::size_t m = 0; m < vBasis.size(); ++m) {
        const double* column = &columns.at(m * columnCount * 8);
        for (std::size_t l = 0; l < uBasis.size(); ++l) {
            const double* a0 = uBasis.row(l, 0);
            const double* a1 = uBasis.row(l, 1);
            double sum[16] = {};
            for (std::size_t a = 0; a < columnCount; ++a) {
                const double* c = column + 8 * a;
                for (int k = 0; k < 8; ++k) {
                    sum[k] += a0[a] * c[k];
                    sum[8 + k] += a1[a] * c[k];
                }
            }
            visit(l, m,
                  TLastLevel{{sum[0], sum[1], sum[2], sum[3]},
                             {sum[8], sum[9], sum[10], sum[11]},
                             {sum[4], sum[5], sum[6], sum[7]},
                             {sum[12], sum[13], sum[14], sum[15]},
                             uBasis.alpha(l),
                             vBasis.alpha(m)});
        }
    }
}

// The last level of a local net (point (a, b) at a + b·(p + 1)) at every pair of a u- and
// a v-parameter, handed to visit(l, m, level), contracting first in the direction where
// that costs less: in v for a grid or a u-curve, in u for a v-curve. Stored row after row,
// the local net is already the column-wise net of its transpose.
template <typename Visit>
void forEachLastLevel(const std::vector<TPoint4>& net, const TSpanBasis& uBasis,
                      const TSpanBasis& vBasis, TContraction& work, Visit visit) {
    const std::size_t columnCount = uBasis.rowLength();
    const std::size_t rowCount = vBasis.rowLength();
    const std::size_t pairs = uBasis.size() * vBasis.size();
    const std::size_t vFirst = vBasis.size() * columnCount * rowCount + pairs * columnCount * 4;
    const std::size_t uFirst = uBasis.size() * columnCount * rowCount + pairs * rowCount * 4;
    if (uFirst < vFirst) {
        contractLastLevels(net, vBasis, uBasis, work.columns,
                           [&](std::size_t m, std::size_t l, const TLastLevel& level) {
                               visit(l, m,
                                     TLastLevel{level.p00, level.p01, level.p10, level.p11,
                                                level.beta, level.alpha});
                           });
        return;
    }
    // One size check for the whole copy: the transposition indexes without checks.
    net.at(columnCount * rowCount - 1);
    work.byColumn.resize(net.size());
    for (std::size_t j = 0; j < rowCount; ++j)
        for (std::size_t a = 0; a < columnCount; ++a)
            work.byColumn[j + a * rowCount] = net[a + j * columnCount];
    contractLastLevels(work.byColumn, uBasis, vBasis, work.columns, visit);
}

// The surface point of the last level, blended as evaluate blends it.
TPoint4 surfacePoint(const TLastLevel& level) {
    const TPoint4 fa = lerp(level.p00, level.p10, level.alpha);
    const TPoint4 fb = lerp(level.p01, level.p11, level.alpha);
    return lerp(fa, fb, level.beta);
}

// The sample of the last level: the point divided by its weight and du × dv, with the
// derivatives taken as evaluate takes them.
void storeSample(const TLastLevel& level, unsigned p, unsigned q, TPoint4& point, TPoint4& normal) {
    const TPoint4 fa = lerp(level.p00, level.p10, level.alpha);
    const TPoint4 fb = lerp(level.p01, level.p11, level.alpha);
    const TPoint4 ea = lerp(level.p00, level.p01, level.beta);
    const TPoint4 eb = lerp(level.p10, level.p11, level.beta);
    const TPoint4 s = lerp(fa, fb, level.beta);
    point = divideByWeight(s);
    normal = rationalNormal(ea, eb, p, fa, fb, q, s);
}

// One de Boor step at level i on a curve's points d[0 … degree], with the α of
// stepAlphas.
void curveStep(std::vector<TPoint4>& d, const std::vector<double>& alphas, unsigned degree,
               unsigned i) {
    const TGridView alpha(alphas, std::size_t(degree) + 1, std::size_t(degree) + 1);
    for (unsigned k = degree; k > degree - i; --k)
        d.at(k) = lerp(d.at(k - 1), d.at(k), alpha.at(k, i));
}

// The Bézier control points of a curve's piece over the span [window[degree],
// window[degree + 1]]: point k is the blossom at k copies of the span's end and then its
// start. The points after the first k steps at the end are shared by all later ones.
std::vector<TPoint4> bezierPiece(std::vector<TPoint4> curve, const std::vector<double>& window,
                                 unsigned degree) {
    const std::vector<double> atStart = stepAlphas(window.at(degree), window, degree);
    const std::vector<double> atEnd = stepAlphas(window.at(degree + 1), window, degree);
    std::vector<TPoint4> piece;
    for (unsigned k = 0; k <= degree; ++k) {
        std::vector<TPoint4> d = curve;
        for (unsigned i = degree - k; i > 0; --i)
            curveStep(d, atStart, degree, i);
        piece.push_back(d.at(degree));
        if (k < degree)
            curveStep(curve, atEnd, degree, degree - k);
    }
    return piece;
}

// The coefficients of the de Boor point at x, all degree levels taken.
std::vector<double> pointCoefficients(double x, const std::vector<double>& window,
                                      unsigned degree) {
    const TSpanBasis basis({x}, window, degree);
    const double alpha = basis.alpha(0);
    std::vector<double> c(std::size_t(degree) + 1);
    for (std::size_t k = 0; k < c.size(); ++k)
        c[k] = (1 - alpha) * basis.row(0, 0)[k] + alpha * basis.row(0, 1)[k];
    return c;
}

// The local net's columns (along v, one per u-index a) each reduced to its point at the
// v-coefficients: the control points of the u-curve on that row of parameters.
std::vector<TPoint4> contractRows(const std::vector<TPoint4>& net, unsigned p, unsigned q,
                                  const std::vector<double>& c) {
    std::vector<TPoint4> curve(std::size_t(p) + 1, TPoint4{0, 0, 0, 0});
    const TGridView local(net, std::size_t(p) + 1, std::size_t(q) + 1);
    for (unsigned b = 0; b <= q; ++b)
        for (unsigned a = 0; a <= p; ++a)
            curve.at(a) = curve.at(a) + c.at(b) * local.at(a, b);
    return curve;
}

// Likewise each row (along u) reduced at the u-coefficients: the v-curve's control points.
std::vector<TPoint4> contractColumns(const std::vector<TPoint4>& net, unsigned p, unsigned q,
                                     const std::vector<double>& c) {
    std::vector<TPoint4> curve(std::size_t(q) + 1, TPoint4{0, 0, 0, 0});
    const TGridView local(net, std::size_t(p) + 1, std::size_t(q) + 1);
    for (unsigned b = 0; b <= q; ++b)
        for (unsigned a = 0; a <= p; ++a)
            curve.at(b) = curve.at(b) + c.at(a) * local.at(a, b);
    return curve;
}

std::vector<TPoint4> dividedByWeight(std::vector<TPoint4> points) {
    for (TPoint4& point : points)
        point = divideByWeight(point);
    return points;
}

// n parameters spread over span s, the last one backed off into the span by backOff.
std::vector<double> spanParameters(const std::vector<double>& knots, unsigned s, int n,
                                   double backOff) {
    std::vector<double> parameters =
        sampleParameters(knots.at(s), knots.at(s + 1), n > 0 ? std::size_t(n) : 0);
    if (!parameters.empty())
        parameters.back() -= backOff;
    return parameters;
}

// The n sample parameters of span s.
std::vector<double> spanSampleParameters(const std::vector<double>& knots, unsigned s, int n) {
    return spanParameters(knots, s, n, sampleBackOff);
}

// The n vertex parameters of an iso-curve strip over span s.
std::vector<double> spanIsolineParameters(const std::vector<double>& knots, unsigned s, int n) {
    return spanParameters(knots, s, n, isolineBackOff);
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
    changed();
}

// Every change of what the patch looks like: the grids, the highlight and the iso-curves
// are all computed again when they are next drawn.
void TNurbsPatch::changed() {
    evaluated = false;
    highlightCache.valid = false;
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
    changed();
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

int TNurbsPatch::gridSamples() const {
    const int n = samples();
    const std::size_t pairs = nonEmptySpans(knotsU, degreeU, countU).size() *
                              nonEmptySpans(knotsV, degreeV, countV).size();
    if (n < 2 || pairs == 0 || pairs * std::size_t(n) * std::size_t(n) <= maxGridSamples)
        return n;
    // The largest n with pairs·n² within the bound, but never below 2.
    std::size_t capped = 2;
    while ((capped + 1) * (capped + 1) * pairs <= maxGridSamples)
        ++capped;
    return int(capped);
}

void TNurbsPatch::evaluateAll() {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    if (samples() < 2 || p * q == 0)
        return;
    const int n = gridSamples();
    const std::vector<unsigned> spansU = nonEmptySpans(knotsU, p, countU);
    const std::vector<unsigned> spansV = nonEmptySpans(knotsV, q, countV);

    // The grids keep their storage from one sampling to the next; every entry is written.
    const std::size_t size = std::size_t(n) * std::size_t(n);
    points.resize(spansU.size() * spansV.size());
    normals.resize(points.size());
    for (std::size_t g = 0; g < points.size(); ++g) {
        points[g].resize(size);
        normals[g].resize(size);
    }

    // The basis tables depend on one span each: the v-tables serve every u-span.
    std::vector<TSpanBasis> vBases;
    for (unsigned t : spansV)
        vBases.emplace_back(spanSampleParameters(knotsV, t, n), knotWindow(knotsV, t, q), q);
    TContraction work;
    std::vector<TPoint4> net;
    std::size_t g = 0;
    for (unsigned s : spansU) {
        const TSpanBasis uBasis(spanSampleParameters(knotsU, s, n), knotWindow(knotsU, s, p), p);
        for (std::size_t t = 0; t < spansV.size(); ++t, ++g) {
            const TGridView pointGrid(points[g], std::size_t(n), std::size_t(n));
            const TGridView normalGrid(normals[g], std::size_t(n), std::size_t(n));
            localNet(s, spansV[t], net);
            forEachLastLevel(net, uBasis, vBases[t], work,
                             [&](std::size_t l, std::size_t m, const TLastLevel& level) {
                                 storeSample(level, p, q, pointGrid.at(l, m), normalGrid.at(l, m));
                             });
        }
    }
    evaluated = true;
}

TNurbsPatch::TSpanPair TNurbsPatch::spanPair(unsigned s, unsigned t) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    TSpanPair pair{knotWindow(knotsU, s, p), knotWindow(knotsV, t, q), {}};
    localNet(s, t, pair.net);
    return pair;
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
    const int n = gridSamples();
    drawing::beginSurface();
    for (std::size_t g = 0; g < points.size(); ++g)
        drawing::gridTriangles(points[g], normals.at(g), n, isSmooth());
    drawing::endSurface();
}

void TNurbsPatch::drawMeshGrids() const {
    if (samples() < 2)
        return;
    const int n = gridSamples();
    drawing::beginMesh();
    for (const std::vector<TPoint4>& grid : points)
        drawing::gridMeshLines(grid, n);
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

const TNurbsPatch::THighlightCache& TNurbsPatch::highlightFor(const TBarycentric& highlight) {
    THighlightCache& cache = highlightCache;
    if (cache.valid && cache.u == highlight.u() && cache.v == highlight.v())
        return cache;
    cache.valid = true;
    cache.u = highlight.u();
    cache.v = highlight.v();
    THighlightSpans spans{};
    cache.shown = findHighlightSpans(highlight, spans);
    cache.uStrips.clear();
    cache.vStrips.clear();
    if (!cache.shown)
        return cache;

    const TSpanPair pair = spanPair(spans.sU, spans.sV);
    cache.point = divideByWeight(
        evaluate(spans.u, spans.v, pair.net, pair.uWindow, pair.vWindow, cache.du, cache.dv));
    cache.uPolygon = uCurvePolygon(spans, pair);
    cache.vPolygon = vCurvePolygon(spans, pair);
    // The curve samples are spread by k / (N − 1): below 2 samples there is no curve.
    if (samples() < 2)
        return cache;
    for (unsigned s : nonEmptySpans(knotsU, unsigned(degree(0)), controlPointCount(0)))
        cache.uStrips.push_back(uCurveStrip(s, spans));
    for (unsigned t : nonEmptySpans(knotsV, unsigned(degree(1)), controlPointCount(1)))
        cache.vStrips.push_back(vCurveStrip(t, spans));
    return cache;
}

void TNurbsPatch::drawHighlightElements(const TBarycentric& highlight, int flags) {
    const THighlightCache& cache = highlightFor(highlight);
    if (!cache.shown)
        return;
    if (flags & DrawHighlight)
        drawing::drawHighlightWithNormal(cache.point, cache.du, cache.dv);
    if (flags & DrawIsolines)
        drawIsolines(cache);
}

void TNurbsPatch::drawIsolines(const THighlightCache& cache) const {
    drawing::setColour(drawing::colours::yellow);
    drawing::lineStrip(cache.uPolygon);
    drawing::setColour(drawing::colours::magenta);
    drawing::lineStrip(cache.vPolygon);
    drawing::setColour(drawing::colours::yellow);
    for (const std::vector<TPoint4>& strip : cache.uStrips)
        drawing::lineStrip(strip);
    drawing::setColour(drawing::colours::magenta);
    for (const std::vector<TPoint4>& strip : cache.vStrips)
        drawing::lineStrip(strip);
}

// The polygon of the u-curve at v*: the net's columns reduced at v*, then the Bézier
// points of that curve over span sU.
std::vector<TPoint4> TNurbsPatch::uCurvePolygon(const THighlightSpans& spans,
                                                const TSpanPair& pair) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    const std::vector<TPoint4> curve =
        contractRows(pair.net, p, q, pointCoefficients(spans.v, pair.vWindow, q));
    return dividedByWeight(bezierPiece(curve, pair.uWindow, p));
}

std::vector<TPoint4> TNurbsPatch::vCurvePolygon(const THighlightSpans& spans,
                                                const TSpanPair& pair) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    const std::vector<TPoint4> curve =
        contractColumns(pair.net, p, q, pointCoefficients(spans.u, pair.uWindow, p));
    return dividedByWeight(bezierPiece(curve, pair.vWindow, q));
}

// The strips take the N samples asked for: a curve is cheap even where the grids are
// capped.
std::vector<TPoint4> TNurbsPatch::uCurveStrip(unsigned s, const THighlightSpans& spans) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    const TSpanBasis uBasis(spanIsolineParameters(knotsU, s, samples()), knotWindow(knotsU, s, p),
                            p);
    const TSpanBasis vBasis({spans.v}, knotWindow(knotsV, spans.sV, q), q);
    std::vector<TPoint4> strip(uBasis.size());
    TContraction work;
    forEachLastLevel(spanPair(s, spans.sV).net, uBasis, vBasis, work,
                     [&](std::size_t l, std::size_t, const TLastLevel& level) {
                         strip.at(l) = divideByWeight(surfacePoint(level));
                     });
    return strip;
}

std::vector<TPoint4> TNurbsPatch::vCurveStrip(unsigned t, const THighlightSpans& spans) const {
    const unsigned p = unsigned(degree(0));
    const unsigned q = unsigned(degree(1));
    const TSpanBasis uBasis({spans.u}, knotWindow(knotsU, spans.sU, p), p);
    const TSpanBasis vBasis(spanIsolineParameters(knotsV, t, samples()), knotWindow(knotsV, t, q),
                            q);
    std::vector<TPoint4> strip(vBasis.size());
    TContraction work;
    forEachLastLevel(spanPair(spans.sU, t).net, uBasis, vBasis, work,
                     [&](std::size_t, std::size_t m, const TLastLevel& level) {
                         strip.at(m) = divideByWeight(surfacePoint(level));
                     });
    return strip;
}
