// The registry's known rows and their entry points: the one list from which the
// pointer declarations, their definitions, the per-context entry-point struct and
// the loading table all follow.
//
// ENTRY(row, entryPoint, pointerType, apis), entry points in lookup order. Version
// rows load oldest first, then each listed extension row in the byte-wise order of
// its name. The row is a bare token that is only ever stringized (the GL headers
// define most of these names as macros): an extension name, or a version name
// (GL_VERSION_3_0, GL_ES_VERSION_3_0) whose row loads when the context's version
// reaches it. apis says on which contexts the entry is looked up, as a bare token:
//   any            every context (the built-in rows' own lines: loaded wherever they
//                  are listed)
//   gl             desktop GL, either profile
//   compatibility  desktop GL but not a core (or forward-compatible) context, from
//                  which it is removed
//   gles1, gles2   OpenGL ES 1, and OpenGL ES 2 or later
//
// GLEXTENSION_TABLE is the fourteen built-in rows followed by the extra rows of the
// build, generated from the Khronos XML into glExtensionExtraRows.h: by default
// every version and extension of the XML (GLEXTENSION_EXTENSIONS names a smaller set
// for a static or subproject build). Each built-in GL row ends with the commands the
// XML gives it beyond the core names written here (glGenBuffersARB beside
// glGenBuffers), from the same header.
//
// A name that two rows hold has one pointer: GLEXTENSION_TABLE gives it in each of
// its rows, GLEXTENSION_POINTERS once, for what must not be said twice (the
// definitions). A build looks each name up once, whichever rows hold it, and every
// row that loads stores that answer; a row that is not loaded leaves a shared
// pointer to the rows that are. GLEXTENSION_ALIASES(ALIAS) pairs a command with its
// alias of the XML, looked up where the command's own name finds nothing.
//
// The WGL rows' pointers exist on every platform, so that the table is one; on other
// platforms nothing lists their rows, and they stay null.
#pragma once

#include "glExtensionExtraRows.h"

// ENTRY is the name of a macro that the user of the table supplies, and it travels through these
// layers as a bare token. A function-like macro's name is expanded only where a parenthesis
// follows it, so nothing happens to it until the rows write ENTRY(...). The list puts no separator
// between entries, so ENTRY has to bring its own comma or semicolon. The helpers named here are
// defined further down, which works because a macro body is resolved where it is used, not where
// it is written; they need only exist by the time the table is expanded.
#define GLEXTENSION_TABLE(ENTRY) GLEXTENSION_BUILTIN_TABLE(ENTRY) GLEXTENSION_EXTRA_ROWS(ENTRY)
// Walks the same built-in rows as the table but drops each OWN line, so a command the XML adds to
// a built-in row, such as glGenBuffersARB, reaches this list only through
// GLEXTENSION_EXTRA_POINTERS. That split is what keeps the list free of repeats: the built-in
// lines contribute the names written here by hand, and the generated half contributes the rest. A
// name added by hand to a built-in row must therefore not also stand in the generated pointer
// list, or a definition made from this macro appears twice and the build fails.
#define GLEXTENSION_POINTERS(ENTRY)                                                                          \
    GLEXTENSION_BUILTIN_ROWS(ENTRY, GLEXTENSION_WITHOUT_OWN) GLEXTENSION_EXTRA_POINTERS(ENTRY)
// The built-in rows whole, their own commands of the XML included.
#define GLEXTENSION_BUILTIN_TABLE(ENTRY) GLEXTENSION_BUILTIN_ROWS(ENTRY, GLEXTENSION_WITH_OWN)
// Receives the name of a row's command list and calls it. For row 6,
// OWN(GLEXTENSION_OWN_GL_ARB_sync, ENTRY) becomes GLEXTENSION_OWN_GL_ARB_sync(ENTRY), which the
// preprocessor then rescans and expands into that list's entries. The row name inside it is part
// of one longer token, so a GL header that defines GL_ARB_sync as a macro does not disturb it. A
// list name with no definition would be left in the output as it stands and reach the compiler as
// an unknown identifier.
#define GLEXTENSION_WITH_OWN(commands, ENTRY) commands(ENTRY)
// Takes the same two parameters as its counterpart so that either can be passed as OWN, and uses
// neither, so the whole OWN line vanishes. Row 6 then ends at glGetSynciv and the next entry is
// glGenVertexArrays of row 7. Because the list name is discarded and not called, this pass does
// not need the GLEXTENSION_OWN_... macros to be defined; only the full table does.
#define GLEXTENSION_WITHOUT_OWN(commands, ENTRY)

// A build without the XML (an empty GLEXTENSION_EXTENSIONS where gl.xml is missing):
// the built-in rows as written here, and no aliases.
#ifndef GLEXTENSION_BUILTIN_OWN_COMMANDS
#define GLEXTENSION_OWN_GL_ARB_framebuffer_object(ENTRY)
// With this empty list the row holds a single entry, glSampleCoverageARB. It is the one GL name
// written by hand in the built-in rows with its ARB suffix; the core spelling glSampleCoverage has
// no line in them. Every row with an OWN line needs a definition like this one, taking one
// parameter even though it is unused, since the row calls it with ENTRY.
#define GLEXTENSION_OWN_GL_ARB_multisample(ENTRY)
// The row shrinks to glActiveTexture. The extension's other commands, such as
// glClientActiveTextureARB and the glMultiTexCoord family, have no hand-written line, so the
// built-in rows give no pointer for them in this configuration. Code that calls them depends on
// the generated lists.
#define GLEXTENSION_OWN_GL_ARB_multitexture(ENTRY)
// Eight core names remain in the row. They include the six that initVBO tests before it turns
// buffer objects on (glGenBuffers, glBindBuffer, glBufferData, glBufferSubData, glDeleteBuffers,
// glGetBufferParameteriv), so the cube viewer compiles and makes its decision the same way with an
// empty list here. glMapBuffer and glUnmapBuffer are also in the row but are not part of that
// test, so code that starts to use them has to check their pointers too.
#define GLEXTENSION_OWN_GL_ARB_vertex_buffer_object(ENTRY)
// Leaves the forty core-style names of the row. The extension itself works on generic object
// handles, with commands such as glCreateShaderObjectARB and glDeleteObjectARB, where the core
// names split shaders from programs (glDeleteShader, glDeleteProgram). The generic commands have
// no hand-written line, so they are absent here. glIsShader and glIsProgram are not in this row
// either: they stand in row 9, GL_ARB_vertex_program, and are stored when that row loads.
#define GLEXTENSION_OWN_GL_ARB_shader_objects(ENTRY)
// Nothing is lost for this row: its commands carry no ARB suffix, and the seven hand-written
// lines, glFenceSync to glGetSynciv, already name all of them. The empty definition is still
// required, because the row has an OWN line that calls it.
#define GLEXTENSION_OWN_GL_ARB_sync(ENTRY)
// As with the sync row, the extension's commands have no suffix and all four are written by hand,
// so the row is complete without additions from the XML.
#define GLEXTENSION_OWN_GL_ARB_vertex_array_object(ENTRY)
// Only the three attribute-name commands stay: glBindAttribLocation, glGetActiveAttrib and
// glGetAttribLocation. The calls that feed attributes, such as glVertexAttribPointer and
// glEnableVertexAttribArray, are written in row 9, although the vertex shader extension shares
// them with GL_ARB_vertex_program. With this list empty, loading row 8 does not set those
// pointers; among the built-in rows that is left to row 9.
#define GLEXTENSION_OWN_GL_ARB_vertex_shader(ENTRY)
// The row keeps its vertex attribute commands together with glIsProgram and glIsShader, which are
// the core names for GLSL objects. The commands for assembly programs, such as glProgramStringARB
// and glBindProgramARB, have no hand-written line, so in this configuration a loaded
// GL_ARB_vertex_program row does not mean that assembly programs can be used through the built-in
// pointers.
#define GLEXTENSION_OWN_GL_ARB_vertex_program(ENTRY)
// The four names left are the unsuffixed ones, such as glDebugMessageCallback, while the extension
// that names the row defines its commands with the ARB suffix. Without the generated list and
// without aliases, glDebugMessageCallbackARB is not looked up through this row. A context that
// lists the extension can thus still leave these pointers null, and a caller should test the
// pointer itself as well as the extension, as initVBO does for buffers.
#define GLEXTENSION_OWN_GL_ARB_debug_output(ENTRY)
// This is the last list needed. The three WGL rows that follow have no OWN line, so they have no
// definition here, and they are the same in both passes. Giving a further built-in row an OWN line
// means adding its empty definition to this block as well; otherwise the build without the XML
// breaks while the build with it may still pass.
#define GLEXTENSION_OWN_GL_ARB_direct_state_access(ENTRY)
// Expands to nothing, so code that walks the aliases runs over zero pairs. For example, a context
// that answers for glGenBuffersARB but not for glGenBuffers leaves pglGenBuffers null here, since
// no pair links the two names. Code that fills an array from this macro has to add an element of
// its own, such as a terminator, because standard C++ does not allow an array of size zero. The
// parameter is kept so that the same call compiles in both configurations.
#define GLEXTENSION_ALIASES(ALIAS)
#endif

// clang-format off
#define GLEXTENSION_BUILTIN_ROWS(ENTRY, OWN) \
    /*  1. GL_ARB_framebuffer_object */ \
    ENTRY(GL_ARB_framebuffer_object, glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glGenerateMipmap, PFNGLGENERATEMIPMAPPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture1D, PFNGLFRAMEBUFFERTEXTURE1DPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture3D, PFNGLFRAMEBUFFERTEXTURE3DPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glIsFramebuffer, PFNGLISFRAMEBUFFERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glGetRenderbufferParameteriv, PFNGLGETRENDERBUFFERPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_framebuffer_object, glIsRenderbuffer, PFNGLISRENDERBUFFERPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_framebuffer_object, ENTRY) \
    /*  2. GL_ARB_multisample */ \
    ENTRY(GL_ARB_multisample, glSampleCoverageARB, PFNGLSAMPLECOVERAGEARBPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_multisample, ENTRY) \
    /*  3. GL_ARB_multitexture */ \
    ENTRY(GL_ARB_multitexture, glActiveTexture, PFNGLACTIVETEXTUREPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_multitexture, ENTRY) \
    /*  4. GL_ARB_vertex_buffer_object */ \
    ENTRY(GL_ARB_vertex_buffer_object, glGenBuffers, PFNGLGENBUFFERSPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glBindBuffer, PFNGLBINDBUFFERPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glBufferData, PFNGLBUFFERDATAPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glBufferSubData, PFNGLBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glDeleteBuffers, PFNGLDELETEBUFFERSPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glGetBufferParameteriv, PFNGLGETBUFFERPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glMapBuffer, PFNGLMAPBUFFERPROC, any) \
    ENTRY(GL_ARB_vertex_buffer_object, glUnmapBuffer, PFNGLUNMAPBUFFERPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_vertex_buffer_object, ENTRY) \
    /*  5. GL_ARB_shader_objects */ \
    ENTRY(GL_ARB_shader_objects, glAttachShader, PFNGLATTACHSHADERPROC, any) \
    ENTRY(GL_ARB_shader_objects, glCompileShader, PFNGLCOMPILESHADERPROC, any) \
    ENTRY(GL_ARB_shader_objects, glCreateProgram, PFNGLCREATEPROGRAMPROC, any) \
    ENTRY(GL_ARB_shader_objects, glCreateShader, PFNGLCREATESHADERPROC, any) \
    ENTRY(GL_ARB_shader_objects, glDeleteProgram, PFNGLDELETEPROGRAMPROC, any) \
    ENTRY(GL_ARB_shader_objects, glDeleteShader, PFNGLDELETESHADERPROC, any) \
    ENTRY(GL_ARB_shader_objects, glDetachShader, PFNGLDETACHSHADERPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetAttachedShaders, PFNGLGETATTACHEDSHADERSPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetProgramiv, PFNGLGETPROGRAMIVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetShaderiv, PFNGLGETSHADERIVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetShaderSource, PFNGLGETSHADERSOURCEPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetUniformfv, PFNGLGETUNIFORMFVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glGetUniformiv, PFNGLGETUNIFORMIVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glLinkProgram, PFNGLLINKPROGRAMPROC, any) \
    ENTRY(GL_ARB_shader_objects, glShaderSource, PFNGLSHADERSOURCEPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUseProgram, PFNGLUSEPROGRAMPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform1f, PFNGLUNIFORM1FPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform2f, PFNGLUNIFORM2FPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform3f, PFNGLUNIFORM3FPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform4f, PFNGLUNIFORM4FPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform1i, PFNGLUNIFORM1IPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform2i, PFNGLUNIFORM2IPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform3i, PFNGLUNIFORM3IPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform4i, PFNGLUNIFORM4IPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform1fv, PFNGLUNIFORM1FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform2fv, PFNGLUNIFORM2FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform3fv, PFNGLUNIFORM3FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform4fv, PFNGLUNIFORM4FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform1iv, PFNGLUNIFORM1IVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform2iv, PFNGLUNIFORM2IVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform3iv, PFNGLUNIFORM3IVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniform4iv, PFNGLUNIFORM4IVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix2fv, PFNGLUNIFORMMATRIX2FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC, any) \
    ENTRY(GL_ARB_shader_objects, glValidateProgram, PFNGLVALIDATEPROGRAMPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_shader_objects, ENTRY) \
    /*  6. GL_ARB_sync */ \
    ENTRY(GL_ARB_sync, glFenceSync, PFNGLFENCESYNCPROC, any) \
    ENTRY(GL_ARB_sync, glIsSync, PFNGLISSYNCPROC, any) \
    ENTRY(GL_ARB_sync, glDeleteSync, PFNGLDELETESYNCPROC, any) \
    ENTRY(GL_ARB_sync, glClientWaitSync, PFNGLCLIENTWAITSYNCPROC, any) \
    ENTRY(GL_ARB_sync, glWaitSync, PFNGLWAITSYNCPROC, any) \
    ENTRY(GL_ARB_sync, glGetInteger64v, PFNGLGETINTEGER64VPROC, any) \
    ENTRY(GL_ARB_sync, glGetSynciv, PFNGLGETSYNCIVPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_sync, ENTRY) \
    /*  7. GL_ARB_vertex_array_object */ \
    ENTRY(GL_ARB_vertex_array_object, glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC, any) \
    ENTRY(GL_ARB_vertex_array_object, glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC, any) \
    ENTRY(GL_ARB_vertex_array_object, glBindVertexArray, PFNGLBINDVERTEXARRAYPROC, any) \
    ENTRY(GL_ARB_vertex_array_object, glIsVertexArray, PFNGLISVERTEXARRAYPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_vertex_array_object, ENTRY) \
    /*  8. GL_ARB_vertex_shader */ \
    ENTRY(GL_ARB_vertex_shader, glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC, any) \
    ENTRY(GL_ARB_vertex_shader, glGetActiveAttrib, PFNGLGETACTIVEATTRIBPROC, any) \
    ENTRY(GL_ARB_vertex_shader, glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_vertex_shader, ENTRY) \
    /*  9. GL_ARB_vertex_program */ \
    ENTRY(GL_ARB_vertex_program, glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC, any) \
    ENTRY(GL_ARB_vertex_program, glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC, any) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribdv, PFNGLGETVERTEXATTRIBDVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribfv, PFNGLGETVERTEXATTRIBFVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribiv, PFNGLGETVERTEXATTRIBIVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribPointerv, PFNGLGETVERTEXATTRIBPOINTERVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glIsProgram, PFNGLISPROGRAMPROC, any) \
    ENTRY(GL_ARB_vertex_program, glIsShader, PFNGLISSHADERPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1d, PFNGLVERTEXATTRIB1DPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1dv, PFNGLVERTEXATTRIB1DVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1f, PFNGLVERTEXATTRIB1FPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1fv, PFNGLVERTEXATTRIB1FVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1s, PFNGLVERTEXATTRIB1SPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1sv, PFNGLVERTEXATTRIB1SVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2d, PFNGLVERTEXATTRIB2DPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2dv, PFNGLVERTEXATTRIB2DVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2f, PFNGLVERTEXATTRIB2FPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2fv, PFNGLVERTEXATTRIB2FVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2s, PFNGLVERTEXATTRIB2SPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2sv, PFNGLVERTEXATTRIB2SVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3d, PFNGLVERTEXATTRIB3DPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3dv, PFNGLVERTEXATTRIB3DVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3f, PFNGLVERTEXATTRIB3FPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3fv, PFNGLVERTEXATTRIB3FVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3s, PFNGLVERTEXATTRIB3SPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3sv, PFNGLVERTEXATTRIB3SVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nbv, PFNGLVERTEXATTRIB4NBVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Niv, PFNGLVERTEXATTRIB4NIVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nsv, PFNGLVERTEXATTRIB4NSVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nub, PFNGLVERTEXATTRIB4NUBPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nubv, PFNGLVERTEXATTRIB4NUBVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nuiv, PFNGLVERTEXATTRIB4NUIVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nusv, PFNGLVERTEXATTRIB4NUSVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4bv, PFNGLVERTEXATTRIB4BVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4d, PFNGLVERTEXATTRIB4DPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4dv, PFNGLVERTEXATTRIB4DVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4fv, PFNGLVERTEXATTRIB4FVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4iv, PFNGLVERTEXATTRIB4IVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4s, PFNGLVERTEXATTRIB4SPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4sv, PFNGLVERTEXATTRIB4SVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4ubv, PFNGLVERTEXATTRIB4UBVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4uiv, PFNGLVERTEXATTRIB4UIVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4usv, PFNGLVERTEXATTRIB4USVPROC, any) \
    ENTRY(GL_ARB_vertex_program, glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_vertex_program, ENTRY) \
    /* 10. GL_ARB_debug_output */ \
    ENTRY(GL_ARB_debug_output, glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC, any) \
    ENTRY(GL_ARB_debug_output, glDebugMessageInsert, PFNGLDEBUGMESSAGEINSERTPROC, any) \
    ENTRY(GL_ARB_debug_output, glDebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC, any) \
    ENTRY(GL_ARB_debug_output, glGetDebugMessageLog, PFNGLGETDEBUGMESSAGELOGPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_debug_output, ENTRY) \
    /* 11. GL_ARB_direct_state_access */ \
    ENTRY(GL_ARB_direct_state_access, glCreateTransformFeedbacks, PFNGLCREATETRANSFORMFEEDBACKSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTransformFeedbackBufferBase, PFNGLTRANSFORMFEEDBACKBUFFERBASEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTransformFeedbackBufferRange, PFNGLTRANSFORMFEEDBACKBUFFERRANGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbackiv, PFNGLGETTRANSFORMFEEDBACKIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbacki_v, PFNGLGETTRANSFORMFEEDBACKI_VPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbacki64_v, PFNGLGETTRANSFORMFEEDBACKI64_VPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateBuffers, PFNGLCREATEBUFFERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferStorage, PFNGLNAMEDBUFFERSTORAGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferData, PFNGLNAMEDBUFFERDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferSubData, PFNGLNAMEDBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCopyNamedBufferSubData, PFNGLCOPYNAMEDBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedBufferData, PFNGLCLEARNAMEDBUFFERDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedBufferSubData, PFNGLCLEARNAMEDBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glMapNamedBuffer, PFNGLMAPNAMEDBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glMapNamedBufferRange, PFNGLMAPNAMEDBUFFERRANGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glUnmapNamedBuffer, PFNGLUNMAPNAMEDBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glFlushMappedNamedBufferRange, PFNGLFLUSHMAPPEDNAMEDBUFFERRANGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferParameteriv, PFNGLGETNAMEDBUFFERPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferParameteri64v, PFNGLGETNAMEDBUFFERPARAMETERI64VPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferPointerv, PFNGLGETNAMEDBUFFERPOINTERVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferSubData, PFNGLGETNAMEDBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateFramebuffers, PFNGLCREATEFRAMEBUFFERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferRenderbuffer, PFNGLNAMEDFRAMEBUFFERRENDERBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferParameteri, PFNGLNAMEDFRAMEBUFFERPARAMETERIPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferTexture, PFNGLNAMEDFRAMEBUFFERTEXTUREPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferTextureLayer, PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferDrawBuffer, PFNGLNAMEDFRAMEBUFFERDRAWBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferDrawBuffers, PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferReadBuffer, PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glInvalidateNamedFramebufferData, PFNGLINVALIDATENAMEDFRAMEBUFFERDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glInvalidateNamedFramebufferSubData, PFNGLINVALIDATENAMEDFRAMEBUFFERSUBDATAPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferiv, PFNGLCLEARNAMEDFRAMEBUFFERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferuiv, PFNGLCLEARNAMEDFRAMEBUFFERUIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferfv, PFNGLCLEARNAMEDFRAMEBUFFERFVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferfi, PFNGLCLEARNAMEDFRAMEBUFFERFIPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glBlitNamedFramebuffer, PFNGLBLITNAMEDFRAMEBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCheckNamedFramebufferStatus, PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedFramebufferParameteriv, PFNGLGETNAMEDFRAMEBUFFERPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedFramebufferAttachmentParameteriv, PFNGLGETNAMEDFRAMEBUFFERATTACHMENTPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateRenderbuffers, PFNGLCREATERENDERBUFFERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedRenderbufferStorage, PFNGLNAMEDRENDERBUFFERSTORAGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glNamedRenderbufferStorageMultisample, PFNGLNAMEDRENDERBUFFERSTORAGEMULTISAMPLEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedRenderbufferParameteriv, PFNGLGETNAMEDRENDERBUFFERPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateTextures, PFNGLCREATETEXTURESPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureBuffer, PFNGLTEXTUREBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureBufferRange, PFNGLTEXTUREBUFFERRANGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage1D, PFNGLTEXTURESTORAGE1DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage2D, PFNGLTEXTURESTORAGE2DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage3D, PFNGLTEXTURESTORAGE3DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage2DMultisample, PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage3DMultisample, PFNGLTEXTURESTORAGE3DMULTISAMPLEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage1D, PFNGLTEXTURESUBIMAGE1DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage2D, PFNGLTEXTURESUBIMAGE2DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage3D, PFNGLTEXTURESUBIMAGE3DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage1D, PFNGLCOMPRESSEDTEXTURESUBIMAGE1DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage2D, PFNGLCOMPRESSEDTEXTURESUBIMAGE2DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage3D, PFNGLCOMPRESSEDTEXTURESUBIMAGE3DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage1D, PFNGLCOPYTEXTURESUBIMAGE1DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage2D, PFNGLCOPYTEXTURESUBIMAGE2DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage3D, PFNGLCOPYTEXTURESUBIMAGE3DPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterf, PFNGLTEXTUREPARAMETERFPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterfv, PFNGLTEXTUREPARAMETERFVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameteri, PFNGLTEXTUREPARAMETERIPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterIiv, PFNGLTEXTUREPARAMETERIIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterIuiv, PFNGLTEXTUREPARAMETERIUIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameteriv, PFNGLTEXTUREPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGenerateTextureMipmap, PFNGLGENERATETEXTUREMIPMAPPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glBindTextureUnit, PFNGLBINDTEXTUREUNITPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureImage, PFNGLGETTEXTUREIMAGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetCompressedTextureImage, PFNGLGETCOMPRESSEDTEXTUREIMAGEPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureLevelParameterfv, PFNGLGETTEXTURELEVELPARAMETERFVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureLevelParameteriv, PFNGLGETTEXTURELEVELPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterfv, PFNGLGETTEXTUREPARAMETERFVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterIiv, PFNGLGETTEXTUREPARAMETERIIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterIuiv, PFNGLGETTEXTUREPARAMETERIUIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameteriv, PFNGLGETTEXTUREPARAMETERIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateVertexArrays, PFNGLCREATEVERTEXARRAYSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glDisableVertexArrayAttrib, PFNGLDISABLEVERTEXARRAYATTRIBPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glEnableVertexArrayAttrib, PFNGLENABLEVERTEXARRAYATTRIBPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayElementBuffer, PFNGLVERTEXARRAYELEMENTBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayVertexBuffer, PFNGLVERTEXARRAYVERTEXBUFFERPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayVertexBuffers, PFNGLVERTEXARRAYVERTEXBUFFERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribBinding, PFNGLVERTEXARRAYATTRIBBINDINGPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribFormat, PFNGLVERTEXARRAYATTRIBFORMATPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribIFormat, PFNGLVERTEXARRAYATTRIBIFORMATPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribLFormat, PFNGLVERTEXARRAYATTRIBLFORMATPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayBindingDivisor, PFNGLVERTEXARRAYBINDINGDIVISORPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayiv, PFNGLGETVERTEXARRAYIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayIndexediv, PFNGLGETVERTEXARRAYINDEXEDIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayIndexed64iv, PFNGLGETVERTEXARRAYINDEXED64IVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateSamplers, PFNGLCREATESAMPLERSPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateProgramPipelines, PFNGLCREATEPROGRAMPIPELINESPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glCreateQueries, PFNGLCREATEQUERIESPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectiv, PFNGLGETQUERYBUFFEROBJECTIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectuiv, PFNGLGETQUERYBUFFEROBJECTUIVPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjecti64v, PFNGLGETQUERYBUFFEROBJECTI64VPROC, any) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectui64v, PFNGLGETQUERYBUFFEROBJECTUI64VPROC, any) \
    OWN(GLEXTENSION_OWN_GL_ARB_direct_state_access, ENTRY) \
    /* 12. WGL_ARB_pixel_format */ \
    ENTRY(WGL_ARB_pixel_format, wglGetPixelFormatAttribivARB, PFNWGLGETPIXELFORMATATTRIBIVARBPROC, any) \
    ENTRY(WGL_ARB_pixel_format, wglGetPixelFormatAttribfvARB, PFNWGLGETPIXELFORMATATTRIBFVARBPROC, any) \
    ENTRY(WGL_ARB_pixel_format, wglChoosePixelFormatARB, PFNWGLCHOOSEPIXELFORMATARBPROC, any) \
    /* 13. WGL_ARB_create_context */ \
    ENTRY(WGL_ARB_create_context, wglCreateContextAttribsARB, PFNWGLCREATECONTEXTATTRIBSARBPROC, any) \
    /* 14. WGL_EXT_swap_control */ \
    ENTRY(WGL_EXT_swap_control, wglSwapIntervalEXT, PFNWGLSWAPINTERVALEXTPROC, any) \
    ENTRY(WGL_EXT_swap_control, wglGetSwapIntervalEXT, PFNWGLGETSWAPINTERVALEXTPROC, any) \
    /* end of table */
// clang-format on
