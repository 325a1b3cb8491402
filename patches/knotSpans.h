#ifndef TESSALINE_KNOT_SPANS_H
#define TESSALINE_KNOT_SPANS_H

#include <vector>

// The knot spans of one direction of a B-spline surface of the given degree and control
// point count: span s (degree ≤ s < count) runs from knots[s] to knots[s + 1]. The knot
// vector holds count + degree + 1 knots; a shorter one makes these throw
// std::out_of_range.

// Whether span s has two equal knots (an exact comparison): such a span has no piece.
bool isEmptySpan(const std::vector<double>& knots, unsigned s);

// The spans degree … count − 1 whose two knots differ, in ascending order.
std::vector<unsigned> nonEmptySpans(const std::vector<double>& knots, unsigned degree,
                                    unsigned count);

// The 2·degree + 2 knots knots[s − degree] … knots[s + degree + 1] around span s; the span's
// own ends sit at positions degree and degree + 1. Needs degree ≤ s.
std::vector<double> knotWindow(const std::vector<double>& knots, unsigned s, unsigned degree);

// The span that holds t: the last s in degree … count − 1 with knots[s] ≤ t, or degree when
// there is none. It never passes the last span, since a huge or infinite end knot can
// swallow a back-off at the domain end. The knots must be in order (a NaN knot gives some
// span of the range).
unsigned spanHolding(const std::vector<double>& knots, unsigned degree, unsigned count, double t);

// The replacement for a knot that would break the order: the next whole number above
// previous, or the next double up where adding 1 no longer changes previous (from 2^53 on).
double knotAfter(double previous);

#endif
