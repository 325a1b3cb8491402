/*
 * Computes the derivative of a rational blend at its blended point, taking the quotient-rule form
 * when exactly one end lies at infinity and s does not.
 */
#include "rationalDerivative.h"

#include "smallMath.h"

TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, double n, const TPoint4& s) {
    const double denominator = s.w != 0.0 ? sqr(s.w) : 1.0;
    if ((a.w == 0.0) != (b.w == 0.0) && s.w != 0.0) {
        const TPoint4 difference = a.w * b - b.w * a;
        return {n * difference.x / denominator, n * difference.y / denominator,
                n * difference.z / denominator, 0.0};
    }
    const double ka = a.w != 0.0 ? a.w : 1.0;
    const double kb = b.w != 0.0 ? b.w : 1.0;
    const TPoint4 difference = divideByWeight(b) - divideByWeight(a);
    auto scaled = [&](double c) { return c * n * kb * ka / denominator; };
    return {scaled(difference.x), scaled(difference.y), scaled(difference.z), scaled(difference.w)};
}
