// GLEW and libepoxy behind plain functions: their headers cannot share a unit
// with each other or with <GL/gl.h>.
#pragma once

#include <benchmark/benchmark.h>

// glewInit on the current context; true when it answered GLEW_OK.
bool glewInitOnce();
// glewIsSupported; glewInitOnce must have run on this context.
bool glewHasExtension(const char* name);
// glewInit for glewIsSupported's sake: true when GLEW loaded GL, on a GLX or an
// EGL context (where GLEW then finds no GLX display).
bool glewInitForQueries();
// glewIsSupported, or glxewIsSupported for a GLX_ name.
bool glewPeerHasExtension(const char* name);
// The benchmark of glewInit on the current context, as the registry's building is
// held against it.
void timeGlewInit(benchmark::State& state);
// epoxy_has_gl_extension on the current context.
bool epoxyHasExtension(const char* name);
