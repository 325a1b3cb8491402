/*
 * Builds Bernstein tables for many parameters at once and samples Bézier curves with them.
 * sampleBezierCurve chains sampleParameters, compute and point; bernsteinValues works alone, one
 * parameter at a time.
 */
#include "bernstein.h"
#include "gridView.h"

void TBernsteinTable::compute(int degree, const std::vector<double>& at) {
    n = static_cast<std::size_t>(degree);
    count = at.size();
    parameters = at;
    values.resize(count * (n + 1));
    lowerValues.resize(count * n);
    derivatives.resize(count * (n + 1));
    const TGridView value(values, n + 1, count), lowerValue(lowerValues, n, count),
        derivative(derivatives, n + 1, count);
    std::vector<double> b(n + 1);
    for (std::size_t s = 0; s < count; ++s) {
        const double t = at[s];
        // Degree by degree, from B^0 = 1: B^d_i = (1 − t)·B^(d-1)_i + t·B^(d-1)_(i-1).
        b.at(0) = 1;
        for (std::size_t d = 1; d <= n; ++d) {
            // At the last step b still holds the degree n − 1 values, so they are copied out
            // before that step overwrites them; for degree 0 the loop never runs.
            if (d == n)
                for (std::size_t i = 0; i < n; ++i)
                    lowerValue.at(i, s) = b.at(i);
            b.at(d) = t * b.at(d - 1);
            // Runs downwards so that b(i − 1) still holds the previous degree's value when b(i)
            // reads it.
            for (std::size_t i = d - 1; i > 0; --i)
                b.at(i) = (1 - t) * b.at(i) + t * b.at(i - 1);
            b.at(0) = (1 - t) * b.at(0);
        }
        for (std::size_t i = 0; i <= n; ++i) {
            value.at(i, s) = b.at(i);
            // Neighbours outside 0 … n − 1 count as 0, so the end derivatives are −n·B^(n-1)_0 and
            // n·B^(n-1)_(n-1).
            const double left = i > 0 ? lowerValue.at(i - 1, s) : 0.0;
            const double right = i < n ? lowerValue.at(i, s) : 0.0;
            derivative.at(i, s) = n > 0 ? double(n) * (left - right) : 0.0;
        }
    }
}

TPoint4 TBernsteinTable::point(std::size_t s, const std::vector<TPoint4>& points, std::size_t first,
                               std::size_t step) const {
    TPoint4 sum{0, 0, 0, 0};
    for (std::size_t i = 0; i <= n; ++i)
        sum = sum + value(s, i) * points.at(first + i * step);
    return sum;
}

void bernsteinValues(int m, double t, std::vector<double>& values) {
    const std::size_t count = static_cast<std::size_t>(m) + 1;
    values.resize(count);
    // Starting at the nearer end keeps the ratio at most 1; at t = 1, s = 0, so only values[m]
    // gets 1 and the rest exactly 0.
    const bool fromStart = t <= 0.5;
    const double s = fromStart ? t : 1 - t;
    const double ratio = s / (1 - s);
    double value = 1;
    for (int k = 0; k < m; ++k)
        value *= 1 - s;
    // Example m = 2, t = 0.25: ratio 1/3, values 0.5625, then 0.5625·(1/3)·2 = 0.375, then
    // 0.375·(1/3)·(1/2) = 0.0625.
    for (int k = 0; k <= m; ++k) {
        values.at(static_cast<std::size_t>(fromStart ? k : m - k)) = value;
        value *= ratio * (m - k) / (k + 1);
    }
}

std::vector<double> sampleParameters(double start, double end, std::size_t n) {
    std::vector<double> t(n);
    for (std::size_t k = 0; k < n; ++k)
        t.at(k) = start + (double(k) / double(n - 1)) * (end - start);
    return t;
}

std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count) {
    std::vector<TPoint4> samples;
    // Below two samples there is no parameter step to take.
    if (count < 2)
        return samples;
    const std::size_t n = static_cast<std::size_t>(count);
    // No control points: the curve is the zero point, as bezierCurvePoint has it.
    if (polygon.empty())
        return std::vector<TPoint4>(n, TPoint4{0, 0, 0, 0});
    TBernsteinTable table;
    table.compute(static_cast<int>(polygon.size()) - 1, sampleParameters(0, 1, n));
    for (std::size_t s = 0; s < n; ++s)
        samples.push_back(divideByWeight(table.point(s, polygon)));
    return samples;
}
