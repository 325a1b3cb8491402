#ifndef TESSALINE_PATCH_H
#define TESSALINE_PATCH_H

#include "barycentric.h"
#include "index.h"
#include "point4.h"
#include "smallMath.h"

#include <vector>

// The bits of the flags argument of TPatch::draw.
enum TDrawFlag {
    DrawMesh = 1,
    DrawSurface = 2,
    DrawControlPoints = 4,
    DrawControlNet = 8,
    DrawHighlight = 16,
    DrawIsolines = 32
};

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

#endif
