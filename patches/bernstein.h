#ifndef TESSALINE_BERNSTEIN_H
#define TESSALINE_BERNSTEIN_H

#include "gridView.h"
#include "point4.h"

#include <cstddef>
#include <vector>

// Two evaluators of the Bernstein polynomials B^n_i(t) = C(n, i)·t^i·(1 − t)^(n − i):
// - TBernsteinTable, for a grid: many parameters of one degree, known ahead and read again
//   along every row or column. Each costs O(n²), by the recurrence that mirrors de Casteljau.
// - bernsteinValues, for a parameter that changes at every sample (the triangle's rows):
//   O(n), as a product started at the end nearer to t.
// Both give exactly 0 and 1 at t = 0 and t = 1, so that zero weights stay exact; their
// values differ from each other in the last bits.

// The table: B^n_i(t), the values B^(n-1)_i(t) of one degree less (the two points of the last
// de Casteljau level are sums with those, and so are derivatives taken from the differences
// of neighbouring control points), and the derivatives dB^n_i/dt = n·(B^(n-1)_(i-1) −
// B^(n-1)_i).
class TBernsteinTable {
public:
    // Recomputes the table; the storage of the last one is reused. degree ≥ 0.
    void compute(int degree, const std::vector<double>& parameters);

    int degree() const { return static_cast<int>(n); }
    std::size_t size() const { return count; }
    double parameter(std::size_t s) const { return parameters.at(s); }
    // B^n_i(t_s), i = 0 … n.
    double value(std::size_t s, std::size_t i) const {
        return TGridView(values, n + 1, count).at(i, s);
    }
    // B^(n-1)_i(t_s), i = 0 … n − 1; there are none for degree 0.
    double lowerValue(std::size_t s, std::size_t i) const {
        return TGridView(lowerValues, n, count).at(i, s);
    }
    // dB^n_i/dt at t_s, i = 0 … n.
    double derivative(std::size_t s, std::size_t i) const {
        return TGridView(derivatives, n + 1, count).at(i, s);
    }
    // Σ B^n_i(t_s)·points[first + i·step], i = 0 … n: the point at t_s of the Bézier curve
    // whose control points stand that far apart in points (a row or a column of a net).
    TPoint4 point(std::size_t s, const std::vector<TPoint4>& points, std::size_t first = 0,
                  std::size_t step = 1) const;

private:
    std::size_t n = 0;
    std::size_t count = 0;
    std::vector<double> parameters;
    // One row per parameter: entry (i, s) of each table belongs to t_s.
    std::vector<double> values;
    std::vector<double> lowerValues;
    std::vector<double> derivatives;
};

// The m + 1 values B^m_k(t), k = 0 … m, into values (resized). Each comes from the one
// before it, starting at the end nearer to t: inside [0, 1] that start is at least 2^-m and
// the ratio at most 1. m ≥ 0.
void bernsteinValues(int m, double t, std::vector<double>& values);

// The values of one degree more from lower = B^(m-1)_k(t), k = 0 … m − 1, by one step of the
// recurrence: B^m_k = (1 − t)·B^(m-1)_k + t·B^(m-1)_(k-1); m ≥ 1. Exact where lower is
// (t = 0 and t = 1). Inline, as the next one: the triangle's sampler calls both at every
// sample.
inline void raiseBernsteinValues(double t, const std::vector<double>& lower,
                                 std::vector<double>& values) {
    const std::size_t m = lower.size();
    values.resize(m + 1);
    values.at(0) = (1 - t) * lower.at(0);
    for (std::size_t k = 1; k < m; ++k)
        values.at(k) = (1 - t) * lower.at(k) + t * lower.at(k - 1);
    values.at(m) = t * lower.at(m - 1);
}

// Σ basis[i]·points[i]: the point of the Bézier curve with these control points at the
// parameter whose Bernstein values are basis. basis holds at least points.size() values;
// points is not empty.
inline TPoint4 bernsteinPoint(const std::vector<double>& basis,
                              const std::vector<TPoint4>& points) {
    TPoint4 sum = basis.at(0) * points.at(0);
    for (std::size_t i = 1; i < points.size(); ++i)
        sum = sum + basis.at(i) * points.at(i);
    return sum;
}

// The n parameters from start to end that a sample grid takes in one direction:
// start + (k / (n − 1))·(end − start), k = 0 … n − 1.
std::vector<double> sampleParameters(double start, double end, std::size_t n);

// Samples of a Bézier curve at s / (count - 1), s = 0 … count - 1, each divided by w;
// none when count < 2.
std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count);

#endif
