#include "cylinderPlane.h"

#include <cmath>
#include <string>

namespace {

constexpr double pi = 3.141592653589793;
constexpr double halfPi = 1.5707963267948966;

// What the construction derives from the diameter D, the slant S in degrees and the
// cylinder distance T.
struct TBlendGeometry {
    double r;  // the cylinder radius
    double g;  // the plane's distance from the origin: the blend's k
    double m;  // the x of the cylinder axis: the blend's e
    double X;  // the half side of the plane's square shadow on the xy-plane
    double Z;  // the height the plane rises over X
    double xc; // the plane's centre (xc, 0, zc)
    double zc;
};

TBlendGeometry construct(double D, double S, double T) {
    TBlendGeometry geometry;
    const double alpha = S / 180 * pi;
    const double beta = halfPi - alpha;
    const double r = 0.5 * D;
    const double d = r / std::tan(beta);
    const double t = std::tan(0.5 * beta);
    const double f = (T + d) / t;
    const double c = t * (T - d);
    const double s = f + c;
    const double g = 0.5 * s;
    const double m = f - g;
    const double L = r / std::sin(beta) + T + 0.2;
    geometry.r = r;
    geometry.g = g;
    geometry.m = m;
    geometry.X = L * std::cos(alpha);
    geometry.Z = L * std::sin(alpha);
    geometry.xc = (c - f) * 0.5 + m + g * std::sin(alpha);
    geometry.zc = -s * 0.5 * std::cos(alpha);
    return geometry;
}

// The blend refuses a parameter of 0 or less, which slants far beyond 90 degrees produce.
// Refusing such parameters before anything is stored keeps the three parts consistent
// instead of leaving the cylinder rebuilt and the blend and plane as they were.
void requireBuildable(double D, double S, double T) {
    const TBlendGeometry geometry = construct(D, S, T);
    requirePositive(geometry.r + geometry.g);
    requirePositive(geometry.m);
    requirePositive(geometry.g);
}

} // namespace

TCylinderPlane::TCylinderPlane()
    : cylinderDiameter(0.2), planeSlant(30.0), cylinderDistance(0.1), cylinder(), blend(), plane(),
      smooth(false) {
    setSmooth(false);
    blend.setHalf(true);
    plane.setDegree(0, 1);
    plane.setDegree(1, 1);
    rebuild();
}

void TCylinderPlane::samplesChanged(int, int newCount) {
    cylinder.setSamples(newCount);
    blend.setSamples(newCount);
    plane.setSamples(newCount);
}

// Plane, blend and cylinder go in this order, the reverse of their construction.
TCylinderPlane::~TCylinderPlane() = default;

TPoint4 TCylinderPlane::controlPoint(const TIndex&) const {
    throw std::string(messages::invalidIndex);
}

void TCylinderPlane::setControlPoint(const TIndex&, TPoint4) {
    throw std::string(messages::invalidIndex);
}

int TCylinderPlane::degree(int) const {
    return 0;
}

void TCylinderPlane::setDegree(int, int) {}

double TCylinderPlane::knot(int, int) const {
    return 0.0;
}

void TCylinderPlane::setKnot(int, int, double) {}

int TCylinderPlane::knotCount(int) const {
    return 0;
}

TIndex TCylinderPlane::findControlPoint(const TPoint4&, const TPoint4&, double) const {
    return TIndex(false, 0);
}

void TCylinderPlane::draw(const TIndex& selected, const TBarycentric& highlight, int flags) {
    // The parts are computed from the three parameters; their nets are not for editing.
    const int sampled = flags & (DrawMesh | DrawSurface);
    cylinder.draw(selected, highlight, sampled);
    blend.draw(selected, highlight, sampled);
    plane.draw(selected, highlight, sampled);
}

void TCylinderPlane::clear() {}

bool TCylinderPlane::isSmooth() const {
    return smooth;
}

void TCylinderPlane::setSmooth(bool value) {
    smooth = value;
    cylinder.setSmooth(value);
    blend.setSmooth(value);
    plane.setSmooth(value);
}

double TCylinderPlane::diameter() const {
    return cylinderDiameter;
}

void TCylinderPlane::setDiameter(double value) {
    requirePositive(value);
    requireBuildable(value, planeSlant, cylinderDistance);
    cylinderDiameter = value;
    rebuild();
}

double TCylinderPlane::slant() const {
    return planeSlant;
}

void TCylinderPlane::setSlant(double value) {
    requirePositive(value);
    requireBuildable(cylinderDiameter, value, cylinderDistance);
    planeSlant = value;
    rebuild();
}

double TCylinderPlane::distance() const {
    return cylinderDistance;
}

void TCylinderPlane::setDistance(double value) {
    requirePositive(value);
    requireBuildable(cylinderDiameter, planeSlant, value);
    cylinderDistance = value;
    rebuild();
}

const TNurbsPatch& TCylinderPlane::cylinderPart() const {
    return cylinder;
}

const TCyclide& TCylinderPlane::blendPart() const {
    return blend;
}

const TBezierPatch& TCylinderPlane::planePart() const {
    return plane;
}

void TCylinderPlane::rebuild() {
    const TBlendGeometry geometry = construct(cylinderDiameter, planeSlant, cylinderDistance);

    // The cylinder stands on the plane z = 0 with its axis at x = m.
    cylinder.makeCylinder(cylinderDiameter, {geometry.m, 0, 0, 1});

    // With a - k = r and e = m the blend's edge u = 0 is the cylinder's bottom circle, and
    // its other edge touches the plane.
    blend.setA(geometry.r + geometry.g);
    blend.setE(geometry.m);
    blend.setK(geometry.g);

    // The rectangle about (xc, 0, zc) tilted by alpha about the y axis; index i + 2j.
    const double xc = geometry.xc;
    const double zc = geometry.zc;
    const double X = geometry.X;
    const double Z = geometry.Z;
    plane.setControlPoint(TIndex(true, 0), {xc - X, -X, zc - Z, 1});
    plane.setControlPoint(TIndex(true, 1), {xc + X, -X, zc + Z, 1});
    plane.setControlPoint(TIndex(true, 2), {xc - X, X, zc - Z, 1});
    plane.setControlPoint(TIndex(true, 3), {xc + X, X, zc + Z, 1});
}
