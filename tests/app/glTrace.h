#ifndef TESSALINE_GL_TRACE_H
#define TESSALINE_GL_TRACE_H

// What the window's view drew, read back for the window tests. glTrace.cpp defines the
// entry points that a frame uses (glClear and those of the surfaces' draw, listed in
// glEntryPoints.h): each records its call and then forwards it to the real libGL, so the
// view still renders. Every glClear starts a new frame. A test executable that links the
// library draws through it. The primitives are told apart by the drawing colours.

#include "glRecorder.h"

#include <vector>

namespace gltrace {

using Vertex = glrec::Vertex;
using Primitive = glrec::Primitive;

// What one frame drew, from its glClear on.
struct Frame {
    std::vector<Primitive> primitives;
};

int frameCount();
Frame lastFrame();

// The draw flags that a frame shows, read back from what it drew.
int drawnFlags(const Frame& frame);

// The control points as drawn, in drawing order.
std::vector<Vertex> controlPoints(const Frame& frame);

// The control points drawn as selected.
std::vector<Vertex> selectedPoints(const Frame& frame);

std::vector<Vertex> highlightPoints(const Frame& frame);

// Every kind's mesh has strips of as many samples as its sample count, and none longer.
int longestMeshStrip(const Frame& frame);

} // namespace gltrace

#endif
