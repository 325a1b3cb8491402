#ifndef TESSALINE_LONG_DOUBLE_REFERENCE_H
#define TESSALINE_LONG_DOUBLE_REFERENCE_H

// Surface points and normals in long double, written from the definitions and not from the
// evaluators they measure: Bernstein polynomials as binomial coefficients times powers,
// derivatives as sums over the differences of neighbouring control points, the quotient
// rule of a rational surface, and the Coons formula from its boundary curves and Hermite
// blends. Eleven more bits than double make them the measure of how close a double
// evaluation comes to the surface its data defines.

#include "point4.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cstddef>
#include <ostream>
#include <vector>

class TBezierPatch;
class TBezierTriangle;
class TCoonsPatch;

namespace reference {

using real = long double;

struct TPointL {
    real x, y, z, w;
};

inline TPointL lift(const TPoint4& p) {
    return {p.x, p.y, p.z, p.w};
}

inline TPointL operator+(const TPointL& a, const TPointL& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

inline TPointL operator-(const TPointL& a, const TPointL& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline TPointL operator*(real s, const TPointL& p) {
    return {s * p.x, s * p.y, s * p.z, s * p.w};
}

// The point of a surface, divided by its weight, and its normal, the cross product of the
// two derivatives d1 and d2 that each kind takes for it. size1 and size2 are the sizes of
// the sums d1 and d2 are, over the differences of neighbouring control points, each term
// taken by its absolute value: where the terms cancel, a derivative found in double is not
// expected nearer than a few ε of that size. Where a kind has no such measure, they are
// |d1| and |d2|.
struct TSample {
    TPointL point;
    TPointL normal;
    TPointL d1, d2;
    real size1, size2;
};

// A difference of neighbouring control points by what it adds to the size of a derivative
// of a rational patch: the length of its x, y, z, and the absolute value of its w, which
// the quotient rule multiplies by the point.
struct TDifferenceSize {
    real position = 0, weight = 0;
};

// B^n_i(t) = C(n, i)·t^i·(1 − t)^(n − i), i = 0 … n.
std::vector<real> bernstein(int n, real t);

// The angle in radians between the x, y, z of v and of the reference direction.
real angle(const TPoint4& v, const TPointL& reference);
// |p − reference| / (1 + |reference|) over x, y, z: the measure of the oracle comparisons.
real pointError(const TPoint4& p, const TPointL& reference);

// The worst errors against the reference of one way of sampling, over the samples it saw.
// The normal's error is taken twice: as its angle, and scaled by the condition of the
// normal at the sample, |d1 × d2| / (size1·|d2| + |d1|·size2). Where the derivatives
// nearly cancel or lie nearly parallel, the rounding that any evaluation in double must make
// already turns the normal by about ε times the inverse of that; which of two equally good
// evaluations lands nearer there is chance. The scaled error leaves that out and keeps
// what a less accurate derivative shows.
struct TAccuracy {
    real point = 0;
    real normal = 0;
    real scaledNormal = 0;

    void add(const TPoint4& point, const TPoint4& normal, const TSample& reference);
};

std::ostream& operator<<(std::ostream& out, const TAccuracy& accuracy);

// A sample point within pointTolerance·(1 + |reference|) of the reference, and its normal's
// scaled error within scaledNormalTolerance: a wrong formula shows by orders of magnitude
// more, the rounding of the evaluations in double stays below them.
inline constexpr real pointTolerance = 1e-13;
inline constexpr real scaledNormalTolerance = 1e-12;
::testing::AssertionResult nearTheReference(const TPoint4& point, const TPoint4& normal,
                                            const TSample& reference);

// The fast path's normals no more than twice as far from the reference as the oracle's,
// by the scaled error. A small fraction of a rounding counts as none: on flat nets the
// oracle may be exact and the fast path a few bits off.
inline constexpr real roundingFloor = DBL_EPSILON / 64;
::testing::AssertionResult asAccurateAs(const TAccuracy& fast, const TAccuracy& oracle);

// The tensor-product patch P(u, v) = Σ B^m_i(u)·B^n_j(v)·P_ij with its normal, the cross
// product of the partial derivatives of P / w (quotient rule, w ≠ 0). A row holds what all
// samples of one v share: every column summed at v.
class TBezierPatchReference {
public:
    explicit TBezierPatchReference(const TBezierPatch& patch);

    class TRow {
    public:
        TSample at(double u) const;

    private:
        friend class TBezierPatchReference;
        int m = 0, n = 0;
        std::vector<TPointL> columns; // Σ_j B^n_j(v)·P_ij
        std::vector<TPointL> columnSlopes; // ∂/∂v of the same: n·Σ_j B^(n-1)_j(v)·(P_i,j+1 − P_ij)
        // The sizes of the differences along u and along v, summed in v as those.
        std::vector<TDifferenceSize> uDifferenceSizes, vDifferenceSizes;
    };

    TRow row(double v) const;
    TSample at(double u, double v) const { return row(v).at(u); }

private:
    int m, n;
    std::vector<TPointL> net; // (i, j) at i + j·(m + 1)
};

// The triangle P(u, v, w) = Σ n!/(i! k! j!)·u^i·v^k·w^j·P_kj, i = n − k − j, and the cross
// product of its directional derivatives d1 = ∂P/∂v − ∂P/∂u and d2 = ∂P/∂w − ∂P/∂v, taken
// from the differences of the neighbouring control points. The normal is that of the
// homogeneous polynomial, as the triangle defines it.
class TBezierTriangleReference {
public:
    explicit TBezierTriangleReference(const TBezierTriangle& triangle);

    // At (u, v, 1 − u − v), the third weight taken exactly.
    TSample at(double u, double v) const;

private:
    int n;
    std::vector<TPointL> net;            // (k, j) row after row, rows j = 0 … n
    std::vector<TPointL> towardsV;       // P(k + 1, j) − P(k, j) over the net of degree n − 1
    std::vector<TPointL> towardsW;       // P(k, j + 1) − P(k + 1, j)
    std::vector<real> sizesV, sizesW;    // their lengths
    std::vector<real> coefficients;      // n!/(i! k! j!) in the order of net
    std::vector<real> lowerCoefficients; // (n − 1)!/(i! k! j!) in the order of towardsV
};

// The bicubically blended Coons patch over the four boundary curves, as its definition
// reads: the two ruled Hermite blends less the blend of the corner curves, with the
// corner tangents the end derivatives of the curves and zero twists. The sample point is
// the blend divided by its weight; the normal that of the divided surface.
class TCoonsPatchReference {
public:
    explicit TCoonsPatchReference(const TCoonsPatch& patch);

    TSample at(double u, double v) const;

private:
    struct TCurveAt {
        TPointL point, slope;
    };
    TCurveAt curve(int k, real t) const;

    int n, m;
    std::array<std::vector<TPointL>, 4> curves;
    // Along v at the corners (0, 0), (1, 0), (0, 1), (1, 1), then along u at (0, 0), (0, 1),
    // (1, 0), (1, 1).
    TPointL tv00, tv10, tv01, tv11, tu00, tu01, tu10, tu11;
};

} // namespace reference

#endif
