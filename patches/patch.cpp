/*
 * Holds the sample count that every surface kind shares and evaluates Bézier curves on homogeneous
 * points by repeated lerp. setSamples stores the new count before it calls the virtual
 * samplesChanged hook, whose base version does nothing.
 */
#include "patch.h"

#include <string>

void requirePositive(double value) {
    if (value <= 0)
        throw std::string(messages::positiveValueRequired);
}

TPatch::TPatch() : sampleCount(20) {}

TPatch::~TPatch() = default;

void TPatch::setSamples(int n) {
    if (n == sampleCount)
        return;
    const int oldCount = sampleCount;
    sampleCount = n;
    samplesChanged(oldCount, n);
}

void TPatch::samplesChanged(int, int) {}

TPoint4 TPatch::bezierCurvePoint(double t, const std::vector<TPoint4>& points) {
    TPoint4 derivative{};
    return bezierCurvePoint(t, points, derivative);
}

TPoint4 TPatch::bezierCurvePoint(double t, const std::vector<TPoint4>& points,
                                 TPoint4& derivative) {
    const TPoint4 zero{0, 0, 0, 0};
    if (points.empty()) {
        derivative = zero;
        return zero;
    }
    if (points.size() == 1) {
        derivative = zero;
        return points.front();
    }
    // Reduce a copy level by level until two points are left; their difference gives
    // the derivative, their blend the point.
    std::vector<TPoint4> q = points;
    // For four points the levels left = 4 and 3 run, leaving q[0] and q[1] as the last two; the
    // derivative is then 3·(q[1] − q[0]).
    for (std::size_t left = q.size(); left > 2; --left)
        for (std::size_t k = 0; k + 1 < left; ++k)
            q[k] = lerp(q[k], q[k + 1], t);
    derivative = static_cast<double>(points.size() - 1) * (q[1] - q[0]);
    return lerp(q[0], q[1], t);
}
