// The OpenGL entry points of draw, recorded and nothing else: linked into the draw tests
// in place of libGL.

#include "glEntryPoints.h"
#include "glRecorder.h"

#define GLREC_STAND_IN(returnType, name, parameters, arguments, recorded)                          \
    returnType name parameters {                                                                   \
        glentry::ignore arguments;                                                                 \
        glrec::record(glrec::Entry::name) recorded;                                                \
        return returnType();                                                                       \
    }

extern "C" {
TESSALINE_GL_ENTRY_POINTS(GLREC_STAND_IN)
}
