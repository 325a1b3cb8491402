#ifndef TESSALINE_CYCLIDE_H
#define TESSALINE_CYCLIDE_H

#include "bezierPatch.h"
#include "patch.h"

#include <array>

// A Dupin cyclide with parameters a, e, k, built of four biquadratic rational Bézier
// patches. It has no addressable control points.
class TCyclide : public TPatch {
public:
    TCyclide();

    void samplesChanged(int oldCount, int newCount) override;
    ~TCyclide() override;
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
    double a() const;
    double e() const;
    double k() const;
    // Values of 0 or less throw "Positive value required!".
    void setA(double value);
    void setE(double value);
    void setK(double value);
    bool isHalf() const;
    void setHalf(bool half);
    // The quarters 0 to 3, read-only: y ≥ 0, z ≥ 0; y ≥ 0, z ≤ 0; y ≤ 0, z ≥ 0; y ≤ 0, z ≤ 0.
    const TBezierPatch& part(int index) const;

private:
    void rebuild();

    double aValue;
    double eValue;
    double kValue;
    std::array<TBezierPatch, 4> parts;
    bool smooth;
    bool half;
};

#endif
