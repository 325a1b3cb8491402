/*
 * Recomputes a NURBS patch in long double from the basis-function recursion, so that TNurbsPatch
 * results can be checked against it. ReferenceSurface copies the patch's degrees, counts, knots
 * and net. basis runs the recursion for one span and parameter in one direction, and at combines a
 * u and a v basis into the point and its span-local partial derivatives. angleTo and relativeError
 * measure the patch's double results against these values, and toPoint converts back.
 */
#include "nurbsReference.h"

#include <cmath>
#include <cstddef>

namespace {

using Long = long double;

// a / b, a term of the recursion whose knot interval is empty counting as 0.
Long quotient(Long a, Long b) {
    // A repeated knot makes the interval 0 and its basis term vanish, so 0 / 0 is taken as 0.
    return b == 0 ? 0 : a / b;
}

// N_(i,k)(x), i = 0 … size − k − 2, for k = 0 … degree, of the piece of span s: N_(i,0) is
// 1 for i = s alone. Returns the table by degree; the values of degree k at row k.
std::vector<std::vector<Long>> basisByDegree(const std::vector<Long>& t, int degree, unsigned s,
                                             Long x) {
    // Row k holds the size − 1 − k functions of degree k. Degree 0 is 1 at span s alone.
    std::vector<std::vector<Long>> n(std::size_t(degree) + 1);
    n[0].assign(t.size() - 1, 0);
    // at throws unless s is below size − 1.
    n[0].at(s) = 1;
    for (int k = 1; k <= degree; ++k) {
        n[k].assign(t.size() - 1 - std::size_t(k), 0);
        for (std::size_t i = 0; i < n[k].size(); ++i)
            n[k][i] = quotient(x - t[i], t[i + k] - t[i]) * n[k - 1][i] +
                      quotient(t[i + k + 1] - x, t[i + k + 1] - t[i + 1]) * n[k - 1][i + 1];
    }
    return n;
}

ReferenceBasis basisOf(const std::vector<Long>& t, int degree, unsigned s, Long x) {
    const std::vector<std::vector<Long>> n = basisByDegree(t, degree, s, x);
    // length is the span's width, used to turn derivatives by x into span-local ones.
    ReferenceBasis b{s, t.at(s + 1) - t.at(s), n[std::size_t(degree)],
                     std::vector<Long>(n[std::size_t(degree)].size(), 0)};
    const std::vector<Long>& lower = n[std::size_t(degree) - 1];
    // The degree-p derivative comes from the degree p − 1 row: p · (N_(i,p−1) / (t_(i+p) − t_i) −
    // N_(i+1,p−1) / (t_(i+p+1) − t_(i+1))).
    for (std::size_t i = 0; i < b.derivative.size(); ++i)
        b.derivative[i] = degree * (quotient(lower[i], t[i + degree] - t[i]) -
                                    quotient(lower[i + 1], t[i + degree + 1] - t[i + 1]));
    return b;
}

std::vector<Long> knotsOf(const TNurbsPatch& patch, int dir) {
    std::vector<Long> k;
    for (int i = 0; i < patch.knotCount(dir); ++i)
        k.push_back(patch.knot(dir, i));
    return k;
}

} // namespace

// The cross product du × dv, not normalised.
LongVector ReferenceSample::normal() const {
    return {du[1] * dv[2] - du[2] * dv[1], du[2] * dv[0] - du[0] * dv[2],
            du[0] * dv[1] - du[1] * dv[0]};
}

ReferenceSurface::ReferenceSurface(const TNurbsPatch& patch)
    : p(patch.degree(0)), q(patch.degree(1)), countU(patch.controlPointCount(0)),
      countV(patch.controlPointCount(1)), knotsU(knotsOf(patch, 0)), knotsV(knotsOf(patch, 1)) {
    // The net is copied in flat index order i + j · countU.
    for (unsigned k = 0; k < countU * countV; ++k) {
        const TPoint4 c = patch.controlPoint(TIndex(true, k));
        net.push_back({c.x, c.y, c.z, c.w});
    }
}

ReferenceBasis ReferenceSurface::basis(int dir, unsigned s, double x) const {
    return dir == 0 ? basisOf(knotsU, p, s, x) : basisOf(knotsV, q, s, x);
}

ReferenceSample ReferenceSurface::at(const ReferenceBasis& bu, const ReferenceBasis& bv) const {
    // The homogeneous surface and its two partial derivatives, row by row of the net.
    bu.derivative.at(bu.span);
    std::array<Long, 4> a{}, au{}, av{};
    // Only the degree + 1 functions ending at the span are nonzero on it.
    for (unsigned j = bv.span - unsigned(q); j <= bv.span; ++j) {
        std::array<Long, 4> row{}, rowU{};
        for (unsigned i = bu.span - unsigned(p); i <= bu.span; ++i) {
            const std::array<Long, 4>& c = net.at(i + j * countU);
            for (int k = 0; k < 4; ++k) {
                row[k] += bu.value[i] * c[k];
                rowU[k] += bu.derivative[i] * c[k];
            }
        }
        for (int k = 0; k < 4; ++k) {
            a[k] += bv.value.at(j) * row[k];
            au[k] += bv.value[j] * rowU[k];
            av[k] += bv.derivative.at(j) * row[k];
        }
    }
    // x = a / w, so ∂x = (∂a − x·∂w) / w; the span lengths make the derivatives span-local.
    ReferenceSample r{};
    for (int k = 0; k < 3; ++k) {
        r.point[k] = a[k] / a[3];
        r.du[k] = bu.length * (au[k] - r.point[k] * au[3]) / a[3];
        r.dv[k] = bv.length * (av[k] - r.point[k] * av[3]) / a[3];
    }
    return r;
}

ReferenceSample ReferenceSurface::at(unsigned s, unsigned t, double u, double v) const {
    return at(basis(0, s, u), basis(1, t, v));
}

long double angleTo(const TPoint4& vector, const LongVector& reference) {
    const LongVector a{vector.x, vector.y, vector.z};
    const LongVector& b = reference;
    const LongVector c{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                       a[0] * b[1] - a[1] * b[0]};
    const Long crossLength = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
    // atan2 of |a × b| and a · b gives the angle in [0, π], and it stays accurate near 0 and π,
    // where acos does not.
    return std::atan2(crossLength, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]);
}

long double relativeError(const TPoint4& point, const LongVector& reference) {
    const Long a[] = {point.x, point.y, point.z};
    Long worst = 0;
    for (int k = 0; k < 3; ++k)
        worst = std::fmax(worst, std::fabs(a[k] - reference[k]) / (1 + std::fabs(reference[k])));
    return worst;
}

TPoint4 toPoint(const LongVector& v, double w) {
    return {double(v[0]), double(v[1]), double(v[2]), w};
}
