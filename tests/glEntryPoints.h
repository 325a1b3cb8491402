#ifndef TESSALINE_GL_ENTRY_POINTS_H
#define TESSALINE_GL_ENTRY_POINTS_H

// The OpenGL entry points that the surfaces' draw may call, listed once for the three
// stand-ins of libGL: the recorder of the draw tests (glStandIn.cpp), the forwarding layer
// of the window tests (app/glTrace.cpp) and the do-nothing library of the benchmark
// (bench/glNull.cpp). Each stand-in expands
//
//   X(returnType, name, (parameters), (arguments), (recorded))
//
// where recorded are the values that the record keeps of a call, as doubles: enums as
// their numbers, the three components behind a vector form's pointer, and nothing of an
// array pointer, whose memory is gone by the time a test reads the record.
//
// The vector and vertex-array forms at the end are those that a faster drawing path would
// reach for first: listed, such a change still links against every stand-in.

#include <GL/gl.h>

// clang-format off
#define TESSALINE_GL_ENTRY_POINTS(X)                                                          \
    X(void, glBegin, (GLenum mode), (mode), (mode))                                            \
    X(void, glEnd, (), (), ())                                                                 \
    X(void, glVertex3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), (x, y, z))            \
    X(void, glNormal3d, (GLdouble x, GLdouble y, GLdouble z), (x, y, z), (x, y, z))            \
    X(void, glColor3f, (GLfloat r, GLfloat g, GLfloat b), (r, g, b), (r, g, b))                \
    X(void, glEnable, (GLenum cap), (cap), (cap))                                              \
    X(void, glDisable, (GLenum cap), (cap), (cap))                                             \
    X(void, glPolygonMode, (GLenum face, GLenum mode), (face, mode), (face, mode))             \
    X(void, glVertex3dv, (const GLdouble* v), (v), (v[0], v[1], v[2]))                         \
    X(void, glNormal3dv, (const GLdouble* v), (v), (v[0], v[1], v[2]))                         \
    X(void, glEnableClientState, (GLenum array), (array), (array))                             \
    X(void, glDisableClientState, (GLenum array), (array), (array))                            \
    X(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const GLvoid* pointer), \
      (size, type, stride, pointer), (size, type, stride))                                     \
    X(void, glNormalPointer, (GLenum type, GLsizei stride, const GLvoid* pointer),             \
      (type, stride, pointer), (type, stride))                                                 \
    X(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count),     \
      (mode, first, count))                                                                    \
    X(void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const GLvoid* indices),  \
      (mode, count, type, indices), (mode, count, type))
// clang-format on

namespace glentry {

// Takes the arguments that a stand-in receives and has no use for.
template <typename... Argument> constexpr void ignore(const Argument&...) {}

} // namespace glentry

#endif
