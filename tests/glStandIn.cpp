// The OpenGL entry points of draw, recorded and nothing else: linked into the draw tests
// in place of libGL.

#include "glRecorder.h"

extern "C" {

void glBegin(GLenum mode) {
    glrec::record("glBegin", {double(mode)});
}
void glEnd() {
    glrec::record("glEnd", {});
}
void glVertex3d(GLdouble x, GLdouble y, GLdouble z) {
    glrec::record("glVertex3d", {x, y, z});
}
void glNormal3d(GLdouble x, GLdouble y, GLdouble z) {
    glrec::record("glNormal3d", {x, y, z});
}
void glColor3f(GLfloat r, GLfloat g, GLfloat b) {
    glrec::record("glColor3f", {r, g, b});
}
void glEnable(GLenum cap) {
    glrec::record("glEnable", {double(cap)});
}
void glDisable(GLenum cap) {
    glrec::record("glDisable", {double(cap)});
}
void glPolygonMode(GLenum face, GLenum mode) {
    glrec::record("glPolygonMode", {double(face), double(mode)});
}
}
