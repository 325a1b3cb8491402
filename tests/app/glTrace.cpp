// The recording layer over the real libGL behind glTrace.h: the entry points below take
// the place of libGL's in the executable, and each finds libGL's own with
// dlsym(RTLD_NEXT).

#include "glTrace.h"

#include "patch.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cmath>
#include <utility>

namespace gltrace {

namespace {

bool isColour(const Vertex& v, float r, float g, float b) {
    return std::fabs(v.r - r) < 1e-6f && std::fabs(v.g - g) < 1e-6f && std::fabs(v.b - b) < 1e-6f;
}

bool isGrey(const Vertex& v, float level) {
    return isColour(v, level, level, level);
}

// The primitives of the drawing conventions that each draw flag produces.
bool isSurface(const Primitive& p) {
    return p.mode == GL_TRIANGLES;
}
bool isMesh(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && isGrey(p.vertices[0], 0.5f);
}
bool isControlNet(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && isGrey(p.vertices[0], 0.3f);
}
bool isControlPoints(const Primitive& p) {
    return p.mode == GL_POINTS && !p.vertices.empty() &&
           (isGrey(p.vertices[0], 0.5f) || isGrey(p.vertices[0], 0.7f));
}
bool isHighlight(const Primitive& p) {
    return p.mode == GL_POINTS && !p.vertices.empty() && isGrey(p.vertices[0], 1.0f);
}
// Iso-curves and their polygons are the only coloured line strips.
bool isIsoline(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && !isGrey(p.vertices[0], 0.5f) &&
           !isGrey(p.vertices[0], 0.3f);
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
        if (isGrey(v, 0.7f))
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

// Each stand-in looks up the libGL entry point of its name once, then calls it.
#define GLTRACE_REAL(name) static const auto real_##name = gltrace::next<decltype(&::name)>(#name)

extern "C" {

void glClear(GLbitfield mask) {
    glrec::startFrame();
    GLTRACE_REAL(glClear);
    real_glClear(mask);
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    glrec::record("glColor3f", {r, g, b});
    GLTRACE_REAL(glColor3f);
    real_glColor3f(r, g, b);
}

void glBegin(GLenum mode) {
    glrec::record("glBegin", {double(mode)});
    GLTRACE_REAL(glBegin);
    real_glBegin(mode);
}

void glEnd() {
    glrec::record("glEnd", {});
    GLTRACE_REAL(glEnd);
    real_glEnd();
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    glrec::record("glVertex3d", {x, y, z});
    GLTRACE_REAL(glVertex3d);
    real_glVertex3d(x, y, z);
}
}
