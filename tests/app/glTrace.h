#ifndef TESSALINE_GL_TRACE_H
#define TESSALINE_GL_TRACE_H

// A recording layer over the real libGL for the window tests. The entry points that a
// frame uses (glClear and the immediate-mode calls of the surfaces' draw) are defined
// here: each records its call and then forwards it to libGL, found with
// dlsym(RTLD_NEXT), so the view still renders. Every glClear starts a new frame.
// Include this header in exactly one source of a test executable.

#include "glRecorder.h"

#include <GL/gl.h>
#include <dlfcn.h>

#include <cmath>
#include <vector>

namespace gltrace {

using Vertex = glrec::Vertex;
using Primitive = glrec::Primitive;

// What one frame drew, from its glClear on.
struct Frame {
    std::vector<Primitive> primitives;
};

inline int frameCount() {
    return glrec::frameCount();
}

inline Frame lastFrame() {
    return {glrec::frameCount() > 0 ? glrec::primitives() : std::vector<Primitive>()};
}

inline bool isColour(const Vertex& v, float r, float g, float b) {
    return std::fabs(v.r - r) < 1e-6f && std::fabs(v.g - g) < 1e-6f && std::fabs(v.b - b) < 1e-6f;
}

inline bool isGrey(const Vertex& v, float level) {
    return isColour(v, level, level, level);
}

// The primitives of the drawing conventions that each draw flag produces.
inline bool isSurface(const Primitive& p) {
    return p.mode == GL_TRIANGLES;
}
inline bool isMesh(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && isGrey(p.vertices[0], 0.5f);
}
inline bool isControlNet(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && isGrey(p.vertices[0], 0.3f);
}
inline bool isControlPoints(const Primitive& p) {
    return p.mode == GL_POINTS && !p.vertices.empty() &&
           (isGrey(p.vertices[0], 0.5f) || isGrey(p.vertices[0], 0.7f));
}
inline bool isHighlight(const Primitive& p) {
    return p.mode == GL_POINTS && !p.vertices.empty() && isGrey(p.vertices[0], 1.0f);
}
// Iso-curves and their polygons are the only coloured line strips.
inline bool isIsoline(const Primitive& p) {
    return p.mode == GL_LINE_STRIP && !p.vertices.empty() && !isGrey(p.vertices[0], 0.5f) &&
           !isGrey(p.vertices[0], 0.3f);
}

// The draw flags that a frame shows, read back from what it drew.
inline int drawnFlags(const Frame& frame) {
    int flags = 0;
    for (const Primitive& p : frame.primitives) {
        if (isMesh(p))
            flags |= 1;
        if (isSurface(p))
            flags |= 2;
        if (isControlPoints(p))
            flags |= 4;
        if (isControlNet(p))
            flags |= 8;
        if (isHighlight(p))
            flags |= 16;
        if (isIsoline(p))
            flags |= 32;
    }
    return flags;
}

// The control points as drawn, in drawing order.
inline std::vector<Vertex> controlPoints(const Frame& frame) {
    std::vector<Vertex> result;
    for (const Primitive& p : frame.primitives)
        if (isControlPoints(p))
            result.insert(result.end(), p.vertices.begin(), p.vertices.end());
    return result;
}

// The control points drawn as selected.
inline std::vector<Vertex> selectedPoints(const Frame& frame) {
    std::vector<Vertex> result;
    for (const Vertex& v : controlPoints(frame))
        if (isGrey(v, 0.7f))
            result.push_back(v);
    return result;
}

inline std::vector<Vertex> highlightPoints(const Frame& frame) {
    std::vector<Vertex> result;
    for (const Primitive& p : frame.primitives)
        if (isHighlight(p))
            result.insert(result.end(), p.vertices.begin(), p.vertices.end());
    return result;
}

// Every kind's mesh has strips of as many samples as its sample count, and none longer.
inline int longestMeshStrip(const Frame& frame) {
    int longest = 0;
    for (const Primitive& p : frame.primitives)
        if (isMesh(p) && int(p.vertices.size()) > longest)
            longest = int(p.vertices.size());
    return longest;
}

template <typename Function> Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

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

#endif
