#include "nurbsCurves.h"

#include "knotSpans.h"
#include "nurbsSampling.h"
#include "sizeCheck.h"

#include <utility>

TPoint4 contractLine(const std::vector<TPoint4>& net, std::size_t start, std::size_t stride,
                     const double* c, std::size_t width) {
    TPoint4 sum{0, 0, 0, 0};
    for (std::size_t b = 0; b < width; ++b)
        sum = sum + c[b] * net.at(start + b * stride);
    return sum;
}

std::vector<TPoint4> curvePoints(const std::vector<TPoint4>& net, const TCurveDirection& along,
                                 const double* c, std::size_t width) {
    std::vector<TPoint4> curve(along.count);
    for (std::size_t i = 0; i < along.count; ++i)
        curve[i] = contractLine(net, i * along.stride + along.first * along.acrossStride,
                                along.acrossStride, c, width);
    return curve;
}

std::vector<TPoint4> bezierPiece(const std::vector<TPoint4>& d, const std::vector<double>& window,
                                 unsigned degree) {
    const unsigned p = degree;
    requireSize(d, std::size_t(p) + 1, "fewer de Boor points than the degree needs");
    requireSize(window, 2 * std::size_t(p) + 2, "a knot window shorter than its degree needs");
    const double a = window[p];
    const double b = window[std::size_t(p) + 1];

    // The de Boor triangle at the start a: after r steps point p is the blossom at r copies
    // of a and the knots window[p + 1 … 2p − r]. Taken for r = p … 0 these are the de Boor
    // points of the span once a is a knot p times over.
    std::vector<TPoint4> e(d.begin(), d.begin() + std::ptrdiff_t(p) + 1);
    std::vector<TPoint4> g(e.size());
    g[p] = e[p];
    for (unsigned r = 1; r <= p; ++r) {
        const unsigned i = p - r + 1;
        for (unsigned k = p; k >= r; --k)
            e[k] = lerp(e[k - 1], e[k], deBoorAlpha(a, window[k], window[k + i]));
        g[p - r] = e[p];
    }

    // The triangle at the end b on those points, whose knots below the span are all a: after
    // r steps point r is the blossom at r copies of b and p − r copies of a.
    std::vector<TPoint4> piece(g.size());
    piece[0] = g[0];
    for (unsigned r = 1; r <= p; ++r) {
        const unsigned i = p - r + 1;
        for (unsigned k = p; k >= r; --k)
            g[k] = lerp(g[k - 1], g[k], deBoorAlpha(b, a, window[k + i]));
        piece[r] = g[r];
    }
    return piece;
}

std::vector<TPoint4> curvePiece(const std::vector<TPoint4>& curve, const TCurveDirection& along,
                                unsigned s) {
    const std::size_t first = std::size_t(s) - along.degree;
    requireSize(curve, first + along.degree + 1, "a span reaching past the curve's points");
    const std::vector<TPoint4> local(curve.begin() + std::ptrdiff_t(first),
                                     curve.begin() + std::ptrdiff_t(first + along.degree + 1));
    return bezierPiece(local, knotWindow(along.knots, s, along.degree), along.degree);
}

namespace {

bool sameParameters(const TBernsteinTable& table, const std::vector<double>& t) {
    if (table.size() != t.size())
        return false;
    for (std::size_t s = 0; s < t.size(); ++s)
        if (!(table.parameter(s) == t[s]))
            return false;
    return true;
}

} // namespace

const TBernsteinTable& TBernsteinTables::at(unsigned degree,
                                            const std::vector<double>& parameters) {
    for (const TBernsteinTable& table : tables)
        if (table.degree() == int(degree) && sameParameters(table, parameters))
            return table;
    tables.emplace_back();
    tables.back().compute(int(degree), parameters);
    return tables.back();
}

std::vector<std::vector<TPoint4>> curveStrips(const std::vector<TPoint4>& curve,
                                              const TCurveDirection& along, int n, double backOff,
                                              TBernsteinTables& tables) {
    std::vector<std::vector<TPoint4>> strips;
    for (unsigned s : nonEmptySpans(along.knots, along.degree, unsigned(along.count))) {
        const double a = along.knots.at(s), b = along.knots.at(std::size_t(s) + 1);
        std::vector<double> local = spanParameters(along.knots, s, n, backOff);
        for (double& t : local)
            t = (t - a) / (b - a);
        const std::vector<TPoint4> piece = curvePiece(curve, along, s);
        const TBernsteinTable& table = tables.at(along.degree, local);
        std::vector<TPoint4> strip(local.size());
        for (std::size_t k = 0; k < strip.size(); ++k)
            strip[k] = divideByWeight(table.point(k, piece));
        strips.push_back(std::move(strip));
    }
    return strips;
}
