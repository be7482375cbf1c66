#pragma once
// OpenGL 3.3 core entry points for the backend's .cpp files, linked directly from the system's GL
// library (it exports every core function; the context itself comes from SDL). Never included by
// a header that code outside the backend sees.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
