#ifndef TESSALINE_BEZIER_TRIANGLE_NETS_H
#define TESSALINE_BEZIER_TRIANGLE_NETS_H

// Nets and cases shared by the Bézier triangle's model and draw tests.

#include "bezierTriangle.h"
#include "testSupport.h"

#include <cmath>
#include <cstddef>
#include <vector>

// The height of the default net's equilateral triangle.
inline const double halfSqrt3 = std::sqrt(3.0) / 2;

inline int netSize(int n) {
    return (n + 1) * (n + 2) / 2;
}

// A curved, rational net of the triangle's degree: heights and weights differ from point
// to point.
inline void makeRational(TBezierTriangle& triangle) {
    const int count = netSize(triangle.degree(0));
    for (int i = 0; i < count; ++i) {
        const double weight = 0.5 + 0.25 * (i % 3);
        const TPoint4 p = triangle.controlPoint(at(unsigned(i)));
        triangle.setControlPoint(at(unsigned(i)),
                                 {weight * p.x, weight * p.y, weight * (0.3 * i - 0.7), weight});
    }
}

// A highlight at a corner of a net of degree n, the iso-curve that collapses there onto
// the corner's control point, and that control point.
struct CornerCase {
    TBarycentric highlight;
    std::size_t curve;
    int corner;
};

inline std::vector<CornerCase> cornerCases(int n) {
    return {{TBarycentric(1, 0), 0, 0},
            {TBarycentric(0, 1), 1, n},
            {TBarycentric(0, 0), 2, netSize(n) - 1}};
}

#endif
