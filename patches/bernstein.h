#ifndef TESSALINE_BERNSTEIN_H
#define TESSALINE_BERNSTEIN_H

#include "gridView.h"
#include "point4.h"

#include <cstddef>
#include <vector>

// The Bernstein polynomials of one degree n at a list of parameters, for samplers that
// evaluate many points of one net: B^n_i(t), the values B^(n-1)_i(t) of one degree less
// (the two points of the last de Casteljau level are sums with those), and the derivatives
// dB^n_i/dt = n·(B^(n-1)_(i-1) − B^(n-1)_i). They are built by the recurrence that mirrors
// de Casteljau, so that t = 0 and t = 1 give exactly 0 and 1 and zero weights stay exact.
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

// The n parameters from start to end that a sample grid takes in one direction:
// start + (k / (n − 1))·(end − start), k = 0 … n − 1.
std::vector<double> sampleParameters(double start, double end, std::size_t n);

// Samples of a Bézier curve at s / (count - 1), s = 0 … count - 1, each divided by w;
// none when count < 2.
std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count);

#endif
