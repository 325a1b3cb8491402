#ifndef TESSALINE_NURBS_NETS_H
#define TESSALINE_NURBS_NETS_H

// Spans and presets shared by the NURBS patch's tests.

#include "nurbsPatch.h"
#include "testSupport.h"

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

#endif
