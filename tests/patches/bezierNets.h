#ifndef TESSALINE_BEZIER_NETS_H
#define TESSALINE_BEZIER_NETS_H

// Hard nets for comparing the Bézier patch's fast paths with its per-point algorithms.

#include "bezierPatch.h"
#include "testSupport.h"

#include <gtest/gtest.h>

#include <random>

// A net of the given degrees with positions in [-1, 2]³ and weights in [0.5, 2], the same
// for every run.
inline TBezierPatch rationalNet(int degreeU, int degreeV, unsigned seed) {
    TBezierPatch patch;
    patch.setDegree(0, degreeU);
    patch.setDegree(1, degreeV);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> position(-1, 2), weight(0.5, 2);
    const unsigned count = unsigned((degreeU + 1) * (degreeV + 1));
    for (unsigned i = 0; i < count; ++i) {
        const double w = weight(random);
        const double x = position(random), y = position(random), z = position(random);
        patch.setControlPoint(TIndex(true, i), {w * x, w * y, w * z, w});
    }
    return patch;
}

// A rational 4 × 3 net with points at infinity: one inside, one on the edge v = 0, a whole
// column, as the cyclide's semicircles have them, and a corner, where the sample itself
// lies at infinity.
inline TBezierPatch netWithPointsAtInfinity() {
    TBezierPatch patch = rationalNet(4, 3, 7);
    for (unsigned index : {6u, 2u, 3u, 8u, 13u, 18u, 0u})
        patch.setControlPoint(TIndex(true, index), {0.3, -0.8, 0.5, 0});
    return patch;
}

#endif
