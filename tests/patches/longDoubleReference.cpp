/*
 * Builds slow reference evaluators in real for Bézier patches, Bézier triangles and Coons patches,
 * together with the measures tests use to judge a fast evaluation against them. Each reference
 * copies the control points once, through lift, in its constructor. Its at then sums Bernstein or
 * Hermite terms directly and returns a TSample: the projected point, the normal as a cross product
 * of two derivatives, those derivatives, and bounds on their sizes. TAccuracy keeps the worst
 * errors over many add calls. nearTheReference checks one sample against fixed tolerances, and
 * asAccurateAs compares a fast path with an oracle.
 */
#include "longDoubleReference.h"

#include "bezierPatch.h"
#include "bezierTriangle.h"
#include "coonsPatch.h"

#include <algorithm>
#include <cmath>

namespace reference {

namespace {

// Zero with weight zero; every sum below starts from it.
const TPointL origin{0, 0, 0, 0};

TPointL cross(const TPointL& a, const TPointL& b) {
    // The weight is 0, so the result is a direction.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0};
}

// Ignores w; only the spatial parts count.
real dot(const TPointL& a, const TPointL& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

real length(const TPointL& p) {
    return std::sqrt(dot(p, p));
}

// sum += c·p, in place: the sums below run over every term of a net at every sample.
void addScaled(TPointL& sum, real c, const TPointL& p) {
    sum.x += c * p.x;
    sum.y += c * p.y;
    sum.z += c * p.z;
    sum.w += c * p.w;
}

// t^0 … t^n.
std::vector<real> powers(int n, real t) {
    // Holds n + 1 entries. For n = −1 the vector is empty and at(0) throws std::out_of_range, so
    // the lower-degree tables used below throw for a degree-0 input.
    std::vector<real> p(std::size_t(n) + 1);
    p.at(0) = 1;
    for (int i = 1; i <= n; ++i)
        p.at(std::size_t(i)) = p.at(std::size_t(i) - 1) * t;
    return p;
}

// C(n, 0) … C(n, n).
std::vector<real> binomials(int n) {
    std::vector<real> c(std::size_t(n) + 1);
    c.at(0) = 1;
    for (int i = 0; i < n; ++i)
        c.at(std::size_t(i) + 1) = c.at(std::size_t(i)) * real(n - i) / real(i + 1);
    return c;
}

// The point divided by its weight (unchanged at infinity) with the normal of the surface
// that P / w describes: ∂(P / w) = (∂P − ∂w·P / w) / w, whose cross product has the
// direction of (Pu − Pu.w·S) × (Pv − Pv.w·S) for S = P / w.
TSample rationalSample(const TPointL& p, const TPointL& pu, const TPointL& pv) {
    // At weight 0 the point stays a direction, and the derivatives are used as given.
    if (p.w == 0)
        return {p, cross(pu, pv), pu, pv, length(pu), length(pv)};
    const TPointL s = (1 / p.w) * p;
    // Applies the quotient rule to each derivative, with S already divided out.
    const TPointL du = (1 / p.w) * (pu - pu.w * s), dv = (1 / p.w) * (pv - pv.w * s);
    return {s, cross(du, dv), du, dv, length(du), length(dv)};
}

// Row j of a triangular net of degree n starts after the rows of n + 1, n, … points.
std::size_t triangleIndex(int k, int j, int n) {
    // For n = 2 the rows hold 3, 2 and 1 points. (0, 1) gives 1·(4 − 1 + 3)/2 = 3 and (0, 2) gives
    // 2·5/2 = 5. j·(2n − j + 3) is always even, so the halving is exact.
    return std::size_t(k + j * (2 * n - j + 3) / 2);
}

} // namespace

std::vector<real> bernstein(int n, real t) {
    // Each value is B_i(t) = C(n, i)·t^i·(1 − t)^(n − i), built from three tables.
    const std::vector<real> c = binomials(n), a = powers(n, t), b = powers(n, 1 - t);
    std::vector<real> values(std::size_t(n) + 1);
    for (int i = 0; i <= n; ++i)
        values.at(std::size_t(i)) =
            c.at(std::size_t(i)) * a.at(std::size_t(i)) * b.at(std::size_t(n - i));
    return values;
}

real angle(const TPoint4& v, const TPointL& reference) {
    const TPointL a = lift(v);
    // atan2 of |a × b| and a·b gives the angle in [0, π] and stays accurate for small angles.
    return std::atan2(length(cross(a, reference)), dot(a, reference));
}

real pointError(const TPoint4& p, const TPointL& reference) {
    // Divides by 1 + |reference|, so the error is about absolute near the origin and relative far
    // from it.
    return length(lift(p) - reference) / (1 + length(reference));
}

// --- measuring ---

void TAccuracy::add(const TPoint4& p, const TPoint4& n, const TSample& reference) {
    // Each add only raises the stored maxima, keeping the worst value seen so far.
    point = std::max(point, pointError(p, reference.point));
    const real a = angle(n, reference.normal);
    normal = std::max(normal, a);
    // The angle is scaled by |normal| over size1·|d2| + |d1|·size2, a bound on how large the
    // normal could be from the net. Where the derivatives nearly cancel and the normal is short, a
    // larger angle is tolerated.
    const real sizes =
        reference.size1 * length(reference.d2) + length(reference.d1) * reference.size2;
    scaledNormal = std::max(scaledNormal, a * length(reference.normal) / sizes);
}

std::ostream& operator<<(std::ostream& out, const TAccuracy& accuracy) {
    return out << "point " << double(accuracy.point) << ", normal " << double(accuracy.normal)
               << " rad, scaled " << double(accuracy.scaledNormal);
}

::testing::AssertionResult nearTheReference(const TPoint4& point, const TPoint4& normal,
                                            const TSample& reference) {
    TAccuracy accuracy;
    accuracy.add(point, normal, reference);
    // Written so that a NaN fails.
    if (accuracy.point <= pointTolerance && accuracy.scaledNormal <= scaledNormalTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "off the reference by " << accuracy;
}

::testing::AssertionResult asAccurateAs(const TAccuracy& fast, const TAccuracy& oracle) {
    // The fast path may reach twice the oracle's scaled error plus roundingFloor. A zero oracle
    // error still leaves room for rounding.
    if (fast.scaledNormal <= 2 * oracle.scaledNormal + roundingFloor)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "fast path " << fast << "; oracle " << oracle;
}

// --- the tensor-product patch ---

TBezierPatchReference::TBezierPatchReference(const TBezierPatch& patch)
    : m(patch.degree(0)), n(patch.degree(1)) {
    // Points are stored with u varying fastest, at index i + j·(m + 1), which is how row reads
    // them.
    for (unsigned i = 0; i < unsigned((m + 1) * (n + 1)); ++i)
        net.push_back(lift(patch.controlPoint(TIndex(true, i))));
}

namespace {

TDifferenceSize sizeOf(const TPointL& difference) {
    // Keeps the spatial length and the weight change apart, so the bounds can scale the weight
    // part by |S| later.
    return {length(difference), std::abs(difference.w)};
}

TDifferenceSize operator+(const TDifferenceSize& a, const TDifferenceSize& b) {
    return {a.position + b.position, a.weight + b.weight};
}

TDifferenceSize operator*(real c, const TDifferenceSize& a) {
    return {c * a.position, c * a.weight};
}

} // namespace

TBezierPatchReference::TRow TBezierPatchReference::row(double v) const {
    // Sums along v first. Each column i collapses to a point, its v-derivative, and weighted sizes
    // of its u and v differences. TRow::at then combines the columns in u, so one row serves many
    // values of u.
    const std::vector<real> b = bernstein(n, v), lower = bernstein(n - 1, v);
    const auto point = [&](int i, int j) { return net.at(std::size_t(i + j * (m + 1))); };
    TRow row;
    row.m = m;
    row.n = n;
    for (int i = 0; i <= m; ++i) {
        TPointL column = origin, slope = origin;
        TDifferenceSize alongU, alongV;
        for (int j = 0; j <= n; ++j) {
            addScaled(column, b.at(std::size_t(j)), point(i, j));
            // The last column has no u difference. Its alongU keeps its default and is never read,
            // since at uses only c < m.
            if (i < m)
                alongU = alongU + b.at(std::size_t(j)) * sizeOf(point(i + 1, j) - point(i, j));
        }
        for (int j = 0; j < n; ++j) {
            const TPointL difference = point(i, j + 1) - point(i, j);
            addScaled(slope, lower.at(std::size_t(j)), difference);
            alongV = alongV + lower.at(std::size_t(j)) * sizeOf(difference);
        }
        row.columns.push_back(column);
        // The derivative of a degree-n Bernstein sum is n·Σ B^(n−1)_j·ΔP_j.
        row.columnSlopes.push_back(real(n) * slope);
        row.uDifferenceSizes.push_back(alongU);
        row.vDifferenceSizes.push_back(alongV);
    }
    return row;
}

// The derivative of P / w along u is m/w·Σ B·B·(ΔP − Δw·S) over the differences ΔP of the
// net along u; its size is that sum over |ΔP| + |Δw|·|S|. The same along v.
TSample TBezierPatchReference::TRow::at(double u) const {
    const std::vector<real> b = bernstein(m, u), lower = bernstein(m - 1, u);
    TPointL p = origin, pu = origin, pv = origin;
    TDifferenceSize alongU, alongV;
    for (int i = 0; i <= m; ++i) {
        const std::size_t c = std::size_t(i);
        addScaled(p, b.at(c), columns.at(c));
        addScaled(pv, b.at(c), columnSlopes.at(c));
        alongV = alongV + b.at(c) * vDifferenceSizes.at(c);
    }
    for (int i = 0; i < m; ++i) {
        const std::size_t c = std::size_t(i);
        addScaled(pu, lower.at(c), (columns.at(c + 1) - columns.at(c)));
        alongU = alongU + lower.at(c) * uDifferenceSizes.at(c);
    }
    // pu gets its factor m here, while pv already carries n from row.
    TSample sample = rationalSample(p, real(m) * pu, pv);
    // At weight 0 the sizes stay the derivative lengths that rationalSample set.
    if (p.w != 0) {
        const real distance = length(sample.point), w = std::abs(p.w);
        // Bounds |∂(P / w)/∂u| by m·(Σ|ΔP| + Σ|Δw|·|S|)/|w|, weighted by the Bernstein values.
        sample.size1 = real(m) * (alongU.position + alongU.weight * distance) / w;
        sample.size2 = real(n) * (alongV.position + alongV.weight * distance) / w;
    }
    return sample;
}

// --- the triangle ---

TBezierTriangleReference::TBezierTriangleReference(const TBezierTriangle& triangle)
    : n(triangle.degree(0)) {
    // Reads control points by (k, j) through triangleIndex, with j the row and k the place within
    // it.
    const auto point = [&](int k, int j) {
        return lift(triangle.controlPoint(TIndex(true, unsigned(triangleIndex(k, j, n)))));
    };
    for (int j = 0; j <= n; ++j) {
        const std::vector<real> c = binomials(n - j);
        for (int k = 0; k <= n - j; ++k) {
            net.push_back(point(k, j));
            // The trinomial n!/(k!·j!·(n − k − j)!) equals C(n, j)·C(n − j, k). The net and the
            // coefficients share the j-then-k order that at walks.
            coefficients.push_back(binomials(n).at(std::size_t(j)) * c.at(std::size_t(k)));
        }
    }
    // Differences toward v and toward w on the degree-(n − 1) net, together with their lengths,
    // kept in the same j-then-k order.
    for (int j = 0; j <= n - 1; ++j) {
        const std::vector<real> c = binomials(n - 1 - j);
        for (int k = 0; k <= n - 1 - j; ++k) {
            towardsV.push_back(point(k + 1, j) - point(k, j));
            towardsW.push_back(point(k, j + 1) - point(k + 1, j));
            sizesV.push_back(length(towardsV.back()));
            sizesW.push_back(length(towardsW.back()));
            lowerCoefficients.push_back(binomials(n - 1).at(std::size_t(j)) * c.at(std::size_t(k)));
        }
    }
}

TSample TBezierTriangleReference::at(double u, double v) const {
    // w = 1 − u − v. The exponent of u is what remains: degree − k − j.
    const real w = (1 - real(u)) - real(v);
    const std::vector<real> pu = powers(n, u), pv = powers(n, v), pw = powers(n, w);
    const auto term = [&](int degree, int k, int j) {
        return pu.at(std::size_t(degree - k - j)) * pv.at(std::size_t(k)) * pw.at(std::size_t(j));
    };
    TPointL p = origin, d1 = origin, d2 = origin;
    real size1 = 0, size2 = 0;
    std::size_t index = 0;
    for (int j = 0; j <= n; ++j)
        for (int k = 0; k <= n - j; ++k, ++index)
            addScaled(p, (coefficients.at(index) * term(n, k, j)), net.at(index));
    index = 0;
    for (int j = 0; j <= n - 1; ++j)
        for (int k = 0; k <= n - 1 - j; ++k, ++index) {
            const real b = lowerCoefficients.at(index) * term(n - 1, k, j);
            addScaled(d1, b, towardsV.at(index));
            addScaled(d2, b, towardsW.at(index));
            size1 += b * sizesV.at(index);
            size2 += b * sizesW.at(index);
        }
    // Only the point is divided by its weight. d1, d2, the normal and the sizes come from the
    // homogeneous differences as they are.
    const TPointL point = p.w != 0 ? (1 / p.w) * p : p;
    return {point,           cross(real(n) * d1, real(n) * d2),
            real(n) * d1,    real(n) * d2,
            real(n) * size1, real(n) * size2};
}

// --- the Coons patch ---

namespace {

// The cubic Hermite basis at t: h0 and h3 carry the end points, h1 and h2 the end tangents.
struct THermite {
    std::array<real, 4> h, slope;
};

// At t = 0, h = (1, 0, 0, 0); at t = 1, h = (0, 0, 0, 1). Each slope is dh/dt.
THermite hermite(real t) {
    const real t2 = t * t, t3 = t2 * t;
    return {{2 * t3 - 3 * t2 + 1, t3 - 2 * t2 + t, t3 - t2, 3 * t2 - 2 * t3},
            {6 * t2 - 6 * t, 3 * t2 - 4 * t + 1, 3 * t2 - 2 * t, 6 * t - 6 * t2}};
}

TPointL combine(const std::array<real, 4>& weights, const std::array<TPointL, 4>& points) {
    TPointL sum = origin;
    for (std::size_t a = 0; a < 4; ++a)
        addScaled(sum, weights.at(a), points.at(a));
    return sum;
}

} // namespace

TCoonsPatchReference::TCoonsPatchReference(const TCoonsPatch& patch)
    : n(patch.degree(0)), m(patch.degree(1)) {
    for (unsigned k = 0; k < 4; ++k) {
        // Curves 0 and 2 have degree n and curves 1 and 3 have degree m. Point i of curve k is
        // control point 4i + k.
        const int degree = k % 2 == 0 ? n : m;
        for (unsigned i = 0; i <= unsigned(degree); ++i)
            curves.at(k).push_back(lift(patch.controlPoint(TIndex(true, 4 * i + k))));
    }
    const auto end = [](const std::vector<TPointL>& c, std::size_t a, std::size_t b) {
        // The end tangent of a Bézier curve is degree·(P_b − P_a), with the degree taken as size −
        // 1.
        return real(c.size() - 1) * (c.at(b) - c.at(a));
    };
    const std::size_t lastU = std::size_t(n), lastV = std::size_t(m);
    // tv00 and tv10 are the v-tangents at the starts of curves 1 and 3, and tv01 and tv11 those at
    // their ends. The tu values are the same for curves 0 and 2.
    tv00 = end(curves[1], 0, 1);
    tv10 = end(curves[3], 0, 1);
    tv01 = end(curves[1], lastV - 1, lastV);
    tv11 = end(curves[3], lastV - 1, lastV);
    tu00 = end(curves[0], 0, 1);
    tu01 = end(curves[2], 0, 1);
    tu10 = end(curves[0], lastU - 1, lastU);
    tu11 = end(curves[2], lastU - 1, lastU);
}

TCoonsPatchReference::TCurveAt TCoonsPatchReference::curve(int k, real t) const {
    const std::vector<TPointL>& c = curves.at(std::size_t(k));
    const int degree = int(c.size()) - 1;
    const std::vector<real> b = bernstein(degree, t), lower = bernstein(degree - 1, t);
    TCurveAt at{origin, origin};
    for (int i = 0; i <= degree; ++i)
        addScaled(at.point, b.at(std::size_t(i)), c.at(std::size_t(i)));
    for (int i = 0; i < degree; ++i)
        addScaled(at.slope, lower.at(std::size_t(i)),
                  c.at(std::size_t(i) + 1) - c.at(std::size_t(i)));
    at.slope = real(degree) * at.slope;
    return at;
}

// S = Σ_b h_b(v)·A_b(u) + Σ_a h_a(u)·B_a(v) − Σ_a Σ_b h_a(u)·h_b(v)·M_ab: the boundaries v = 0
// and v = 1 with the tangents across them, blended in v; the same in u; less the bicubic
// Hermite patch of the corner points and tangents, whose twists are zero.
TSample TCoonsPatchReference::at(double u, double v) const {
    const THermite hu = hermite(u), hv = hermite(v);
    const TCurveAt c0 = curve(0, u), c1 = curve(1, v), c2 = curve(2, u), c3 = curve(3, v);
    // Blends the corner tangents with h0 and h3 along the other parameter, which gives the tangent
    // across a boundary and its derivative.
    const std::array<TPointL, 2> tv0{hu.h[0] * tv00 + hu.h[3] * tv10,
                                     hu.slope[0] * tv00 + hu.slope[3] * tv10};
    const std::array<TPointL, 2> tv1{hu.h[0] * tv01 + hu.h[3] * tv11,
                                     hu.slope[0] * tv01 + hu.slope[3] * tv11};
    const std::array<TPointL, 2> tu0{hv.h[0] * tu00 + hv.h[3] * tu01,
                                     hv.slope[0] * tu00 + hv.slope[3] * tu01};
    const std::array<TPointL, 2> tu1{hv.h[0] * tu10 + hv.h[3] * tu11,
                                     hv.slope[0] * tu10 + hv.slope[3] * tu11};
    // Entries follow the Hermite slots: start point, start tangent, end tangent, end point. Curve
    // 0 is therefore the boundary v = 0 and curve 2 the boundary v = 1.
    const std::array<TPointL, 4> acrossV{c0.point, tv0[0], tv1[0], c2.point};
    const std::array<TPointL, 4> acrossVSlope{c0.slope, tv0[1], tv1[1], c2.slope};
    const std::array<TPointL, 4> acrossU{c1.point, tu0[0], tu1[0], c3.point};
    const std::array<TPointL, 4> acrossUSlope{c1.slope, tu0[1], tu1[1], c3.slope};

    const TPointL& p00 = curves[0].front();
    const TPointL& p10 = curves[0].back();
    const TPointL& p01 = curves[2].front();
    const TPointL& p11 = curves[2].back();
    // Rows are the u Hermite slots and columns the v slots. The four inner zeros are the twists.
    const std::array<std::array<TPointL, 4>, 4> corners{{{p00, tv00, tv01, p01},
                                                         {tu00, origin, origin, tu01},
                                                         {tu10, origin, origin, tu11},
                                                         {p10, tv10, tv11, p11}}};
    TPointL s12 = origin, s12u = origin, s12v = origin;
    for (std::size_t a = 0; a < 4; ++a)
        for (std::size_t b = 0; b < 4; ++b) {
            const TPointL& c = corners.at(a).at(b);
            addScaled(s12, (hu.h.at(a) * hv.h.at(b)), c);
            addScaled(s12u, (hu.slope.at(a) * hv.h.at(b)), c);
            addScaled(s12v, (hu.h.at(a) * hv.slope.at(b)), c);
        }

    // In su and sv, the slope basis replaces h in whichever parameter is being differentiated,
    // term by term.
    const TPointL s = (combine(hv.h, acrossV) + combine(hu.h, acrossU)) - s12;
    const TPointL su = (combine(hv.h, acrossVSlope) + combine(hu.slope, acrossU)) - s12u;
    const TPointL sv = (combine(hv.slope, acrossV) + combine(hu.h, acrossUSlope)) - s12v;
    // The homogeneous Coons sum is projected and given its normal in the same way as the tensor
    // patch.
    return rationalSample(s, su, sv);
}

} // namespace reference
