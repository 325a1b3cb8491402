// The OpenGL entry points that draw calls, doing nothing: linked into the benchmark in
// place of libGL, so that it times the model's own work and needs no context.

#include <GL/gl.h>

extern "C" {

void glBegin(GLenum) {}
void glEnd() {}
void glVertex3d(GLdouble, GLdouble, GLdouble) {}
void glNormal3d(GLdouble, GLdouble, GLdouble) {}
void glColor3f(GLfloat, GLfloat, GLfloat) {}
void glEnable(GLenum) {}
void glDisable(GLenum) {}
void glPolygonMode(GLenum, GLenum) {}

// The vector and vertex-array forms a faster drawing path would reach for first, so that
// such a change still links here.
void glVertex3dv(const GLdouble*) {}
void glNormal3dv(const GLdouble*) {}
void glEnableClientState(GLenum) {}
void glDisableClientState(GLenum) {}
void glVertexPointer(GLint, GLenum, GLsizei, const GLvoid*) {}
void glNormalPointer(GLenum, GLsizei, const GLvoid*) {}
void glDrawArrays(GLenum, GLint, GLsizei) {}
void glDrawElements(GLenum, GLsizei, GLenum, const GLvoid*) {}
}
