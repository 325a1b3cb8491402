// The OpenGL entry points that draw calls, doing nothing: linked into the benchmark in
// place of libGL, so that it times the model's own work and needs no context.

#include "glEntryPoints.h"

#define GL_NULL(returnType, name, parameters, arguments, recorded)                                 \
    returnType name parameters {                                                                   \
        glentry::ignore arguments;                                                                 \
        return returnType();                                                                       \
    }

extern "C" {
TESSALINE_GL_ENTRY_POINTS(GL_NULL)
}
