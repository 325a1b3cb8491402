#ifndef TESSALINE_PICKING_H
#define TESSALINE_PICKING_H

#include "index.h"
#include "point4.h"

#include <vector>

// The search for the control point nearest to the line of a picking ray. Feed it the
// points in the kind's visiting order; of equally near points the first one wins.
class TNearestPointSearch {
public:
    TNearestPointSearch(const TPoint4& origin, const TPoint4& direction);

    // Judges the point at its position divided by w (its raw x, y, z when w is 0).
    void consider(unsigned index, const TPoint4& point);
    // The candidate when its squared distance is within tolerance², else invalid.
    TIndex result(double tolerance) const;

private:
    TPoint4 origin;
    TPoint4 direction;
    double lengthSquared;
    double best;
    bool found;
    unsigned candidate;
};

// The common search over a net of any size whose TIndex is the array index; an empty net,
// or none within tolerance, gives an invalid index. Refuses nothing.
TIndex findNearestControlPoint(const std::vector<TPoint4>& net, const TPoint4& origin,
                               const TPoint4& direction, double tolerance);

#endif
