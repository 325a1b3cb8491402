#ifndef TESSALINE_RATIONAL_DERIVATIVE_H
#define TESSALINE_RATIONAL_DERIVATIVE_H

#include "point4.h"

// The derivative of a rational blend (1 - t)·a + t·b of degree n at s = the blended point:
// n·w(a)·w(b)/w(s)² · (b/w(b) − a/w(a)), a zero weight of s counting as 1. Next to a point
// at infinity this takes the quotient rule n·(w(a)·b − w(b)·a)/w(s)² instead, which is the
// true derivative there as well.
TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, double n, const TPoint4& s);

// The derivative of the rational point s / w(s) from the homogeneous derivative ds by the
// quotient rule, (ds − ds.w·ŝ) / w(s), given ŝ = s / w(s) and w(s) ≠ 0; its w is 0. It is the
// value rationalDerivative gives wherever w(s) ≠ 0, reached without the last de Casteljau
// level: a sampler that sums ds from the differences of neighbouring control points keeps
// the accuracy of those differences, which two separately rounded last-level points lose.
inline TPoint4 quotientRuleDerivative(const TPoint4& divided, double weight,
                                      const TPoint4& derivative) {
    const double k = 1 / weight;
    return {k * (derivative.x - derivative.w * divided.x),
            k * (derivative.y - derivative.w * divided.y),
            k * (derivative.z - derivative.w * divided.z), 0.0};
}

#endif
