/*
 * Picks the control point nearest to the line of a ray: each point, divided by its weight, is
 * projected onto the line, and the smallest squared distance so far is kept with its index until
 * result weighs it against the tolerance.
 */
#include "picking.h"

#include "smallMath.h"

// best starts at 10000, so a point whose squared distance is not below it never becomes a
// candidate, whatever the tolerance.
TNearestPointSearch::TNearestPointSearch(const TPoint4& origin, const TPoint4& direction)
    : origin(origin), direction(direction),
      lengthSquared((sqr(direction.x) + sqr(direction.y)) + sqr(direction.z)), best(10000.0),
      found(false), candidate(0) {}

void TNearestPointSearch::consider(unsigned index, const TPoint4& point) {
    const TPoint4 p = divideByWeight(point);
    const TPoint4& o = origin;
    const TPoint4& d = direction;
    // The line is not cut at the origin: points behind it count as well.
    const double t = ((p.x - o.x) * d.x + (p.y - o.y) * d.y + (p.z - o.z) * d.z) / lengthSquared;
    const double d2 =
        (sqr(o.x + t * d.x - p.x) + sqr(o.y + t * d.y - p.y)) + sqr(o.z + t * d.z - p.z);
    // A NaN distance never wins.
    if (d2 < best) {
        best = d2;
        found = true;
        candidate = index;
    }
}

TIndex TNearestPointSearch::result(double tolerance) const {
    // The tolerance is squared, so a negative one acts as its absolute value.
    if (found && best <= sqr(tolerance))
        return TIndex(true, candidate);
    return TIndex(false, 0);
}

TIndex findNearestControlPoint(const std::vector<TPoint4>& net, const TPoint4& origin,
                               const TPoint4& direction, double tolerance) {
    if (net.empty())
        return TIndex(false, 0);
    TNearestPointSearch search(origin, direction);
    for (std::size_t i = 0; i < net.size(); ++i)
        search.consider(static_cast<unsigned>(i), net[i]);
    return search.result(tolerance);
}
