// The recording layer over the real libGL behind glTrace.h: the entry points below take
// the place of libGL's in the executable, and each finds libGL's own with
// dlsym(RTLD_NEXT).

#include "glTrace.h"

#include "drawingColours.h"
#include "glEntryPoints.h"
#include "patch.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cmath>
#include <utility>

namespace gltrace {

namespace {

namespace colours = drawing::colours;

// Within a float's rounding of the colour that draw sets.
constexpr float colourTolerance = 1e-6f;

bool isColour(const Vertex& v, const drawing::TColour& c) {
    return std::fabs(v.r - c.r) < colourTolerance && std::fabs(v.g - c.g) < colourTolerance &&
           std::fabs(v.b - c.b) < colourTolerance;
}

// A primitive of the mode whose first vertex has the colour.
bool startsIn(const Primitive& p, GLenum mode, const drawing::TColour& c) {
    return p.mode == mode && !p.vertices.empty() && isColour(p.vertices[0], c);
}

// The primitives of the drawing conventions that each draw flag produces.
bool isSurface(const Primitive& p) {
    return p.mode == GL_TRIANGLES;
}
bool isMesh(const Primitive& p) {
    return startsIn(p, GL_LINE_STRIP, colours::mesh);
}
bool isControlNet(const Primitive& p) {
    return startsIn(p, GL_LINE_STRIP, colours::controlNet);
}
bool isControlPoints(const Primitive& p) {
    return startsIn(p, GL_POINTS, colours::controlPoint) ||
           startsIn(p, GL_POINTS, colours::selectedPoint);
}
bool isHighlight(const Primitive& p) {
    return startsIn(p, GL_POINTS, colours::white);
}
// Iso-curves and their polygons are the only coloured line strips.
bool isIsoline(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && !isMesh(p) && !isControlNet(p);
}

// The vertices of the primitives of one drawing convention, in drawing order.
template <typename Kind> std::vector<Vertex> verticesOf(const Frame& frame, Kind isKind) {
    std::vector<Vertex> result;
    for (const Primitive& p : frame.primitives)
        if (isKind(p))
            result.insert(result.end(), p.vertices.begin(), p.vertices.end());
    return result;
}

} // namespace

int frameCount() {
    return glrec::frameCount();
}

Frame lastFrame() {
    return {glrec::frameCount() > 0 ? glrec::primitives() : std::vector<Primitive>()};
}

int drawnFlags(const Frame& frame) {
    using TConvention = bool (*)(const Primitive&);
    const std::pair<TConvention, int> conventions[] = {{isMesh, DrawMesh},
                                                       {isSurface, DrawSurface},
                                                       {isControlPoints, DrawControlPoints},
                                                       {isControlNet, DrawControlNet},
                                                       {isHighlight, DrawHighlight},
                                                       {isIsoline, DrawIsolines}};
    int flags = 0;
    for (const Primitive& p : frame.primitives)
        for (const auto& [drawnBy, flag] : conventions)
            if (drawnBy(p))
                flags |= flag;
    return flags;
}

std::vector<Vertex> controlPoints(const Frame& frame) {
    return verticesOf(frame, isControlPoints);
}

std::vector<Vertex> selectedPoints(const Frame& frame) {
    std::vector<Vertex> result;
    for (const Vertex& v : controlPoints(frame))
        if (isColour(v, colours::selectedPoint))
            result.push_back(v);
    return result;
}

std::vector<Vertex> highlightPoints(const Frame& frame) {
    return verticesOf(frame, isHighlight);
}

int longestMeshStrip(const Frame& frame) {
    int longest = 0;
    for (const Primitive& p : frame.primitives)
        if (isMesh(p) && int(p.vertices.size()) > longest)
            longest = int(p.vertices.size());
    return longest;
}

namespace {

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

} // namespace gltrace

// Each stand-in records its call, then calls libGL's entry point of its name, looked up
// once.
#define GLTRACE_FORWARD(returnType, name, parameters, arguments, recorded)                         \
    returnType name parameters {                                                                   \
        glrec::record(glrec::Entry::name) recorded;                                                \
        static const auto real = gltrace::next<decltype(&::name)>(#name);                          \
        return real arguments;                                                                     \
    }

extern "C" {

// Not recorded: it marks the start of a frame.
void glClear(GLbitfield mask) {
    glrec::startFrame();
    static const auto real = gltrace::next<decltype(&::glClear)>("glClear");
    real(mask);
}

TESSALINE_GL_ENTRY_POINTS(GLTRACE_FORWARD)
}
