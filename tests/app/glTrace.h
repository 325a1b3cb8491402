#ifndef TESSALINE_GL_TRACE_H
#define TESSALINE_GL_TRACE_H

// A recording layer over the real libGL for the window tests. The entry points that a
// frame uses (glClear and the immediate-mode calls of the surfaces' draw) are defined
// here: each records its call and then forwards it to libGL, found with
// dlsym(RTLD_NEXT), so the view still renders. Every glClear starts a new frame.
// Include this header in exactly one source of a test executable.

#include <GL/gl.h>
#include <dlfcn.h>

#include <cmath>
#include <vector>

namespace gltrace {

struct Vertex {
    double x, y, z;
    float r, g, b; // the colour current at the vertex
};

// One glBegin … glEnd pair.
struct Primitive {
    GLenum mode;
    std::vector<Vertex> vertices;
};

struct Frame {
    std::vector<Primitive> primitives;
};

struct Trace {
    std::vector<Frame> frames;
    float r = 1, g = 1, b = 1;
    bool open = false;
};

// The C entry points below share one record for the whole executable.
inline Trace& trace() {
    static Trace theTrace;
    return theTrace;
}

inline int frameCount() {
    return int(trace().frames.size());
}

inline const Frame& lastFrame() {
    static const Frame none;
    return trace().frames.empty() ? none : trace().frames.back();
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
    gltrace::trace().frames.emplace_back();
    GLTRACE_REAL(glClear);
    real_glClear(mask);
}

void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    gltrace::Trace& t = gltrace::trace();
    t.r = r;
    t.g = g;
    t.b = b;
    GLTRACE_REAL(glColor3f);
    real_glColor3f(r, g, b);
}

void glBegin(GLenum mode) {
    gltrace::Trace& t = gltrace::trace();
    t.open = !t.frames.empty();
    if (t.open)
        t.frames.back().primitives.push_back({mode, {}});
    GLTRACE_REAL(glBegin);
    real_glBegin(mode);
}

void glEnd() {
    gltrace::trace().open = false;
    GLTRACE_REAL(glEnd);
    real_glEnd();
}

void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    gltrace::Trace& t = gltrace::trace();
    if (t.open)
        t.frames.back().primitives.back().vertices.push_back({x, y, z, t.r, t.g, t.b});
    GLTRACE_REAL(glVertex3d);
    real_glVertex3d(x, y, z);
}
}

#endif
