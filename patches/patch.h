#ifndef TESSALINE_PATCH_H
#define TESSALINE_PATCH_H

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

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

// The index of one control point; what it numbers is each kind's own layout.
class TIndex {
public:
    TIndex(bool valid, unsigned index);
    TIndex(const TIndex& other) = default;
    TIndex& operator=(const TIndex& other) = default;

    bool isValid() const { return valid; }
    unsigned index() const { return value; }

    // Two invalid indices are equal whatever their index.
    bool operator==(const TIndex& other) const;
    bool operator!=(const TIndex& other) const;

private:
    bool valid;
    std::uint32_t value;
};

// Parameters u, v, w kept so that w = 1 - u - v; nothing checks their range.
class TBarycentric {
public:
    TBarycentric(double u, double v);

    double u() const { return uValue; }
    double v() const { return vValue; }
    double w() const { return wValue; }

    void setU(double x);
    void setV(double x);
    // Keeps u and moves v.
    void setW(double x);

private:
    double uValue;
    double vValue;
    double wValue;
};

// The bits of the flags argument of TPatch::draw.
enum TDrawFlag {
    DrawMesh = 1,
    DrawSurface = 2,
    DrawControlPoints = 4,
    DrawControlNet = 8,
    DrawHighlight = 16,
    DrawIsolines = 32
};

inline double sqr(double x) {
    return x * x;
}
// -x for x < 0, else x: -0.0 and NaN come back as they are.
double absolute(double x);

// The messages the surfaces throw, as strings. They belong to the interface: callers match
// them letter for letter, so each kind keeps its own, the misspelt one included.
//   ivalidIndex ("Ivalid index"): controlPoint and setControlPoint of TBezierPatch and
//     TNurbsPatch, setControlPoint of TCoonsPatch.
//   invalidIndex ("Invalid index"): controlPoint of TCoonsPatch, both operations of
//     TBezierTriangle, and of TCyclide and TCylinderPlane for every index.
//   positiveValueRequired: the parameter setters of TCyclide and TCylinderPlane.
namespace messages {
inline constexpr char ivalidIndex[] = "Ivalid index";
inline constexpr char invalidIndex[] = "Invalid index";
inline constexpr char positiveValueRequired[] = "Positive value required!";
} // namespace messages

// Throws messages::positiveValueRequired for a value of 0 or less. The test is value <= 0,
// so a NaN is not refused.
void requirePositive(double value);

// A direction other than 0 or 1 is stopped by an assertion in TBezierPatch, TCoonsPatch
// and TNurbsPatch, and the report of a failed assertion quotes its expression: TBezierPatch,
// TCoonsPatch and TNurbsPatch::degree use assert(0), every other direction check of
// TNurbsPatch assert(false). The reports are part of what the kinds show: keep both forms.

// The abstract surface. Errors are thrown as strings holding one of the messages above;
// range-checked access into the point and knot arrays throws std::out_of_range.
class TPatch {
public:
    TPatch();

    int samples() const { return sampleCount; }
    // Stores the new count first, so that samplesChanged already sees it.
    void setSamples(int n);

    virtual void samplesChanged(int oldCount, int newCount);
    virtual ~TPatch();
    virtual TPoint4 controlPoint(const TIndex& index) const = 0;
    virtual void setControlPoint(const TIndex& index, TPoint4 point) = 0;
    virtual int degree(int dir) const = 0;
    virtual void setDegree(int dir, int degree) = 0;
    virtual double knot(int dir, int i) const = 0;
    virtual void setKnot(int dir, int i, double value) = 0;
    virtual int knotCount(int dir) const = 0;
    virtual TIndex findControlPoint(const TPoint4& origin, const TPoint4& direction,
                                    double tolerance) const = 0;
    virtual void draw(const TIndex& selected, const TBarycentric& highlight, int flags) = 0;
    virtual void clear() = 0;

    // De Casteljau on homogeneous points; the result is not divided by w, and t may lie
    // outside [0, 1]. The derivative is that of the homogeneous (polynomial) curve.
    static TPoint4 bezierCurvePoint(double t, const std::vector<TPoint4>& points);
    static TPoint4 bezierCurvePoint(double t, const std::vector<TPoint4>& points,
                                    TPoint4& derivative);

protected:
    TPatch(const TPatch&) = default;
    TPatch& operator=(const TPatch&) = default;

private:
    int sampleCount;
};

// A grid of countU columns stored row after row in a std::vector: element (i, j) is
// i + j·countU, reached through the vector's range-checked at(). A view of const T only
// reads; views are cheap to make and hold a pointer to the vector, which must outlive them.
template <typename T> class TGridView {
public:
    using TElements = std::conditional_t<std::is_const_v<T>,
                                         const std::vector<std::remove_const_t<T>>, std::vector<T>>;

    TGridView(TElements& elements, std::size_t countU) : elements(&elements), countU(countU) {}

    std::size_t index(std::size_t i, std::size_t j) const { return i + j * countU; }
    T& at(std::size_t i, std::size_t j) const { return elements->at(index(i, j)); }

private:
    TElements* elements;
    std::size_t countU;
};

template <typename T> TGridView(std::vector<T>&, std::size_t) -> TGridView<T>;
template <typename T> TGridView(const std::vector<T>&, std::size_t) -> TGridView<const T>;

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

// The common search over a net whose TIndex is the array index.
TIndex findNearestControlPoint(const std::vector<TPoint4>& net, const TPoint4& origin,
                               const TPoint4& direction, double tolerance);

// The derivative of a rational blend (1 - t)·a + t·b of degree n at s = the blended point:
// n·w(a)·w(b)/w(s)² · (b/w(b) − a/w(a)), a zero weight of s counting as 1. Next to a point
// at infinity this takes the quotient rule n·(w(a)·b − w(b)·a)/w(s)² instead, which is the
// true derivative there as well.
TPoint4 rationalDerivative(const TPoint4& a, const TPoint4& b, double n, const TPoint4& s);

// The normal of a sample, cross(rationalDerivative(ua, ub, nu, s), rationalDerivative(va, vb,
// nv, s)), for the samplers' innermost loop. Where no weight is 0 the two derivatives are
// n/w(s)² · (w(a)·b − w(b)·a), the same to rounding with two divisions in place of some
// twenty; next to a point at infinity it is the two calls themselves.
TPoint4 rationalNormal(const TPoint4& ua, const TPoint4& ub, double nu, const TPoint4& va,
                       const TPoint4& vb, double nv, const TPoint4& s);

// The Bernstein polynomials of one degree n at a list of parameters, for samplers that
// evaluate many points of one net: B^n_i(t), the values B^(n-1)_i(t) of one degree less
// (the two points of the last de Casteljau level are sums with those), and the derivatives
// dB^n_i/dt = n·(B^(n-1)_(i-1) − B^(n-1)_i). They are built by the recurrence that mirrors
// de Casteljau, so that t = 0 and t = 1 give exactly 0 and 1 and zero weights stay exact.
class TBernsteinTable {
public:
    // Recomputes the table; the storage of the last one is reused. degree ≥ 0.
    void compute(int degree, const std::vector<double>& parameters);

    int degree() const { return static_cast<int>(n); }
    std::size_t size() const { return count; }
    double parameter(std::size_t s) const { return parameters.at(s); }
    // B^n_i(t_s), i = 0 … n.
    double value(std::size_t s, std::size_t i) const { return TGridView(values, n + 1).at(i, s); }
    // B^(n-1)_i(t_s), i = 0 … n − 1; there are none for degree 0.
    double lowerValue(std::size_t s, std::size_t i) const {
        return TGridView(lowerValues, n).at(i, s);
    }
    // dB^n_i/dt at t_s, i = 0 … n.
    double derivative(std::size_t s, std::size_t i) const {
        return TGridView(derivatives, n + 1).at(i, s);
    }
    // Σ B^n_i(t_s)·points[first + i·step], i = 0 … n: the point at t_s of the Bézier curve
    // whose control points stand that far apart in points (a row or a column of a net).
    TPoint4 point(std::size_t s, const std::vector<TPoint4>& points, std::size_t first = 0,
                  std::size_t step = 1) const;

private:
    std::size_t n = 0;
    std::size_t count = 0;
    std::vector<double> parameters;
    // One row per parameter: entry (i, s) of each table belongs to t_s.
    std::vector<double> values;
    std::vector<double> lowerValues;
    std::vector<double> derivatives;
};

// The n parameters from start to end that a sample grid takes in one direction:
// start + (k / (n − 1))·(end − start), k = 0 … n − 1.
std::vector<double> sampleParameters(double start, double end, std::size_t n);

// Samples of a Bézier curve at s / (count - 1), s = 0 … count - 1, each divided by w;
// none when count < 2.
std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count);

#endif
