#ifndef TESSALINE_GL_RECORDER_H
#define TESSALINE_GL_RECORDER_H

// A record of the OpenGL calls that the surfaces' draw makes, and its replay into
// primitives. Two front ends feed it: glStandIn.cpp, linked into the draw tests in place of
// libGL, and the forwarding layer of the window tests (app/glTrace.cpp), which passes every
// call on to the real libGL. A draw at the largest settings makes millions of calls, so a
// call is a plain record of fixed size.

#include "glEntryPoints.h"

#include <GL/gl.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace glrec {

// The entry points of the list, one enumerator each, named as the function.
enum class Entry : std::uint8_t {
#define GLREC_ENTRY(returnType, name, parameters, arguments, recorded) name,
    TESSALINE_GL_ENTRY_POINTS(GLREC_ENTRY)
#undef GLREC_ENTRY
};

// "glBegin", "glVertex3d", ...
const char* nameOf(Entry entry);

// A call's entry point compared with and printed as its name.
bool operator==(Entry entry, const char* name);
bool operator!=(Entry entry, const char* name);
std::ostream& operator<<(std::ostream& out, Entry entry);

// The values kept of one call (enums as their numbers), in place.
class Args {
public:
    // The most that an entry point of the list keeps.
    static constexpr std::size_t capacity = 3;

    Args() = default;
    Args(std::initializer_list<double> values);

    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    double operator[](std::size_t i) const { return values[i]; }
    // Throws std::out_of_range past the values kept.
    double at(std::size_t i) const;
    const double* begin() const { return values; }
    const double* end() const { return values + count; }

    bool operator==(const Args& other) const;
    bool operator!=(const Args& other) const { return !(*this == other); }

private:
    double values[capacity] = {};
    std::uint8_t count = 0;
};

struct Call {
    Entry name;
    Args args;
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

// Keeps one call.
void record(const Call& call);

// What the stand-ins write for a call: record(entry)(values...).
class Recording {
public:
    explicit Recording(Entry entry) : entry(entry) {}
    template <typename... Value> void operator()(Value... values) const {
        static_assert(sizeof...(Value) <= Args::capacity, "more values than a call keeps");
        glrec::record(Call{entry, Args{double(values)...}});
    }

private:
    Entry entry;
};

inline Recording record(Entry entry) {
    return Recording(entry);
}

// The calls recorded since the last reset (or the last frame started).
const std::vector<Call>& calls();
void reset();

// A frame starts at each glClear of the window: the record then holds only the calls of
// the frame being drawn, and the frames are counted.
void startFrame();
int frameCount();

// The recorded calls replayed: primitives in order, and the state at the end, starting
// from the state given. The replay knows the immediate-mode calls; an array draw shows in
// the calls only.
std::vector<Primitive> primitives();
std::vector<Primitive> primitives(GLenum mode);
State finalState(State start = State());

// The names of the recorded calls, in order.
std::vector<std::string> names();

} // namespace glrec

#endif
