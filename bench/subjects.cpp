/*
 * Builds the surfaces the benchmarks time, each wrapped in a TSubject that exposes its patch,
 * whether it is evaluated, how many sample points it holds, and a way to make it stale. The
 * factories at the end set degrees, control points and sample count. markChanged invalidates a
 * patch by writing a control point back through touch, or, once that has left an evaluated patch
 * evaluated, by moving the sample count away and back. Sample counts come from the stored grids
 * once evaluated, else from span and grid sizes.
 */
#include "subjects.h"

#include "knotSpans.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

// Example: when touch leaves an evaluated patch evaluated, bySampleCount is set and the same call
// sets samples to n + 1 and back to n; touch is skipped from then on. The switch is decided only
// from an evaluated start.
bool TSubject::markChanged() {
    const bool wasEvaluated = isEvaluated();
    if (!bySampleCount) {
        touch();
        bySampleCount = wasEvaluated && isEvaluated();
    }
    if (bySampleCount) {
        const int n = patch().samples();
        patch().setSamples(n + 1);
        patch().setSamples(n);
    }
    const bool stale = !isEvaluated();
    // Only a call on an evaluated patch tests the change; failed records that the patch stayed
    // evaluated after it, and once set stays set.
    if (wasEvaluated) {
        checked = true;
        failed = failed || !stale;
    }
    return stale;
}

std::string TSubject::note() const {
    std::string text;
    if (const std::optional<TSpanSampling> sampling = spanSampling()) {
        const std::string n = std::to_string(sampling->samplesPerSpan);
        // Example: 1 span pair at 8 samples reads "1 span pair of 8x8 samples"; with the
        // sample-count change it gains ", changed by the sample count".
        text = std::to_string(sampling->spanPairs) +
               (sampling->spanPairs == 1 ? " span pair" : " span pairs") + " of " + n + "x" + n +
               " samples";
    }
    if (changesBySampleCount())
        text += std::string(text.empty() ? "" : ", ") + "changed by the sample count";
    return text;
}

namespace {

std::vector<double> knotVector(const TNurbsPatch& patch, int dir) {
    std::vector<double> knots;
    for (int i = 0; i < patch.knotCount(dir); ++i)
        knots.push_back(patch.knot(dir, i));
    return knots;
}

std::size_t nonEmptySpanCount(const TNurbsPatch& patch, int dir) {
    return nonEmptySpans(knotVector(patch, dir), unsigned(patch.degree(dir)),
                         patch.controlPointCount(dir))
        .size();
}

std::size_t nurbsSpanPairs(const TNurbsPatch& patch) {
    // Example: 3 non-empty spans in u and 4 in v give 12 span pairs.
    return nonEmptySpanCount(patch, 0) * nonEmptySpanCount(patch, 1);
}

// What the NURBS sampler will store: one n × n grid per non-empty span pair, n being the
// sample count after the patch's cap on the grids' size.
std::size_t nurbsGridSamples(const TNurbsPatch& patch) {
    // A negative grid size counts as 0; 12 span pairs at n 5 give 300 samples.
    const std::size_t n = std::size_t(std::max(patch.gridSamples(), 0));
    return nurbsSpanPairs(patch) * n * n;
}

// The samples stored, whether the grids are kept one by one or in one array.
template <class TGrids> std::size_t storedSamples(const TGrids& grids) {
    std::size_t total = 0;
    for (const auto& grid : grids) {
        // A flat array of TPoint4 counts one per element; a container of grids adds each grid's
        // size.
        if constexpr (std::is_same_v<std::decay_t<decltype(grid)>, TPoint4>)
            ++total;
        else
            total += grid.size();
    }
    return total;
}

std::size_t nurbsSamplePoints(const TNurbsPatch& patch) {
    // What is stored once evaluated, else what evaluation will store.
    return patch.isEvaluated() ? storedSamples(patch.pointGrids()) : nurbsGridSamples(patch);
}

std::size_t squareGrid(const TPatch& patch) {
    // A negative sample count gives 0 points; n 10 gives 100.
    const std::size_t n = std::size_t(std::max(patch.samples(), 0));
    return n * n;
}

// Writes one control point back as it is.
void rewriteControlPoint(TPatch& patch, unsigned index) {
    const TIndex at(true, index);
    // Leaves the geometry as it is; markChanged checks whether the write makes the patch stale.
    patch.setControlPoint(at, patch.controlPoint(at));
}

// A patch of degrees degreeU × degreeV sampled on one N × N grid, changed by writing back
// the control point at touchedIndex.
template <class TSurface, unsigned touchedIndex> class TRectangularSubject : public TSubject {
public:
    TRectangularSubject(int degreeU, int degreeV, int n) {
        surface.setDegree(0, degreeU);
        surface.setDegree(1, degreeV);
        surface.setSamples(n);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override { return squareGrid(surface); }

protected:
    void touch() override { rewriteControlPoint(surface, touchedIndex); }

private:
    TSurface surface;
};

using TBezierSubject = TRectangularSubject<TBezierPatch, 0>;
// Position 1 of curve 0: inside the curve, so no corner copy is written as well.
using TCoonsSubject = TRectangularSubject<TCoonsPatch, 4>;

// A fixed pattern in [-1, 1] over the net, smooth enough to look like a surface and
// uneven enough that no two neighbours agree.
double pattern(unsigned i, unsigned j, double a, double b) {
    // Both factors lie in [-1, 1], so their product does too.
    return std::sin(a * i + b * j) * std::cos(0.37 * a * j - 0.61 * b * i);
}

// Point (i, j) keeps its x and y; z becomes 0.15·pattern and the weight 2^pattern.
void raiseNet(TNurbsPatch& surface) {
    const unsigned countU = surface.controlPointCount(0);
    const unsigned countV = surface.controlPointCount(1);
    for (unsigned j = 0; j < countV; ++j)
        for (unsigned i = 0; i < countU; ++i) {
            // Control points are numbered row by row, u fastest: index i + j · countU.
            const TIndex at(true, i + j * countU);
            const TPoint4 p = divideByWeight(surface.controlPoint(at));
            const double z = 0.15 * pattern(i, j, 0.9, 1.3);
            const double w = std::exp2(pattern(i, j, 1.7, 0.8));
            // The stored point is weighted: x and y come from the point divided by its old weight,
            // then all three are multiplied by the new weight w in [0.5, 2], with z in [-0.15,
            // 0.15].
            surface.setControlPoint(at, TPoint4{w * p.x, w * p.y, w * z, w});
        }
}

class TNurbsSubject : public TSubject {
public:
    TNurbsSubject(unsigned count, int degree, int n, bool raised) {
        surface.setControlPointCount(0, count);
        surface.setControlPointCount(1, count);
        surface.setDegree(0, degree);
        surface.setDegree(1, degree);
        surface.setSamples(n);
        // Raising comes after counts and degrees are set, so it covers the final net.
        if (raised)
            raiseNet(surface);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override { return nurbsSamplePoints(surface); }
    // The middle of the knot domain.
    TBarycentric highlight() const override {
        // Example: a knot domain of [0, 1] in both directions gives (0.5, 0.5).
        return TBarycentric(0.5 * (surface.domainStart(0) + surface.domainEnd(0)),
                            0.5 * (surface.domainStart(1) + surface.domainEnd(1)));
    }
    std::optional<TSpanSampling> spanSampling() const override {
        return TSpanSampling{nurbsSpanPairs(surface), surface.gridSamples()};
    }

protected:
    void touch() override { rewriteControlPoint(surface, 0); }

private:
    TNurbsPatch surface;
};

class TTriangleSubject : public TSubject {
public:
    TTriangleSubject(int degree, int n) {
        surface.setDegree(0, degree);
        surface.setSamples(n);
    }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return surface.isEvaluated(); }
    std::size_t samplePointCount() const override { return surface.samplePoints().size(); }
    TBarycentric highlight() const override { return TBarycentric(0.3, 0.3); }

protected:
    void touch() override { rewriteControlPoint(surface, 0); }

private:
    TBezierTriangle surface;
};

// The quarters of a cyclide that draw shows: all four, or 1 and 3 of a half one.
std::vector<int> shownQuarters(const TCyclide& cyclide) {
    if (cyclide.isHalf())
        return {1, 3};
    return {0, 1, 2, 3};
}

bool quartersEvaluated(const TCyclide& cyclide) {
    for (int quarter : shownQuarters(cyclide))
        if (!cyclide.part(quarter).isEvaluated())
            return false;
    return true;
}

std::size_t quarterSamples(const TCyclide& cyclide) {
    // Example: a half cyclide at n 10 holds 2 × 100 = 200 samples.
    return shownQuarters(cyclide).size() * squareGrid(cyclide);
}

class TCyclideSubject : public TSubject {
public:
    explicit TCyclideSubject(int n) { surface.setSamples(n); }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override { return quartersEvaluated(surface); }
    std::size_t samplePointCount() const override { return quarterSamples(surface); }

protected:
    // Sets a to its own value, leaving the shape as it is; markChanged checks whether that makes
    // the cyclide stale.
    void touch() override { surface.setA(surface.a()); }

private:
    TCyclide surface;
};

class TCylinderPlaneSubject : public TSubject {
public:
    explicit TCylinderPlaneSubject(int n) { surface.setSamples(n); }
    TPatch& patch() override { return surface; }
    bool isEvaluated() const override {
        // Evaluated only when all three parts are: the cylinder, the shown quarters of the blend
        // and the plane.
        return surface.cylinderPart().isEvaluated() && quartersEvaluated(surface.blendPart()) &&
               surface.planePart().isEvaluated();
    }
    std::size_t samplePointCount() const override {
        return nurbsSamplePoints(surface.cylinderPart()) + quarterSamples(surface.blendPart()) +
               squareGrid(surface.planePart());
    }

protected:
    // Writes the diameter back unchanged, as the cyclide subject does with a.
    void touch() override { surface.setDiameter(surface.diameter()); }

private:
    TCylinderPlane surface;
};

} // namespace

std::unique_ptr<TSubject> makeBezierSubject(int degreeU, int degreeV, int n) {
    return std::make_unique<TBezierSubject>(degreeU, degreeV, n);
}

std::unique_ptr<TSubject> makeCoonsSubject(int degreeU, int degreeV, int n) {
    return std::make_unique<TCoonsSubject>(degreeU, degreeV, n);
}

std::unique_ptr<TSubject> makeNurbsSubject(unsigned count, int degree, int n) {
    return std::make_unique<TNurbsSubject>(count, degree, n, false);
}

std::unique_ptr<TSubject> makeRaisedNurbsSubject(unsigned count, int degree, int n) {
    // The same as makeNurbsSubject, but with the net raised by raiseNet.
    return std::make_unique<TNurbsSubject>(count, degree, n, true);
}

std::unique_ptr<TSubject> makeTriangleSubject(int degree, int n) {
    return std::make_unique<TTriangleSubject>(degree, n);
}

std::unique_ptr<TSubject> makeCyclideSubject(int n) {
    return std::make_unique<TCyclideSubject>(n);
}

std::unique_ptr<TSubject> makeCylinderPlaneSubject(int n) {
    return std::make_unique<TCylinderPlaneSubject>(n);
}
