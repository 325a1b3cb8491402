#ifndef TESSALINE_PATCH_H
#define TESSALINE_PATCH_H

#include <cstddef>
#include <cstdint>
#include <utility>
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

// The abstract surface. Errors are thrown as strings holding the message; range-checked
// access into the point and knot arrays throws std::out_of_range.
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
    double value(std::size_t s, std::size_t i) const { return values.at(s * (n + 1) + i); }
    // B^(n-1)_i(t_s), i = 0 … n − 1; there are none for degree 0.
    double lowerValue(std::size_t s, std::size_t i) const { return lowerValues.at(s * n + i); }
    // dB^n_i/dt at t_s, i = 0 … n.
    double derivative(std::size_t s, std::size_t i) const {
        return derivatives.at(s * (n + 1) + i);
    }

private:
    std::size_t n = 0;
    std::size_t count = 0;
    std::vector<double> parameters;
    std::vector<double> values;
    std::vector<double> lowerValues;
    std::vector<double> derivatives;
};

// Samples of a Bézier curve at s / (count - 1), s = 0 … count - 1, each divided by w;
// none when count < 2.
std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count);

// The drawing conventions every kind's draw shares. They issue OpenGL calls into the
// current context and must run while it is current.
struct TColour {
    float r;
    float g;
    float b;
};

namespace colours {
constexpr TColour mesh{0.5f, 0.5f, 0.5f};
constexpr TColour controlNet{0.3f, 0.3f, 0.3f};
constexpr TColour controlPoint{0.5f, 0.5f, 0.5f};
constexpr TColour selectedPoint{0.7f, 0.7f, 0.7f};
constexpr TColour white{1.0f, 1.0f, 1.0f};
constexpr TColour red{1.0f, 0.0f, 0.0f};
constexpr TColour green{0.0f, 1.0f, 0.0f};
constexpr TColour blue{0.0f, 0.0f, 1.0f};
constexpr TColour yellow{1.0f, 1.0f, 0.0f};
constexpr TColour magenta{1.0f, 0.0f, 1.0f};
constexpr TColour cyan{0.0f, 1.0f, 1.0f};
} // namespace colours

void setColour(const TColour& colour);
// A stored sample point or vector, sent with its x, y, z as they are.
void sendVertex(const TPoint4& p);
void sendNormal(const TPoint4& n);
// A control point, sent at its position divided by w (raw x, y, z when w is 0).
void sendControlPoint(const TPoint4& p);

// Lighting off, depth test on: the state every draw starts from.
void beginDrawing();

// Lit, filled triangles: beginSurface, the triangles, endSurface.
void beginSurface();
void endSurface();
// Two triangles per cell of an n × n grid whose sample (k, l) is element k + l·n:
// (P00, P10, P01) and (P01, P10, P11), with per-vertex normals or one face normal each.
void gridTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                   bool smooth);
// The whole surface of one grid; nothing when n < 2.
void drawGridSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                     bool smooth);

// Grey lines: beginMesh, then the strips of each grid.
void beginMesh();
// n strips of constant l, then n strips of constant k.
void gridMeshLines(const std::vector<TPoint4>& points, int n);
// The mesh of one grid; nothing when n < 2.
void drawGridMesh(const std::vector<TPoint4>& points, int n);

// The control net: beginControlNet, then its polylines.
void beginControlNet();
// One line strip through the points, each divided by w.
void controlPolyline(const std::vector<TPoint4>& points);
// The net of a countU × countV array whose point (i, j) is element i + j·countU: the
// rows, then the columns.
void drawControlNetGrid(const std::vector<TPoint4>& net, int countU, int countV);

// Control points show through the surface: the depth test is off while they are drawn.
void beginControlPoints();
void controlPointVertex(const TPoint4& p, bool selected);
void endControlPoints();
// The points of a net whose TIndex is the array index, the selected one brighter.
void drawControlPoints(const std::vector<TPoint4>& net, const TIndex& selected);

// The highlighted surface point in white, then one segment from it along each vector.
void drawHighlight(const TPoint4& point, const std::vector<std::pair<TColour, TPoint4>>& vectors);
// The rectangular kinds' highlight: du red, dv green and their cross product blue.
void drawHighlightWithNormal(const TPoint4& point, const TPoint4& du, const TPoint4& dv);

// One line strip through points sent as they are.
void lineStrip(const std::vector<TPoint4>& points);

// An iso-curve of a Bézier kind in one colour: its homogeneous control polygon, then the
// curve through sampleCount points (none below two samples: there is no parameter step).
void drawBezierIsoCurve(const TColour& colour, const std::vector<TPoint4>& polygon,
                        int sampleCount);

#endif
