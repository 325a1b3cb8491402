#ifndef TESSALINE_BEZIER_TRIANGLE_H
#define TESSALINE_BEZIER_TRIANGLE_H

#include "cache.h"
#include "patch.h"

#include <array>
#include <cstddef>
#include <vector>

// The triangular rational Bézier patch of degree n, evaluated in barycentric
// coordinates (u, v, 1 - u - v). The net and the samples are stored row after row:
// control point (k, j), the coefficient of u^(n-k-j) v^k w^j, is element netIndex(k, j, n);
// sample (a, p), at u = p/(N-1) and w = a/(N-1), is element sampleIndex(a, p, N).
class TBezierTriangle : public TPatch {
public:
    TBezierTriangle();

    void samplesChanged(int oldCount, int newCount) override;
    ~TBezierTriangle() override;
    TPoint4 controlPoint(const TIndex& index) const override;
    void setControlPoint(const TIndex& index, TPoint4 point) override;
    int degree(int dir) const override;
    void setDegree(int dir, int degree) override;
    double knot(int dir, int i) const override;
    void setKnot(int dir, int i, double value) override;
    int knotCount(int dir) const override;
    TIndex findControlPoint(const TPoint4& origin, const TPoint4& direction,
                            double tolerance) const override;
    void draw(const TIndex& selected, const TBarycentric& highlight, int flags) override;
    void clear() override;

    bool isSmooth() const;
    void setSmooth(bool smooth);
    void resetNet();
    // The homogeneous point at (u, v, 1 - u - v) with three directional derivatives.
    TPoint4 evaluate(double u, double v, TPoint4& d1, TPoint4& d2, TPoint4& d3) const;
    // The polar form at n barycentric arguments.
    TPoint4 blossom(const std::vector<TBarycentric>& args) const;
    void evaluateAll();

    // The stored samples and whether they match the net, the degree and the sample count.
    bool isEvaluated() const;
    const std::vector<TPoint4>& samplePoints() const;
    const std::vector<TPoint4>& sampleNormals() const;

    // The control polygons of the iso-curves of constant u, v and w through the highlight,
    // n + 1 homogeneous points each, from edge to edge: what DrawIsolines shows.
    std::array<std::vector<TPoint4>, 3> isoCurvePolygons(const TBarycentric& highlight) const;

    // Row j of the net holds columns k = 0 … n - j; row a of the samples holds positions
    // p = 0 … N - 1 - a. Sizes and indices are computed in std::size_t, so that they hold
    // for every int degree and sample count.
    static std::size_t netIndex(int k, int j, int n);
    static std::size_t sampleIndex(int a, int p, int sampleCount);
    // (n + 1)(n + 2)/2 control points and N(N + 1)/2 samples.
    static std::size_t netSize(int n);
    static std::size_t sampleGridSize(int sampleCount);

private:
    // What DrawHighlight and DrawIsolines show, kept from one draw to the next for as long
    // as the net, the degree, the sample count and the highlight stay as they are.
    struct THighlightPoint {
        TPoint4 point{}, d1{}, d2{}, d3{};
    };
    struct TIsoCurves {
        std::array<std::vector<TPoint4>, 3> polygons;
        std::array<std::vector<TPoint4>, 3> curves; // their samples, divided
    };

    // The net or the sample count changed: the samples and the highlight geometry are stale.
    void changed();
    void fitGridToSamples();
    void computeIsoCurves(const TBarycentric& highlight, TIsoCurves& curves) const;

    int degreeN;
    std::vector<TPoint4> controlPoints;
    std::vector<TPoint4> points;
    std::vector<TPoint4> normals;
    bool evaluated;
    bool smooth;
    TCache<TParameterTriple, THighlightPoint> highlightCache;
    TCache<TParameterTriple, TIsoCurves> isoCurveCache;
};

#endif
