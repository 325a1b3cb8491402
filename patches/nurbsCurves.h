#ifndef TESSALINE_NURBS_CURVES_H
#define TESSALINE_NURBS_CURVES_H

// The iso-curves of the NURBS patch: the net reduced across one direction to the de Boor
// points of the curve along the other, the Bézier pieces of that curve over its spans (the
// polygons, and what the strips are sampled from), and the strips themselves.

#include "bernstein.h"
#include "point4.h"

#include <cstddef>
#include <vector>

// Σ c[b]·net[start + b·stride], b < width: a line of a net reduced by one direction's basis
// values (or derivatives) at one parameter. Throws std::out_of_range past the net.
TPoint4 contractLine(const std::vector<TPoint4>& net, std::size_t start, std::size_t stride,
                     const double* c, std::size_t width);

// One direction of a net as its iso-curves read it: the curve along it has the degree over
// knots (count + degree + 1 of them), and its count points stand stride apart in the net;
// across it, the span that the curve lies in starts at line first, the lines acrossStride
// apart.
struct TCurveDirection {
    unsigned degree;
    const std::vector<double>& knots;
    std::size_t count;
    std::size_t stride;
    std::size_t first;
    std::size_t acrossStride;
};

// The count de Boor points of the curve along a direction: every line of the net across it
// reduced with c, width coefficients (the other direction's basis at the curve's parameter).
std::vector<TPoint4> curvePoints(const std::vector<TPoint4>& net, const TCurveDirection& along,
                                 const double* c, std::size_t width);

// The Bézier control points over the span [window[degree], window[degree + 1]] of the curve
// whose de Boor points for that span are d[0 … degree]: point k is the blossom at k copies of
// the span's end and degree − k copies of its start. The start is inserted degree times, then
// the end, each by one de Boor triangle. d must hold degree + 1 points and window
// 2·degree + 2 knots (std::out_of_range otherwise); the span must not be empty.
std::vector<TPoint4> bezierPiece(const std::vector<TPoint4>& d, const std::vector<double>& window,
                                 unsigned degree);

// The Bézier piece over span s (degree ≤ s < count, not empty) of the curve with the de
// Boor points curve (count of them).
std::vector<TPoint4> curvePiece(const std::vector<TPoint4>& curve, const TCurveDirection& along,
                                unsigned s);

// Bernstein tables kept by their degree and parameter lists: on spans of equal length the
// strips' span-local parameters agree, so one table serves all of them, in both directions
// when the degrees agree too. A table handed out stays valid only until the next one is
// made.
class TBernsteinTables {
public:
    const TBernsteinTable& at(unsigned degree, const std::vector<double>& parameters);

private:
    std::vector<TBernsteinTable> tables;
};

// The strips of the curve along a direction, one per non-empty span, each of n vertices
// spread over its span as sampleParameters spreads them, the last one backOff short of the
// end, evaluated on the span's Bézier piece and divided by the weight. n ≥ 2.
std::vector<std::vector<TPoint4>> curveStrips(const std::vector<TPoint4>& curve,
                                              const TCurveDirection& along, int n, double backOff,
                                              TBernsteinTables& tables);

#endif
