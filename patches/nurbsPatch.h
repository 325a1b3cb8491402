#ifndef TESSALINE_NURBS_PATCH_H
#define TESSALINE_NURBS_PATCH_H

#include "cache.h"
#include "patch.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The tensor-product rational B-spline patch. Control point (i, j) is element
// i + j·countU of the net; each knot vector holds count + degree + 1 knots.
class TNurbsPatch : public TPatch {
public:
    TNurbsPatch();

    void samplesChanged(int oldCount, int newCount) override;
    ~TNurbsPatch() override;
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
    unsigned controlPointCount(int dir) const;
    void setControlPointCount(int dir, unsigned count);
    double domainStart(int dir) const;
    double domainEnd(int dir) const;
    void loadSpherePreset(double radius, const TPoint4& centre);
    void makeCylinder(double diameter, const TPoint4& base);

    // De Boor on the local net of one span pair, point by point: the reference that the
    // sampling and the drawing agree with. localNet holds (p + 1)(q + 1) points, uWindow
    // 2p + 2 and vWindow 2q + 2 knots; shorter arrays throw std::out_of_range. The result is
    // homogeneous; du and dv are the derivatives with respect to the span-local parameters.
    TPoint4 evaluate(double u, double v, const std::vector<TPoint4>& localNet,
                     const std::vector<double>& uWindow, const std::vector<double>& vWindow,
                     TPoint4& du, TPoint4& dv) const;
    // The same reduction with one argument per level: at least p u- and q v-arguments.
    TPoint4 blossom(const std::vector<double>& uArguments, const std::vector<double>& vArguments,
                    const std::vector<TPoint4>& localNet, const std::vector<double>& uWindow,
                    const std::vector<double>& vWindow) const;
    void evaluateAll();

    // Whether the sample grids match the current state, and the grids themselves: one
    // point grid and one normal grid of n·n entries per non-empty span pair.
    bool isEvaluated() const;
    // The samples n per span and direction that the grids take for the current state: N
    // while all span pairs' grids together hold at most maxGridSamples, else the largest
    // n ≥ 2 that keeps them within.
    int gridSamples() const;
    // The draw budget: all grids together hold no more samples than one grid of 100 × 100,
    // about the other kinds' largest (99 × 99 at N = 99). Mesa's software GL sets it: in the
    // program's window under Xvfb a lit triangle or a mesh strip costs about 1.3 µs, and the
    // Bézier patch of 40 × 40 points at N = 99 paints in 20–25 ms. At this budget every
    // capped grid of the 99 × 99 net paints within 1.5 times that, except where 2 × 2 per
    // span pair already passes it (degrees below 49; 2.2 times at degree 1, 38,416 samples);
    // 2^14 took up to 2.2 times at degree 97 and 2^17 up to 5. The model's slowest frame is
    // then under 9 ms, so the samples need no weighing by degree.
    static constexpr std::size_t maxGridSamples = 10000;
    const std::vector<std::vector<TPoint4>>& pointGrids() const;
    const std::vector<std::vector<TPoint4>>& normalGrids() const;

    // Brings one knot vector to count + degree + 1 non-decreasing knots with no value
    // more than degree + 1 times in a row.
    static void normaliseKnotVector(std::vector<double>& knots, std::uint32_t degree,
                                    std::uint32_t count);

    // Whether the index is valid and below countU·countV: what controlPoint and
    // setControlPoint accept.
    bool hasControlPoint(const TIndex& index) const {
        return index.isValid() && index.index() < controlPoints.size();
    }

private:
    struct THighlightSpans;
    struct TSampling;

    // What the highlight and the iso-curves show, kept until the patch or the highlight
    // changes: a repaint that changes nothing computes none of it again.
    struct THighlight {
        bool shown = false;
        TPoint4 point{0, 0, 0, 0};
        TPoint4 du{0, 0, 0, 0};
        TPoint4 dv{0, 0, 0, 0};
        std::vector<TPoint4> uPolygon;
        std::vector<TPoint4> vPolygon;
        std::vector<std::vector<TPoint4>> uStrips;
        std::vector<std::vector<TPoint4>> vStrips;
    };

    void changed();
    void resetNet();
    void normaliseKnots();
    void sampleByEvaluate(const TSampling& sampling) const;
    void sampleByContraction(const TSampling& sampling);
    void localNet(unsigned s, unsigned t, std::vector<TPoint4>& net) const;
    TPoint4 evaluateInSpans(unsigned s, unsigned t, double u, double v, TPoint4& du,
                            TPoint4& dv) const;
    void drawSurfaceGrids() const;
    void drawMeshGrids() const;
    bool findHighlightSpans(const TBarycentric& highlight, THighlightSpans& spans) const;
    void computeHighlight(const TBarycentric& highlight, THighlight& shown) const;
    void drawHighlightElements(const TBarycentric& highlight, int flags);
    void drawIsolines(const THighlight& shown) const;

    std::uint32_t degreeU;
    std::uint32_t degreeV;
    std::uint32_t countU;
    std::uint32_t countV;
    std::vector<double> knotsU;
    std::vector<double> knotsV;
    std::vector<TPoint4> controlPoints;
    std::vector<std::vector<TPoint4>> points;
    std::vector<std::vector<TPoint4>> normals;
    bool evaluated;
    bool smooth;
    // The n per span and direction that the grids were built with.
    int builtGridSamples;
    // The net contracted in one direction, kept from one sampling to the next.
    std::vector<double> contractionWork;
    TCache<TParameterPair, THighlight> highlightCache;
};

#endif
