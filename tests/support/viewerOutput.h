// What the viewer writes on standard output at start-up: one of these two lines.
#pragma once

#include <string>

inline const std::string supportLine = "Video card supports GL_ARB_vertex_buffer_object.\n";
inline const std::string warningLine = "[WARNING] Video card does NOT support GL_ARB_vertex_buffer_object.\n";
