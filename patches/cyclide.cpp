#include "cyclide.h"

#include <cmath>
#include <string>

namespace {

constexpr int netSize = 9;

// A point of weight w on the x axis, stored homogeneous.
TPoint4 onAxis(double weightedX, double weight) {
    return {weightedX, 0, 0, weight};
}
// Points at infinity: the middle points of the semicircles.
TPoint4 towardsY(double y) {
    return {0, y, 0, 0};
}
TPoint4 towardsZ(double z) {
    return {0, 0, z, 0};
}

} // namespace

TCyclide::TCyclide() : aValue(0.8), eValue(0.2), kValue(0.3), parts(), smooth(false), half(false) {
    for (TBezierPatch& part : parts) {
        part.setSmooth(smooth);
        part.setDegree(0, 2);
        part.setDegree(1, 2);
    }
    rebuild();
}

void TCyclide::samplesChanged(int, int newCount) {
    for (TBezierPatch& part : parts)
        part.setSamples(newCount);
}

// The parts go in reverse order, part 3 first, as std::array destroys them.
TCyclide::~TCyclide() = default;

TPoint4 TCyclide::controlPoint(const TIndex&) const {
    throw std::string(messages::invalidIndex);
}

void TCyclide::setControlPoint(const TIndex&, TPoint4) {
    throw std::string(messages::invalidIndex);
}

int TCyclide::degree(int) const {
    return 2;
}

void TCyclide::setDegree(int, int) {}

double TCyclide::knot(int, int) const {
    return 0.0;
}

void TCyclide::setKnot(int, int, double) {}

int TCyclide::knotCount(int) const {
    return 0;
}

TIndex TCyclide::findControlPoint(const TPoint4&, const TPoint4&, double) const {
    return TIndex(false, 0);
}

void TCyclide::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    // The nets are exact representations, not something to edit: only the samples show.
    const int sampled = flags & (DrawMesh | DrawSurface);
    parts[1].draw(selected, highlight, sampled);
    parts[3].draw(selected, highlight, sampled);
    if (half)
        return;
    parts[0].draw(selected, highlight, sampled);
    parts[2].draw(selected, highlight, sampled);
}

void TCyclide::clear() {}

bool TCyclide::isSmooth() const {
    return smooth;
}

void TCyclide::setSmooth(bool value) {
    smooth = value;
    for (TBezierPatch& part : parts)
        part.setSmooth(value);
}

double TCyclide::a() const {
    return aValue;
}

double TCyclide::e() const {
    return eValue;
}

double TCyclide::k() const {
    return kValue;
}

void TCyclide::setA(double value) {
    requirePositive(value);
    aValue = value;
    rebuild();
}

void TCyclide::setE(double value) {
    requirePositive(value);
    eValue = value;
    rebuild();
}

void TCyclide::setK(double value) {
    requirePositive(value);
    kValue = value;
    rebuild();
}

bool TCyclide::isHalf() const {
    return half;
}

void TCyclide::setHalf(bool value) {
    half = value;
    // Half of the u range of parts 1 and 3 is the stretch below the plane z = 0 whose edge
    // u = 0 is the whole inner circle: the blend's seat on a cylinder.
    const double uEnd = value ? 0.5 : 1.0;
    parts[1].setDomain(0, uEnd, 0, 1);
    parts[3].setDomain(0, uEnd, 0, 1);
}

const TBezierPatch& TCyclide::part(int index) const {
    return parts.at(index);
}

void TCyclide::rebuild() {
    const double a = aValue;
    const double e = eValue;
    const double k = kValue;
    const double b = std::sqrt(a * a - e * e);
    const double B = b * b;

    // The corners on the x axis, at a + e - k, a - e + k, k - a + e and -a - e - k.
    const TPoint4 p1 = onAxis(B - k * (a - e), a - e);
    const TPoint4 p2 = onAxis(B + k * (a + e), a + e);
    const TPoint4 p3 = onAxis(k * (a + e) - B, a + e);
    const TPoint4 p4 = onAxis(-B - k * (a - e), a - e);
    const double Za = (k - e) * b;
    const double Zb = (k + e) * b;
    const double Ya = (a - k) * b;
    const double Yb = (a + k) * b;
    const TPoint4 zero{0, 0, 0, 0};

    // Rows of each net run along u: (0, 0) (1, 0) (2, 0), then j = 1, then j = 2.
    const std::array<std::array<TPoint4, netSize>, 4> nets{{
        {{p1, towardsZ(Za), p2, towardsY(Ya), zero, towardsY(Yb), p3, towardsZ(Zb), p4}},
        {{p3, towardsZ(-Zb), p4, towardsY(Ya), zero, towardsY(Yb), p1, towardsZ(-Za), p2}},
        {{p3, towardsZ(Zb), p4, towardsY(-Ya), zero, towardsY(-Yb), p1, towardsZ(Za), p2}},
        {{p1, towardsZ(-Za), p2, towardsY(-Ya), zero, towardsY(-Yb), p3, towardsZ(-Zb), p4}},
    }};

    for (std::size_t p = 0; p < parts.size(); ++p)
        for (unsigned i = 0; i < netSize; ++i)
            parts[p].setControlPoint(TIndex(true, i), nets[p][i]);
}
