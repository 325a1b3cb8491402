#ifndef TESSALINE_BEZIER_PATCH_H
#define TESSALINE_BEZIER_PATCH_H

#include "bernstein.h"
#include "cache.h"
#include "patch.h"

#include <vector>

// The tensor-product rational Bézier patch of degrees degreeU × degreeV. Control point
// (i, j) is element i + j·(degreeU + 1) of the net; sample (k, l) is element k + l·N.
class TBezierPatch : public TPatch {
public:
    TBezierPatch();

    void samplesChanged(int oldCount, int newCount) override;
    ~TBezierPatch() override;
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
    // The part of the parameter square that the sample grid covers.
    void setDomain(double uStart, double uEnd, double vStart, double vEnd);
    void resetNet();
    // The homogeneous point at (u, v) with its exact partial derivatives.
    TPoint4 evaluate(double u, double v, TPoint4& du, TPoint4& dv) const;
    void evaluateAll();

    // What the last sampling left: whether it is current, and the grids themselves.
    bool isEvaluated() const { return evaluated; }
    const std::vector<TPoint4>& samplePoints() const { return points; }
    const std::vector<TPoint4>& sampleNormals() const { return normals; }

    // Whether the index is valid and below (degreeU + 1)·(degreeV + 1): what controlPoint
    // and setControlPoint accept.
    bool hasControlPoint(const TIndex& index) const {
        return index.isValid() && index.index() < controlPoints.size();
    }

private:
    // The highlighted point and the iso-curves through it, kept from draw to draw until
    // the patch or the highlight changes.
    struct THighlight {
        TPoint4 point{};
        TPoint4 du{};
        TPoint4 dv{};
    };
    struct TIsoCurves {
        std::vector<TPoint4> uConstPolygon; // control polygon of v ↦ S(u, v)
        std::vector<TPoint4> vConstPolygon; // control polygon of u ↦ S(u, v)
        std::vector<TPoint4> uConstCurve;   // its samples, divided
        std::vector<TPoint4> vConstCurve;
    };

    // Everything that follows the net, the degrees, the domain or the sample count.
    void changed();
    void resizeGrids(int n);
    void differenceNets();
    void sampleRow(std::size_t l, std::size_t n);
    void computeHighlight(double u, double v, THighlight& highlight) const;
    void computeIsoCurves(double u, double v, TIsoCurves& curves) const;

    int degreeU;
    int degreeV;
    std::vector<TPoint4> controlPoints;
    std::vector<TPoint4> points;
    std::vector<TPoint4> normals;
    bool evaluated;
    bool smooth;
    double uStart;
    double uEnd;
    double vStart;
    double vEnd;

    // Working data of the sampling, kept so that a new sampling allocates nothing.
    TBernsteinTable uTable;
    TBernsteinTable vTable;
    std::vector<TPoint4> uDifferences; // P(i + 1, j) − P(i, j), degreeU × (degreeV + 1)
    std::vector<TPoint4> vDifferences; // P(i, j + 1) − P(i, j), (degreeU + 1) × degreeV
    std::vector<TPoint4> columns;      // at one v-sample: each column of the net summed in v,
    std::vector<TPoint4> uSlopes;      // each column of uDifferences summed in v,
    std::vector<TPoint4> vSlopes;      // and each of vDifferences, one degree lower
    TCache<TParameterPair, THighlight> highlightCache;
    TCache<TParameterPair, TIsoCurves> isoCurveCache;
};

#endif
