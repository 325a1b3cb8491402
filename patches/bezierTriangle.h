#ifndef TESSALINE_BEZIER_TRIANGLE_H
#define TESSALINE_BEZIER_TRIANGLE_H

#include "patch.h"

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

    // Row j of the net holds columns k = 0 … n - j; row a of the samples holds positions
    // p = 0 … N - 1 - a.
    static int netIndex(int k, int j, int n);
    static int sampleIndex(int a, int p, int sampleCount);

private:
    int degreeN;
    std::vector<TPoint4> controlPoints;
    std::vector<TPoint4> points;
    std::vector<TPoint4> normals;
    bool evaluated;
    bool smooth;
};

#endif
