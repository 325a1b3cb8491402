#ifndef TESSALINE_POINT4_H
#define TESSALINE_POINT4_H

// A homogeneous point: a point of weight w at (X, Y, Z) is stored as (wX, wY, wZ, w).
// A weight of 0 marks a point at infinity whose x, y, z are a direction.
struct TPoint4 {
    double x;
    double y;
    double z;
    double w;
};

// Arithmetic on all four components, as the evaluators work on homogeneous points. These
// run in the innermost loops of every sampler, so they are inline.
inline TPoint4 operator+(const TPoint4& a, const TPoint4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}

inline TPoint4 operator-(const TPoint4& a, const TPoint4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}

inline TPoint4 operator*(double s, const TPoint4& p) {
    return {s * p.x, s * p.y, s * p.z, s * p.w};
}

// (1 - t)·a + t·b on all four components: one de Casteljau step.
inline TPoint4 lerp(const TPoint4& a, const TPoint4& b, double t) {
    return (1 - t) * a + t * b;
}

// The cross product of the x, y, z parts, with w = 0.
inline TPoint4 cross(const TPoint4& a, const TPoint4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0};
}

// All four components divided by w, so that w becomes 1; a point at infinity (w = 0)
// comes back unchanged.
inline TPoint4 divideByWeight(const TPoint4& p) {
    if (p.w == 0.0)
        return p;
    return {p.x / p.w, p.y / p.w, p.z / p.w, p.w / p.w};
}

#endif
