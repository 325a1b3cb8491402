#ifndef TESSALINE_CYLINDER_PLANE_H
#define TESSALINE_CYLINDER_PLANE_H

#include "bezierPatch.h"
#include "cyclide.h"
#include "nurbsPatch.h"
#include "patch.h"

// A cylinder standing on a slanted plane, joined to it by a half cyclide. It has no
// addressable control points.
class TCylinderPlane : public TPatch {
public:
    TCylinderPlane();

    void samplesChanged(int oldCount, int newCount) override;
    ~TCylinderPlane() override;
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
    // Values of 0 or less throw "Positive value required!", and so do values that would
    // give the blend a parameter of 0 or less (a slant far beyond 90 degrees); a refused
    // value changes nothing.
    double diameter() const;
    void setDiameter(double value);
    // In degrees.
    double slant() const;
    void setSlant(double value);
    double distance() const;
    void setDistance(double value);

    // The three surfaces, read-only.
    const TNurbsPatch& cylinderPart() const;
    const TCyclide& blendPart() const;
    const TBezierPatch& planePart() const;

private:
    void rebuild();

    double cylinderDiameter;
    double planeSlant;
    double cylinderDistance;
    TNurbsPatch cylinder;
    TCyclide blend;
    TBezierPatch plane;
    bool smooth;
};

#endif
