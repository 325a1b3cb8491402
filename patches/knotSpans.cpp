/*
 * Locates and slices knot spans. Each read goes through at() or requireSize, so a vector that is
 * too short throws instead of being read past its end.
 */
#include "knotSpans.h"

#include "sizeCheck.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

bool isEmptySpan(const std::vector<double>& knots, unsigned s) {
    return knots.at(s) == knots.at(std::size_t(s) + 1);
}

std::vector<unsigned> nonEmptySpans(const std::vector<double>& knots, unsigned degree,
                                    unsigned count) {
    std::vector<unsigned> spans;
    for (unsigned s = degree; s < count; ++s)
        if (!isEmptySpan(knots, s))
            spans.push_back(s);
    return spans;
}

std::vector<double> knotWindow(const std::vector<double>& knots, unsigned s, unsigned degree) {
    // For degree 2 and s = 3, the window is knots[1] … knots[6]: six knots, with end one past the
    // last.
    const std::size_t first = std::size_t(s) - degree;
    const std::size_t end = std::size_t(s) + degree + 2;
    requireSize(knots, end, "knot vector shorter than its spans need");
    return std::vector<double>(knots.begin() + std::ptrdiff_t(first),
                               knots.begin() + std::ptrdiff_t(end));
}

unsigned spanHolding(const std::vector<double>& knots, unsigned degree, unsigned count, double t) {
    // When count ≤ degree + 1, span degree is the only span, so there is nothing to search (for
    // example degree 3 with count 4).
    if (count <= std::size_t(degree) + 1)
        return degree;
    // The starts of the spans after the first: the first of them above t ends the search.
    requireSize(knots, count, "knot vector shorter than its spans need");
    const auto first = knots.begin() + std::ptrdiff_t(degree) + 1;
    const auto last = knots.begin() + std::ptrdiff_t(count);
    // upper_bound finds the first start above t, and the span before it is the answer. For degree
    // 2, count 5, knots 0 0 0 1 2 3 3 3 and t = 1.5, the search over {1, 2} stops at index 4,
    // giving span 3.
    return unsigned(std::upper_bound(first, last, t) - knots.begin()) - 1;
}

double knotAfter(double previous) {
    // Truncated in double precision: any whole number is representable there.
    const double next = std::trunc(previous + 1);
    // For example, 2.5 gives 3 and −1.5 gives 0.
    return next > previous ? next
                           : std::nextafter(previous, std::numeric_limits<double>::infinity());
}
