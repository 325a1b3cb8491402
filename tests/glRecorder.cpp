#include "glRecorder.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <stdexcept>

namespace glrec {
namespace {

// The GL entry points are free C functions, so the record they write to has to be one
// object for the whole test executable.
struct Record {
    std::vector<Call> calls;
    int frames = 0;
};

// A function-local static is built on first use, so record finds it even when called before other
// statics of this file are initialised.
Record& theRecord() {
    static Record instance;
    return instance;
}

std::vector<Call>& recordedCalls() {
    return theRecord().calls;
}

// Same order as the Entry enumerators, which nameOf relies on to index by value.
constexpr const char* entryNames[] = {
#define GLREC_NAME(returnType, name, parameters, arguments, recorded) #name,
    TESSALINE_GL_ENTRY_POINTS(GLREC_NAME)
#undef GLREC_NAME
};

bool isVertex(Entry e) {
    return e == Entry::glVertex3d || e == Entry::glVertex3dv;
}

// glBegin counts too, so a primitive left open stops where the next one begins.
bool endsPrimitive(Entry e) {
    return e == Entry::glEnd || e == Entry::glBegin;
}

bool isNormal(Entry e) {
    return e == Entry::glNormal3d || e == Entry::glNormal3dv;
}

// The record replayed in order, each vertex with the colour and the normal current at it.
class Replay {
public:
    // A null mode keeps every primitive. Vertices outside any glBegin go into no primitive, but
    // colour and normal calls there still change the state. The index jumps to the primitive's
    // last call, and the loop's increment moves past it.
    std::vector<Primitive> primitives(const GLenum* only) {
        const std::vector<Call>& calls = recordedCalls();
        std::vector<Primitive> result;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Call& c = calls[i];
            if (c.name == Entry::glBegin) {
                const GLenum mode = GLenum(c.args[0]);
                const bool wanted = !only || *only == mode;
                if (wanted)
                    result.push_back({mode, {}});
                i = replayPrimitive(calls, i + 1, wanted ? &result.back() : nullptr);
            } else {
                follow(c);
            }
        }
        return result;
    }

private:
    // The starting state: white and a normal of (0, 0, 1), the current colour and normal GL starts
    // with.
    float r = 1, g = 1, b = 1;
    double nx = 0, ny = 0, nz = 1;

    void follow(const Call& c) {
        if (c.name == Entry::glColor3f) {
            r = float(c.args[0]);
            g = float(c.args[1]);
            b = float(c.args[2]);
        } else if (isNormal(c.name)) {
            nx = c.args[0];
            ny = c.args[1];
            nz = c.args[2];
        }
    }

    // From the call after a glBegin up to its glEnd; a glBegin without one ends the
    // primitive where the next begins. The vertices go into the primitive, if one is given.
    // Returns the index of the last call that belongs to it.
    std::size_t replayPrimitive(const std::vector<Call>& calls, std::size_t from, Primitive* into) {
        // A first pass counts the vertices so reserve allocates once, as a draw can make millions
        // of calls.
        std::size_t end = from;
        std::size_t vertices = 0;
        for (; end < calls.size() && !endsPrimitive(calls[end].name); ++end)
            vertices += isVertex(calls[end].name);
        if (into)
            into->vertices.reserve(vertices);
        for (std::size_t i = from; i < end; ++i) {
            const Call& c = calls[i];
            if (into && isVertex(c.name))
                into->vertices.push_back({c.args[0], c.args[1], c.args[2], r, g, b, nx, ny, nz});
            else
                follow(c);
        }
        // With a glEnd, its index is returned so the outer loop skips it; otherwise end - 1, so
        // the outer increment lands on the next glBegin. For [glBegin, V, glBegin, V, glEnd],
        // replaying from 1 stops at 2 and returns 1.
        return end < calls.size() && calls[end].name == Entry::glEnd ? end : end - 1;
    }
};

} // namespace

const char* nameOf(Entry entry) {
    return entryNames[std::size_t(entry)];
}

bool operator==(Entry entry, const char* name) {
    return std::strcmp(nameOf(entry), name) == 0;
}

bool operator!=(Entry entry, const char* name) {
    return !(entry == name);
}

std::ostream& operator<<(std::ostream& out, Entry entry) {
    return out << nameOf(entry);
}

// The count is narrowed to one byte; the assert keeps it within the three slots.
Args::Args(std::initializer_list<double> kept) : count(std::uint8_t(kept.size())) {
    assert(kept.size() <= capacity);
    std::copy(kept.begin(), kept.end(), values);
}

double Args::at(std::size_t i) const {
    if (i >= count)
        throw std::out_of_range("glrec::Args::at");
    return values[i];
}

// The four-iterator equal compares lengths as well, so {1} and {1, 0} differ even though unused
// slots hold 0.
bool Args::operator==(const Args& other) const {
    return std::equal(begin(), end(), other.begin(), other.end());
}

void record(const Call& call) {
    recordedCalls().push_back(call);
}

const std::vector<Call>& calls() {
    return recordedCalls();
}

void reset() {
    recordedCalls().clear();
}

// Emptying the list at each frame keeps it from growing over many frames.
void startFrame() {
    recordedCalls().clear();
    ++theRecord().frames;
}

int frameCount() {
    return theRecord().frames;
}

std::vector<Primitive> primitives() {
    return Replay().primitives(nullptr);
}

std::vector<Primitive> primitives(GLenum mode) {
    return Replay().primitives(&mode);
}

// Later calls override earlier ones. Only GL_LIGHTING and GL_DEPTH_TEST are followed among the
// enables, and glPolygonMode keeps its mode whatever face it names.
State finalState(State s) {
    for (const Call& c : recordedCalls()) {
        const bool on = c.name == Entry::glEnable;
        if (on || c.name == Entry::glDisable) {
            if (GLenum(c.args[0]) == GL_LIGHTING)
                s.lighting = on;
            if (GLenum(c.args[0]) == GL_DEPTH_TEST)
                s.depthTest = on;
        } else if (c.name == Entry::glPolygonMode) {
            s.polygonMode = GLenum(c.args[1]);
        } else if (c.name == Entry::glColor3f) {
            s.r = float(c.args[0]);
            s.g = float(c.args[1]);
            s.b = float(c.args[2]);
        }
    }
    return s;
}

std::vector<std::string> names() {
    const std::vector<Call>& calls = recordedCalls();
    std::vector<std::string> result;
    result.reserve(calls.size());
    for (const Call& c : calls)
        result.emplace_back(nameOf(c.name));
    return result;
}

} // namespace glrec
