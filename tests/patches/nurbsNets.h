#ifndef TESSALINE_NURBS_NETS_H
#define TESSALINE_NURBS_NETS_H

// Spans and presets shared by the NURBS patch's tests.

#include "nurbsPatch.h"
#include "testSupport.h"

#include <cmath>
#include <vector>

// The knot window and local net of one span pair, built from the public interface.
struct Span {
    std::vector<double> uWindow, vWindow;
    std::vector<TPoint4> net;
};

inline Span spanData(const TNurbsPatch& patch, int s, int t) {
    const int p = patch.degree(0), q = patch.degree(1);
    const int countU = int(patch.controlPointCount(0));
    Span span;
    for (int k = s - p; k <= s + p + 1; ++k)
        span.uWindow.push_back(patch.knot(0, k));
    for (int k = t - q; k <= t + q + 1; ++k)
        span.vWindow.push_back(patch.knot(1, k));
    for (int b = 0; b <= q; ++b)
        for (int a = 0; a <= p; ++a)
            span.net.push_back(
                patch.controlPoint(at(unsigned((s - p + a) + (t - q + b) * countU))));
    return span;
}

inline const TPoint4 sphereCentre{0.5, 0.5, 0, 1};

// The sphere preset of radius 0.5 about sphereCentre, loaded after the sample count.
inline TNurbsPatch sphere(int samples = 20) {
    TNurbsPatch patch;
    patch.setSamples(samples);
    patch.loadSpherePreset(0.5, sphereCentre);
    return patch;
}

// A smooth bumpy net over the unit square with weights between 0.5 and 2, stored
// homogeneous: positions within ±1, a well-conditioned rational net.
inline void makeRational(TNurbsPatch& patch) {
    const unsigned countU = patch.controlPointCount(0), countV = patch.controlPointCount(1);
    for (unsigned j = 0; j < countV; ++j)
        for (unsigned i = 0; i < countU; ++i) {
            const unsigned index = i + j * countU;
            const TPoint4 flat = patch.controlPoint(TIndex(true, index));
            const double w = 0.5 + 1.5 * (0.5 + 0.5 * std::sin(1.7 * i + 2.3 * j));
            const double z = 0.3 * std::cos(0.9 * i - 1.3 * j);
            patch.setControlPoint(TIndex(true, index), {flat.x * w, flat.y * w, z * w, w});
        }
}

// A countU × countV net of degrees p and q on the default knots, rational or flat.
inline TNurbsPatch netOf(unsigned countU, unsigned countV, int p, int q, bool rational) {
    TNurbsPatch patch;
    patch.setControlPointCount(0, countU);
    patch.setControlPointCount(1, countV);
    patch.setDegree(0, p);
    patch.setDegree(1, q);
    if (rational)
        makeRational(patch);
    return patch;
}

inline void setKnots(TNurbsPatch& patch, int dir, const std::vector<double>& knots) {
    for (std::size_t i = 0; i < knots.size(); ++i)
        patch.setKnot(dir, int(i), knots[i]);
}

// The knot vector of a direction as the patch holds it.
inline std::vector<double> knotsOf(const TNurbsPatch& patch, int dir) {
    std::vector<double> knots;
    for (int i = 0; i < patch.knotCount(dir); ++i)
        knots.push_back(patch.knot(dir, i));
    return knots;
}

// Sample l of n over span s as the sampling places it: the last one 1e-7 inside.
inline double sampleAt(const TNurbsPatch& patch, int dir, unsigned s, int l, int n) {
    const double a = patch.knot(dir, int(s)), b = patch.knot(dir, int(s) + 1);
    const double t = a + (b - a) * (double(l) / double(n - 1));
    return l == n - 1 ? t - 1e-7 : t;
}

#endif
