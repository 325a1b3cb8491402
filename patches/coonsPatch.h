#ifndef TESSALINE_COONS_PATCH_H
#define TESSALINE_COONS_PATCH_H

#include "patch.h"

#include <array>
#include <vector>

// A bicubically blended Coons patch over four rational Bézier boundary curves:
// curve 0 is v = 0, curve 1 u = 0, curve 2 v = 1, curve 3 u = 1. The control point at
// position i of curve k carries the index 4·i + k. The blend is homogeneous; its samples
// are stored divided by w, so that the drawn surface meets the drawn boundary.
class TCoonsPatch : public TPatch {
public:
    TCoonsPatch();

    void samplesChanged(int oldCount, int newCount) override;
    ~TCoonsPatch() override;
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
    // The cubic Hermite blend of P0, P1 with end tangents T0, T1, and its derivative.
    static TPoint4 hermite(const TPoint4& p0, const TPoint4& t0, const TPoint4& t1,
                           const TPoint4& p1, double t);
    static TPoint4 hermiteDerivative(const TPoint4& p0, const TPoint4& t0, const TPoint4& t1,
                                     const TPoint4& p1, double t);
    TPoint4 evaluate(double u, double v, TPoint4& du, TPoint4& dv) const;
    void evaluateAll();
    // Whether the sample grids match the net; draw samples again when they do not.
    bool isEvaluated() const { return evaluated; }

private:
    int degreeU;
    int degreeV;
    std::array<std::vector<TPoint4>, 4> curves;
    std::vector<TPoint4> points;
    std::vector<TPoint4> normals;
    bool evaluated;
    bool smooth;
    TPoint4 tangentV00, tangentV10, tangentV01, tangentV11;
    TPoint4 tangentU00, tangentU01, tangentU10, tangentU11;
};

#endif
