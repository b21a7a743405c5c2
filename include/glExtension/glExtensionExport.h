// GLEXTENSION_API marks the names the library exports: the registry class and the
// entry-point pointers. Everything else stays inside a shared build of it.
//
// A Windows DLL exports the marked names while it is built (GLEXTENSION_BUILDING)
// and its users import them (GLEXTENSION_SHARED, which the CMake package and the
// pkg-config module of a shared build define); data such as the pointers can only
// be reached through the import. A static library needs neither.
// Elsewhere the library is compiled with hidden visibility, and the marked names are
// made visible, in a static build too, so that a shared library linking it can pass
// them on.
#pragma once

#if defined(_WIN32)
#if defined(GLEXTENSION_BUILDING)
#define GLEXTENSION_API __declspec(dllexport)
#elif defined(GLEXTENSION_SHARED)
#define GLEXTENSION_API __declspec(dllimport)
#else
#define GLEXTENSION_API
#endif
#elif defined(__GNUC__)
#define GLEXTENSION_API __attribute__((visibility("default")))
#else
#define GLEXTENSION_API
#endif
