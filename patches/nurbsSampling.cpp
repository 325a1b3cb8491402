#include "nurbsSampling.h"

#include "bernstein.h"
#include "rationalDerivative.h"
#include "sizeCheck.h"

#include <algorithm>

std::vector<double> spanParameters(const std::vector<double>& knots, unsigned s, int n,
                                   double backOff) {
    std::vector<double> parameters =
        sampleParameters(knots.at(s), knots.at(std::size_t(s) + 1), n > 0 ? std::size_t(n) : 0);
    if (!parameters.empty())
        parameters.back() -= backOff;
    return parameters;
}

namespace {

// The degree + 1 basis values at x and, in lower, those of one degree less (positions
// 1 … degree; lower[0] is 0). Degree by degree from N⁰ = 1 at the span's own position:
// N^i_k = α^i_k·N^(i−1)_k + (1 − α^i_(k+1))·N^(i−1)_(k+1), α^i_k the de Boor α between
// w[k] and w[k + i]. alpha is scratch of degree + 1 entries.
void basisValues(double x, const double* w, unsigned degree, double* n, double* lower,
                 double* alpha) {
    std::fill(n, n + degree + 1, 0.0);
    n[degree] = 1;
    for (unsigned i = 1; i <= degree; ++i) {
        if (i == degree)
            std::copy(n, n + degree + 1, lower);
        const unsigned first = degree - i + 1;
        for (unsigned k = first; k <= degree; ++k)
            alpha[k] = deBoorAlpha(x, w[k], w[k + i]);
        // Position first − 1 only gains; the ones above keep α of their own and gain 1 − α
        // of the next, which is still of the lower degree as k rises.
        n[first - 1] = (1 - alpha[first]) * n[first];
        for (unsigned k = first; k < degree; ++k)
            n[k] = alpha[k] * n[k] + (1 - alpha[k + 1]) * n[k + 1];
        n[degree] *= alpha[degree];
    }
    if (degree == 0)
        lower[0] = 0;
}

} // namespace

TSpanBasis::TSpanBasis(const std::vector<double>& parameters, const std::vector<double>& window,
                       unsigned degree)
    : count(parameters.size()), rowLength(std::size_t(degree) + 1), valueRows(count * rowLength),
      derivativeRows(count * rowLength) {
    requireSize(window, 2 * std::size_t(degree) + 2, "a knot window shorter than its degree needs");
    const double* w = window.data();
    // h·dN_k/dx = degree·h·(N^(d−1)_k / (w[k + d] − w[k]) − N^(d−1)_(k+1) / (w[k + d + 1] −
    // w[k + 1])), the terms of N^(d−1)_0 and N^(d−1)_(d+1) being 0: scale[k] is the factor of
    // N^(d−1)_k, k = 1 … degree, whose knots enclose the non-empty span.
    const double h = w[degree + 1] - w[degree];
    std::vector<double> scale(rowLength + 1, 0.0);
    for (unsigned k = 1; k <= degree; ++k)
        scale[k] = degree * h / (w[k + degree] - w[k]);
    std::vector<double> lower(rowLength + 1, 0.0);
    std::vector<double> alpha(rowLength);
    for (std::size_t l = 0; l < count; ++l) {
        double* n = &valueRows[l * rowLength];
        double* d = &derivativeRows[l * rowLength];
        basisValues(parameters[l], w, degree, n, lower.data(), alpha.data());
        for (unsigned k = 0; k <= degree; ++k)
            d[k] = scale[k] * lower[k] - scale[k + 1] * lower[k + 1];
    }
}

TRationalSample finishSample(const THomogeneousSample& sums) {
    const TPoint4 point = divideByWeight(sums.point);
    const double weight = sums.point.w;
    return {point, quotientRuleDerivative(point, weight, sums.first),
            quotientRuleDerivative(point, weight, sums.second)};
}
