#include "patch.h"

#include <string>

TIndex::TIndex(bool valid, unsigned index) : valid(valid), value(index) {}

bool TIndex::operator==(const TIndex& other) const {
    if (!valid || !other.valid)
        return valid == other.valid;
    return value == other.value;
}

bool TIndex::operator!=(const TIndex& other) const {
    return !(*this == other);
}

TBarycentric::TBarycentric(double u, double v) : uValue(u), vValue(v), wValue((1 - u) - v) {}

void TBarycentric::setU(double x) {
    uValue = x;
    wValue = (1 - x) - vValue;
}

void TBarycentric::setV(double x) {
    vValue = x;
    wValue = (1 - uValue) - x;
}

void TBarycentric::setW(double x) {
    wValue = x;
    vValue = (1 - uValue) - x;
}

double absolute(double x) {
    return x < 0 ? -x : x;
}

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
    for (std::size_t left = q.size(); left > 2; --left)
        for (std::size_t k = 0; k + 1 < left; ++k)
            q[k] = lerp(q[k], q[k + 1], t);
    derivative = static_cast<double>(points.size() - 1) * (q[1] - q[0]);
    return lerp(q[0], q[1], t);
}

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

TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, double n, const TPoint4& s) {
    const double denominator = s.w != 0.0 ? sqr(s.w) : 1.0;
    if ((a.w == 0.0) != (b.w == 0.0) && s.w != 0.0) {
        const TPoint4 difference = a.w * b - b.w * a;
        return {n * difference.x / denominator, n * difference.y / denominator,
                n * difference.z / denominator, 0.0};
    }
    const double ka = a.w != 0.0 ? a.w : 1.0;
    const double kb = b.w != 0.0 ? b.w : 1.0;
    const TPoint4 difference = divideByWeight(b) - divideByWeight(a);
    auto scaled = [&](double c) { return c * n * kb * ka / denominator; };
    return {scaled(difference.x), scaled(difference.y), scaled(difference.z), scaled(difference.w)};
}

TPoint4 rationalNormal(const TPoint4& ua, const TPoint4& ub, double nu, const TPoint4& va,
                       const TPoint4& vb, double nv, const TPoint4& s) {
    if (ua.w == 0.0 || ub.w == 0.0 || va.w == 0.0 || vb.w == 0.0 || s.w == 0.0)
        return cross(rationalDerivative(ua, ub, nu, s), rationalDerivative(va, vb, nv, s));
    const double w2 = s.w * s.w;
    return cross((nu / w2) * (ua.w * ub - ub.w * ua), (nv / w2) * (va.w * vb - vb.w * va));
}

void TBernsteinTable::compute(int degree, const std::vector<double>& at) {
    n = static_cast<std::size_t>(degree);
    count = at.size();
    parameters = at;
    values.resize(count * (n + 1));
    lowerValues.resize(count * n);
    derivatives.resize(count * (n + 1));
    const TGridView value(values, n + 1), lowerValue(lowerValues, n),
        derivative(derivatives, n + 1);
    std::vector<double> b(n + 1);
    for (std::size_t s = 0; s < count; ++s) {
        const double t = at[s];
        // Degree by degree, from B^0 = 1: B^d_i = (1 − t)·B^(d-1)_i + t·B^(d-1)_(i-1).
        b.at(0) = 1;
        for (std::size_t d = 1; d <= n; ++d) {
            if (d == n)
                for (std::size_t i = 0; i < n; ++i)
                    lowerValue.at(i, s) = b.at(i);
            b.at(d) = t * b.at(d - 1);
            for (std::size_t i = d - 1; i > 0; --i)
                b.at(i) = (1 - t) * b.at(i) + t * b.at(i - 1);
            b.at(0) = (1 - t) * b.at(0);
        }
        for (std::size_t i = 0; i <= n; ++i) {
            value.at(i, s) = b.at(i);
            const double left = i > 0 ? lowerValue.at(i - 1, s) : 0.0;
            const double right = i < n ? lowerValue.at(i, s) : 0.0;
            derivative.at(i, s) = n > 0 ? double(n) * (left - right) : 0.0;
        }
    }
}

TPoint4 TBernsteinTable::point(std::size_t s, const std::vector<TPoint4>& points, std::size_t first,
                               std::size_t step) const {
    TPoint4 sum{0, 0, 0, 0};
    for (std::size_t i = 0; i <= n; ++i)
        sum = sum + value(s, i) * points.at(first + i * step);
    return sum;
}

std::vector<double> sampleParameters(double start, double end, std::size_t n) {
    std::vector<double> t(n);
    for (std::size_t k = 0; k < n; ++k)
        t.at(k) = start + (double(k) / double(n - 1)) * (end - start);
    return t;
}

std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count) {
    std::vector<TPoint4> samples;
    // Below two samples there is no parameter step to take.
    if (count < 2)
        return samples;
    const std::size_t n = static_cast<std::size_t>(count);
    // No control points: the curve is the zero point, as bezierCurvePoint has it.
    if (polygon.empty())
        return std::vector<TPoint4>(n, TPoint4{0, 0, 0, 0});
    TBernsteinTable table;
    table.compute(static_cast<int>(polygon.size()) - 1, sampleParameters(0, 1, n));
    for (std::size_t s = 0; s < n; ++s)
        samples.push_back(divideByWeight(table.point(s, polygon)));
    return samples;
}
