#include "glRecorder.h"

namespace glrec {
namespace {

// The GL entry points are free C functions, so the record they write to has to be one
// object for the whole test executable.
struct Record {
    std::vector<Call> calls;
    int frames = 0;
};

Record& theRecord() {
    static Record instance;
    return instance;
}

std::vector<Call>& recordedCalls() {
    return theRecord().calls;
}

} // namespace

void record(const char* name, std::vector<double> args) {
    recordedCalls().push_back({name, std::move(args)});
}

const std::vector<Call>& calls() {
    return recordedCalls();
}

void reset() {
    recordedCalls().clear();
}

void startFrame() {
    recordedCalls().clear();
    ++theRecord().frames;
}

int frameCount() {
    return theRecord().frames;
}

std::vector<Primitive> primitives() {
    std::vector<Primitive> result;
    float r = 1, g = 1, b = 1;
    double nx = 0, ny = 0, nz = 1;
    bool open = false;
    for (const Call& c : recordedCalls()) {
        if (c.name == "glColor3f") {
            r = float(c.args[0]);
            g = float(c.args[1]);
            b = float(c.args[2]);
        } else if (c.name == "glNormal3d") {
            nx = c.args[0];
            ny = c.args[1];
            nz = c.args[2];
        } else if (c.name == "glBegin") {
            result.push_back({GLenum(c.args[0]), {}});
            open = true;
        } else if (c.name == "glEnd") {
            open = false;
        } else if (c.name == "glVertex3d" && open) {
            result.back().vertices.push_back(
                {c.args[0], c.args[1], c.args[2], r, g, b, nx, ny, nz});
        }
    }
    return result;
}

std::vector<Primitive> primitives(GLenum mode) {
    std::vector<Primitive> result;
    for (Primitive& p : primitives())
        if (p.mode == mode)
            result.push_back(std::move(p));
    return result;
}

State finalState(State s) {
    for (const Call& c : recordedCalls()) {
        const bool on = c.name == "glEnable";
        if (on || c.name == "glDisable") {
            if (GLenum(c.args[0]) == GL_LIGHTING)
                s.lighting = on;
            if (GLenum(c.args[0]) == GL_DEPTH_TEST)
                s.depthTest = on;
        } else if (c.name == "glPolygonMode") {
            s.polygonMode = GLenum(c.args[1]);
        } else if (c.name == "glColor3f") {
            s.r = float(c.args[0]);
            s.g = float(c.args[1]);
            s.b = float(c.args[2]);
        }
    }
    return s;
}

std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const Call& c : recordedCalls())
        result.push_back(c.name);
    return result;
}

} // namespace glrec
