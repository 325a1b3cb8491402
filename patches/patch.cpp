#include "patch.h"

#include <GL/gl.h>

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

void TBernsteinTable::compute(int degree, const std::vector<double>& at) {
    n = static_cast<std::size_t>(degree);
    count = at.size();
    parameters = at;
    values.resize(count * (n + 1));
    lowerValues.resize(count * n);
    derivatives.resize(count * (n + 1));
    std::vector<double> b(n + 1);
    for (std::size_t s = 0; s < count; ++s) {
        const double t = at[s];
        // Degree by degree, from B^0 = 1: B^d_i = (1 − t)·B^(d-1)_i + t·B^(d-1)_(i-1).
        b.at(0) = 1;
        for (std::size_t d = 1; d <= n; ++d) {
            if (d == n)
                for (std::size_t i = 0; i < n; ++i)
                    lowerValues.at(s * n + i) = b.at(i);
            b.at(d) = t * b.at(d - 1);
            for (std::size_t i = d - 1; i > 0; --i)
                b.at(i) = (1 - t) * b.at(i) + t * b.at(i - 1);
            b.at(0) = (1 - t) * b.at(0);
        }
        for (std::size_t i = 0; i <= n; ++i) {
            values.at(s * (n + 1) + i) = b.at(i);
            const double left = i > 0 ? lowerValues.at(s * n + i - 1) : 0.0;
            const double right = i < n ? lowerValues.at(s * n + i) : 0.0;
            derivatives.at(s * (n + 1) + i) = n > 0 ? double(n) * (left - right) : 0.0;
        }
    }
}

std::vector<TPoint4> sampleBezierCurve(const std::vector<TPoint4>& polygon, int count) {
    std::vector<TPoint4> samples;
    // Below two samples there is no parameter step to take.
    if (count < 2)
        return samples;
    for (int s = 0; s < count; ++s)
        samples.push_back(
            divideByWeight(TPatch::bezierCurvePoint(double(s) / (count - 1), polygon)));
    return samples;
}

void setColour(const TColour& colour) {
    glColor3f(colour.r, colour.g, colour.b);
}

void sendVertex(const TPoint4& p) {
    glVertex3d(p.x, p.y, p.z);
}

void sendNormal(const TPoint4& n) {
    glNormal3d(n.x, n.y, n.z);
}

void sendControlPoint(const TPoint4& p) {
    sendVertex(divideByWeight(p));
}

void beginDrawing() {
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
}

void beginSurface() {
    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glBegin(GL_TRIANGLES);
}

void endSurface() {
    glEnd();
    glDisable(GL_LIGHTING);
}

namespace {

void smoothVertex(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals,
                  std::size_t k) {
    sendNormal(normals.at(k));
    sendVertex(points.at(k));
}

} // namespace

void gridTriangles(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                   bool smooth) {
    const std::size_t N = static_cast<std::size_t>(n);
    for (std::size_t l = 0; l + 1 < N; ++l)
        for (std::size_t k = 0; k + 1 < N; ++k) {
            const std::size_t i00 = k + l * N, i10 = i00 + 1, i01 = i00 + N, i11 = i01 + 1;
            if (smooth) {
                smoothVertex(points, normals, i00);
                smoothVertex(points, normals, i10);
                smoothVertex(points, normals, i01);
                smoothVertex(points, normals, i01);
                smoothVertex(points, normals, i10);
                smoothVertex(points, normals, i11);
                continue;
            }
            const TPoint4 &p00 = points.at(i00), &p10 = points.at(i10), &p01 = points.at(i01),
                          &p11 = points.at(i11);
            // Face normals in the turning sense of each triangle's vertex order.
            sendNormal(cross(p01 - p10, p00 - p10));
            sendVertex(p00);
            sendVertex(p10);
            sendVertex(p01);
            sendNormal(cross(p10 - p01, p11 - p10));
            sendVertex(p01);
            sendVertex(p10);
            sendVertex(p11);
        }
}

void drawGridSurface(const std::vector<TPoint4>& points, const std::vector<TPoint4>& normals, int n,
                     bool smooth) {
    if (n < 2)
        return;
    beginSurface();
    gridTriangles(points, normals, n, smooth);
    endSurface();
}

void beginMesh() {
    setColour(colours::mesh);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void gridMeshLines(const std::vector<TPoint4>& points, int n) {
    const std::size_t N = static_cast<std::size_t>(n);
    for (std::size_t l = 0; l < N; ++l) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t k = 0; k < N; ++k)
            sendVertex(points.at(k + l * N));
        glEnd();
    }
    for (std::size_t k = 0; k < N; ++k) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t l = 0; l < N; ++l)
            sendVertex(points.at(k + l * N));
        glEnd();
    }
}

void drawGridMesh(const std::vector<TPoint4>& points, int n) {
    if (n < 2)
        return;
    beginMesh();
    gridMeshLines(points, n);
}

void beginControlNet() {
    setColour(colours::controlNet);
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

void controlPolyline(const std::vector<TPoint4>& points) {
    glBegin(GL_LINE_STRIP);
    for (const TPoint4& p : points)
        sendControlPoint(p);
    glEnd();
}

void drawControlNetGrid(const std::vector<TPoint4>& net, int countU, int countV) {
    beginControlNet();
    const std::size_t cu = static_cast<std::size_t>(countU), cv = static_cast<std::size_t>(countV);
    for (std::size_t j = 0; j < cv; ++j) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t i = 0; i < cu; ++i)
            sendControlPoint(net.at(i + j * cu));
        glEnd();
    }
    for (std::size_t i = 0; i < cu; ++i) {
        glBegin(GL_LINE_STRIP);
        for (std::size_t j = 0; j < cv; ++j)
            sendControlPoint(net.at(i + j * cu));
        glEnd();
    }
}

void beginControlPoints() {
    glDisable(GL_DEPTH_TEST);
    setColour(colours::controlPoint);
    glBegin(GL_POINTS);
}

void controlPointVertex(const TPoint4& p, bool selected) {
    setColour(selected ? colours::selectedPoint : colours::controlPoint);
    sendControlPoint(p);
}

void endControlPoints() {
    glEnd();
    glEnable(GL_DEPTH_TEST);
}

void drawControlPoints(const std::vector<TPoint4>& net, const TIndex& selected) {
    beginControlPoints();
    for (std::size_t i = 0; i < net.size(); ++i)
        controlPointVertex(net[i], selected.isValid() && selected.index() == i);
    endControlPoints();
}

void drawHighlight(const TPoint4& point, const std::vector<std::pair<TColour, TPoint4>>& vectors) {
    glBegin(GL_POINTS);
    setColour(colours::white);
    sendVertex(point);
    glEnd();
    glBegin(GL_LINES);
    for (const auto& [colour, vector] : vectors) {
        setColour(colour);
        sendVertex(point);
        glVertex3d(point.x + vector.x, point.y + vector.y, point.z + vector.z);
    }
    glEnd();
}

void drawHighlightWithNormal(const TPoint4& point, const TPoint4& du, const TPoint4& dv) {
    drawHighlight(point,
                  {{colours::red, du}, {colours::green, dv}, {colours::blue, cross(du, dv)}});
}

void lineStrip(const std::vector<TPoint4>& points) {
    glBegin(GL_LINE_STRIP);
    for (const TPoint4& p : points)
        sendVertex(p);
    glEnd();
}

void drawBezierIsoCurve(const TColour& colour, const std::vector<TPoint4>& polygon,
                        int sampleCount) {
    setColour(colour);
    controlPolyline(polygon);
    if (sampleCount > 1)
        lineStrip(sampleBezierCurve(polygon, sampleCount));
}
