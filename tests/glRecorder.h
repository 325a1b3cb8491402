#ifndef TESSALINE_GL_RECORDER_H
#define TESSALINE_GL_RECORDER_H

// A record of the OpenGL calls that the surfaces' draw makes, and its replay into
// primitives. Two front ends feed it: glStandIn.cpp, linked into the draw tests in place of
// libGL, and the forwarding layer of the window tests (app/glTrace.cpp), which passes every
// call on to the real libGL.

#include <GL/gl.h>

#include <string>
#include <vector>

namespace glrec {

struct Call {
    std::string name;         // "glBegin", "glVertex3d", ...
    std::vector<double> args; // enums as their numeric values
};

struct Vertex {
    double x, y, z;
    float r, g, b;     // the colour current at the vertex
    double nx, ny, nz; // the normal current at the vertex
};

// One glBegin … glEnd pair.
struct Primitive {
    GLenum mode;
    std::vector<Vertex> vertices;
};

// The state that the calls leave behind (as far as the recorded calls change it).
struct State {
    bool lighting = false;
    bool depthTest = false;
    GLenum polygonMode = GL_FILL;
    float r = 1, g = 1, b = 1;
};

// Keeps one call; the entry points of the front ends call it.
void record(const char* name, std::vector<double> args);

// The calls recorded since the last reset (or the last frame started).
const std::vector<Call>& calls();
void reset();

// A frame starts at each glClear of the window: the record then holds only the calls of
// the frame being drawn, and the frames are counted.
void startFrame();
int frameCount();

// The recorded calls replayed: primitives in order, and the state at the end, starting
// from the state given.
std::vector<Primitive> primitives();
std::vector<Primitive> primitives(GLenum mode);
State finalState(State start = State());

// The names of the recorded calls, in order.
std::vector<std::string> names();

} // namespace glrec

#endif
