#ifndef TESSALINE_COONS_PATCH_H
#define TESSALINE_COONS_PATCH_H

#include "patch.h"

#include <array>
#include <cstddef>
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
    // What the last sampling left: the sample of v-row i and u-column j is element i·N + j.
    const std::vector<TPoint4>& samplePoints() const { return points; }
    const std::vector<TPoint4>& sampleNormals() const { return normals; }

    // The entries of a grid of n × n samples, counted without overflow; none for n < 1.
    static std::size_t gridSize(int n);

    // Whether the index is valid and names a position on its curve (index mod 4) below
    // that curve's degree + 1 (index div 4): what controlPoint and setControlPoint accept.
    bool hasControlPoint(const TIndex& index) const;

private:
    // What the blend takes from the boundary at one u: curves 0 and 2 with their
    // derivatives and the blended tangents across them.
    struct TAlongU {
        double u;
        TPoint4 c0, c0d, c2, c2d;
        TPoint4 tv0, tv1, tv0d, tv1d;
    };
    // The same at one v: curves 1 and 3, the tangents across them and the Hermite curves
    // between the corners of the left and of the right edge.
    struct TAlongV {
        double v;
        TPoint4 c1, c1d, c3, c3d;
        TPoint4 tu0, tu1, tu0d, tu1d;
        TPoint4 left, right, leftd, rightd;
    };

    // The net, the degrees or the sample count changed.
    void changed();
    TAlongU alongU(double u) const;
    TAlongV alongV(double v) const;
    static TPoint4 blend(const TAlongU& a, const TAlongV& b, TPoint4& du, TPoint4& dv);

    int degreeU;
    int degreeV;
    std::array<std::vector<TPoint4>, 4> curves;
    std::vector<TPoint4> points;
    std::vector<TPoint4> normals;
    bool evaluated;
    bool smooth;
    TPoint4 tangentV00, tangentV10, tangentV01, tangentV11;
    TPoint4 tangentU00, tangentU01, tangentU10, tangentU11;

    // The boundary at every sample parameter, kept so that a new sampling allocates nothing.
    std::vector<TAlongU> uSamples;
    std::vector<TAlongV> vSamples;
};

#endif
