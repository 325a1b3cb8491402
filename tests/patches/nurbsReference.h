#ifndef TESSALINE_NURBS_REFERENCE_H
#define TESSALINE_NURBS_REFERENCE_H

// The NURBS surface at one parameter pair in long double, written from the definitions: the
// B-spline basis by the Cox–de Boor recursion over the whole knot vector, its derivative
// from the basis of one degree less, the quotient rule for the rational surface, and the
// span lengths that make the derivatives span-local. It shares no code with the patch and
// is the reference for normals where evaluate, which takes the derivative as a difference
// of two de Boor points, is itself less accurate than the data allow.

#include "nurbsPatch.h"

#include <array>
#include <vector>

using LongVector = std::array<long double, 3>;

struct ReferenceSample {
    LongVector point; // divided by the weight
    LongVector du;    // span-local: the span's length times ∂/∂u
    LongVector dv;
    LongVector normal() const;
};

// The basis functions of one direction at one parameter, of the piece of one span: the
// values and derivatives of every function of the knot vector (most of them 0).
struct ReferenceBasis {
    unsigned span;
    long double length; // of the span
    std::vector<long double> value;
    std::vector<long double> derivative;
};

// The patch's degrees, knots and net, read once through its public interface.
class ReferenceSurface {
public:
    explicit ReferenceSurface(const TNurbsPatch& patch);

    // The basis of direction dir at x for the piece of span s.
    ReferenceBasis basis(int dir, unsigned s, double x) const;
    // The surface from the two directions' bases; its weight there must not be 0.
    ReferenceSample at(const ReferenceBasis& u, const ReferenceBasis& v) const;
    // The piece of the span pair (s, t) at (u, v).
    ReferenceSample at(unsigned s, unsigned t, double u, double v) const;

private:
    int p, q;
    unsigned countU, countV;
    std::vector<long double> knotsU, knotsV;
    std::vector<std::array<long double, 4>> net;
};

// The angle between a vector and the reference direction, in radians, from atan2 of the
// cross and dot products (accurate for small angles too).
long double angleTo(const TPoint4& vector, const LongVector& reference);

// max over x, y, z of |a − b| / (1 + |b|).
long double relativeError(const TPoint4& point, const LongVector& reference);

// The reference rounded to double, w = 1 for a point and 0 for a vector.
TPoint4 toPoint(const LongVector& v, double w);

#endif
