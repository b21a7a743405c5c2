// The registry's known extensions and their entry points: the one list from which
// the pointer declarations, their definitions and the loading table all follow.
//
// ENTRY(extension, entryPoint, pointerType), rows in the order a gathered name is
// compared with them, entry points in lookup order. The extension is a bare token
// that is only ever stringized: the GL headers define most of these names as macros.
//
// GLEXTENSION_TABLE is the fourteen built-in rows followed by the extra rows that
// the build's GLEXTENSION_EXTENSIONS option names, generated from the Khronos XML
// into glExtensionExtraRows.h (empty by default).
//
// A name that two rows hold has one pointer: GLEXTENSION_TABLE gives it in each of
// its rows, GLEXTENSION_POINTERS once, for what must not be said twice (the
// definitions). Loading walks the gathered names in their sorted order, so of the
// listed rows that hold a shared name, the one whose extension name sorts last
// makes the last store into its pointer; each looks up the same name through the
// same binding, so all store the same address. A row that is not listed leaves a
// shared pointer to the rows that are.
#pragma once

#include "glExtensionExtraRows.h"

// ENTRY is the name of a function-like macro that the caller supplies, and both parts expand with
// it at the point of use, so it does not matter that the built-in table is defined further down.
// Nothing separates the rows, so ENTRY has to bring its own comma or semicolon. It must also apply
// # to the extension directly: GL_ARB_sync then gives "GL_ARB_sync", whereas handing it on to a
// second macro that stringizes would first replace it with the GL header's value and give "1".
// With no extra rows the second part adds nothing and the built-in rows stand alone.
#define GLEXTENSION_TABLE(ENTRY) GLEXTENSION_BUILTIN_TABLE(ENTRY) GLEXTENSION_EXTRA_ROWS(ENTRY)
// The built-in rows are taken here as they are, with nothing to drop a repeat, so an entry point
// may stand in only one built-in row; a second would define its pointer twice, which does not
// compile. For the same reason the extra list has to leave out names the built-in rows already
// hold, as well as its own repeats: an extra extension that also lists glGenerateMipmap has that
// row in GLEXTENSION_TABLE, while here the name comes from the GL_ARB_framebuffer_object row
// alone. The extension an ENTRY receives here is therefore just one of those that may share the
// pointer, not the full set.
#define GLEXTENSION_POINTERS(ENTRY) GLEXTENSION_BUILTIN_TABLE(ENTRY) GLEXTENSION_EXTRA_POINTERS(ENTRY)

// clang-format off
#define GLEXTENSION_BUILTIN_TABLE(ENTRY) \
    /*  1. GL_ARB_framebuffer_object */ \
    ENTRY(GL_ARB_framebuffer_object, glGenFramebuffers, PFNGLGENFRAMEBUFFERSPROC) \
    ENTRY(GL_ARB_framebuffer_object, glDeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC) \
    ENTRY(GL_ARB_framebuffer_object, glBindFramebuffer, PFNGLBINDFRAMEBUFFERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glCheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC) \
    ENTRY(GL_ARB_framebuffer_object, glGetFramebufferAttachmentParameteriv, PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC) \
    ENTRY(GL_ARB_framebuffer_object, glGenerateMipmap, PFNGLGENERATEMIPMAPPROC) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture1D, PFNGLFRAMEBUFFERTEXTURE1DPROC) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTexture3D, PFNGLFRAMEBUFFERTEXTURE3DPROC) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferTextureLayer, PFNGLFRAMEBUFFERTEXTURELAYERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glFramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glIsFramebuffer, PFNGLISFRAMEBUFFERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glBlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glGenRenderbuffers, PFNGLGENRENDERBUFFERSPROC) \
    ENTRY(GL_ARB_framebuffer_object, glDeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC) \
    ENTRY(GL_ARB_framebuffer_object, glBindRenderbuffer, PFNGLBINDRENDERBUFFERPROC) \
    ENTRY(GL_ARB_framebuffer_object, glRenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC) \
    ENTRY(GL_ARB_framebuffer_object, glRenderbufferStorageMultisample, PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    ENTRY(GL_ARB_framebuffer_object, glGetRenderbufferParameteriv, PFNGLGETRENDERBUFFERPARAMETERIVPROC) \
    ENTRY(GL_ARB_framebuffer_object, glIsRenderbuffer, PFNGLISRENDERBUFFERPROC) \
    /*  2. GL_ARB_multisample */ \
    ENTRY(GL_ARB_multisample, glSampleCoverageARB, PFNGLSAMPLECOVERAGEARBPROC) \
    /*  3. GL_ARB_multitexture */ \
    ENTRY(GL_ARB_multitexture, glActiveTexture, PFNGLACTIVETEXTUREPROC) \
    /*  4. GL_ARB_vertex_buffer_object */ \
    ENTRY(GL_ARB_vertex_buffer_object, glGenBuffers, PFNGLGENBUFFERSPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glBindBuffer, PFNGLBINDBUFFERPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glBufferData, PFNGLBUFFERDATAPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glBufferSubData, PFNGLBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glDeleteBuffers, PFNGLDELETEBUFFERSPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glGetBufferParameteriv, PFNGLGETBUFFERPARAMETERIVPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glMapBuffer, PFNGLMAPBUFFERPROC) \
    ENTRY(GL_ARB_vertex_buffer_object, glUnmapBuffer, PFNGLUNMAPBUFFERPROC) \
    /*  5. GL_ARB_shader_objects */ \
    ENTRY(GL_ARB_shader_objects, glAttachShader, PFNGLATTACHSHADERPROC) \
    ENTRY(GL_ARB_shader_objects, glCompileShader, PFNGLCOMPILESHADERPROC) \
    ENTRY(GL_ARB_shader_objects, glCreateProgram, PFNGLCREATEPROGRAMPROC) \
    ENTRY(GL_ARB_shader_objects, glCreateShader, PFNGLCREATESHADERPROC) \
    ENTRY(GL_ARB_shader_objects, glDeleteProgram, PFNGLDELETEPROGRAMPROC) \
    ENTRY(GL_ARB_shader_objects, glDeleteShader, PFNGLDELETESHADERPROC) \
    ENTRY(GL_ARB_shader_objects, glDetachShader, PFNGLDETACHSHADERPROC) \
    ENTRY(GL_ARB_shader_objects, glGetActiveUniform, PFNGLGETACTIVEUNIFORMPROC) \
    ENTRY(GL_ARB_shader_objects, glGetAttachedShaders, PFNGLGETATTACHEDSHADERSPROC) \
    ENTRY(GL_ARB_shader_objects, glGetProgramiv, PFNGLGETPROGRAMIVPROC) \
    ENTRY(GL_ARB_shader_objects, glGetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC) \
    ENTRY(GL_ARB_shader_objects, glGetShaderiv, PFNGLGETSHADERIVPROC) \
    ENTRY(GL_ARB_shader_objects, glGetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC) \
    ENTRY(GL_ARB_shader_objects, glGetShaderSource, PFNGLGETSHADERSOURCEPROC) \
    ENTRY(GL_ARB_shader_objects, glGetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC) \
    ENTRY(GL_ARB_shader_objects, glGetUniformfv, PFNGLGETUNIFORMFVPROC) \
    ENTRY(GL_ARB_shader_objects, glGetUniformiv, PFNGLGETUNIFORMIVPROC) \
    ENTRY(GL_ARB_shader_objects, glLinkProgram, PFNGLLINKPROGRAMPROC) \
    ENTRY(GL_ARB_shader_objects, glShaderSource, PFNGLSHADERSOURCEPROC) \
    ENTRY(GL_ARB_shader_objects, glUseProgram, PFNGLUSEPROGRAMPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform1f, PFNGLUNIFORM1FPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform2f, PFNGLUNIFORM2FPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform3f, PFNGLUNIFORM3FPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform4f, PFNGLUNIFORM4FPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform1i, PFNGLUNIFORM1IPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform2i, PFNGLUNIFORM2IPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform3i, PFNGLUNIFORM3IPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform4i, PFNGLUNIFORM4IPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform1fv, PFNGLUNIFORM1FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform2fv, PFNGLUNIFORM2FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform3fv, PFNGLUNIFORM3FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform4fv, PFNGLUNIFORM4FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform1iv, PFNGLUNIFORM1IVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform2iv, PFNGLUNIFORM2IVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform3iv, PFNGLUNIFORM3IVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniform4iv, PFNGLUNIFORM4IVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix2fv, PFNGLUNIFORMMATRIX2FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix3fv, PFNGLUNIFORMMATRIX3FVPROC) \
    ENTRY(GL_ARB_shader_objects, glUniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC) \
    ENTRY(GL_ARB_shader_objects, glValidateProgram, PFNGLVALIDATEPROGRAMPROC) \
    /*  6. GL_ARB_sync */ \
    ENTRY(GL_ARB_sync, glFenceSync, PFNGLFENCESYNCPROC) \
    ENTRY(GL_ARB_sync, glIsSync, PFNGLISSYNCPROC) \
    ENTRY(GL_ARB_sync, glDeleteSync, PFNGLDELETESYNCPROC) \
    ENTRY(GL_ARB_sync, glClientWaitSync, PFNGLCLIENTWAITSYNCPROC) \
    ENTRY(GL_ARB_sync, glWaitSync, PFNGLWAITSYNCPROC) \
    ENTRY(GL_ARB_sync, glGetInteger64v, PFNGLGETINTEGER64VPROC) \
    ENTRY(GL_ARB_sync, glGetSynciv, PFNGLGETSYNCIVPROC) \
    /*  7. GL_ARB_vertex_array_object */ \
    ENTRY(GL_ARB_vertex_array_object, glGenVertexArrays, PFNGLGENVERTEXARRAYSPROC) \
    ENTRY(GL_ARB_vertex_array_object, glDeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC) \
    ENTRY(GL_ARB_vertex_array_object, glBindVertexArray, PFNGLBINDVERTEXARRAYPROC) \
    ENTRY(GL_ARB_vertex_array_object, glIsVertexArray, PFNGLISVERTEXARRAYPROC) \
    /*  8. GL_ARB_vertex_shader */ \
    ENTRY(GL_ARB_vertex_shader, glBindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC) \
    ENTRY(GL_ARB_vertex_shader, glGetActiveAttrib, PFNGLGETACTIVEATTRIBPROC) \
    ENTRY(GL_ARB_vertex_shader, glGetAttribLocation, PFNGLGETATTRIBLOCATIONPROC) \
    /*  9. GL_ARB_vertex_program */ \
    ENTRY(GL_ARB_vertex_program, glDisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
    ENTRY(GL_ARB_vertex_program, glEnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribdv, PFNGLGETVERTEXATTRIBDVPROC) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribfv, PFNGLGETVERTEXATTRIBFVPROC) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribiv, PFNGLGETVERTEXATTRIBIVPROC) \
    ENTRY(GL_ARB_vertex_program, glGetVertexAttribPointerv, PFNGLGETVERTEXATTRIBPOINTERVPROC) \
    ENTRY(GL_ARB_vertex_program, glIsProgram, PFNGLISPROGRAMPROC) \
    ENTRY(GL_ARB_vertex_program, glIsShader, PFNGLISSHADERPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1d, PFNGLVERTEXATTRIB1DPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1dv, PFNGLVERTEXATTRIB1DVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1f, PFNGLVERTEXATTRIB1FPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1fv, PFNGLVERTEXATTRIB1FVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1s, PFNGLVERTEXATTRIB1SPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib1sv, PFNGLVERTEXATTRIB1SVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2d, PFNGLVERTEXATTRIB2DPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2dv, PFNGLVERTEXATTRIB2DVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2f, PFNGLVERTEXATTRIB2FPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2fv, PFNGLVERTEXATTRIB2FVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2s, PFNGLVERTEXATTRIB2SPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib2sv, PFNGLVERTEXATTRIB2SVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3d, PFNGLVERTEXATTRIB3DPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3dv, PFNGLVERTEXATTRIB3DVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3f, PFNGLVERTEXATTRIB3FPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3fv, PFNGLVERTEXATTRIB3FVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3s, PFNGLVERTEXATTRIB3SPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib3sv, PFNGLVERTEXATTRIB3SVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nbv, PFNGLVERTEXATTRIB4NBVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Niv, PFNGLVERTEXATTRIB4NIVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nsv, PFNGLVERTEXATTRIB4NSVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nub, PFNGLVERTEXATTRIB4NUBPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nubv, PFNGLVERTEXATTRIB4NUBVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nuiv, PFNGLVERTEXATTRIB4NUIVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4Nusv, PFNGLVERTEXATTRIB4NUSVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4bv, PFNGLVERTEXATTRIB4BVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4d, PFNGLVERTEXATTRIB4DPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4dv, PFNGLVERTEXATTRIB4DVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4f, PFNGLVERTEXATTRIB4FPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4fv, PFNGLVERTEXATTRIB4FVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4iv, PFNGLVERTEXATTRIB4IVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4s, PFNGLVERTEXATTRIB4SPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4sv, PFNGLVERTEXATTRIB4SVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4ubv, PFNGLVERTEXATTRIB4UBVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4uiv, PFNGLVERTEXATTRIB4UIVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttrib4usv, PFNGLVERTEXATTRIB4USVPROC) \
    ENTRY(GL_ARB_vertex_program, glVertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC) \
    /* 10. GL_ARB_debug_output */ \
    ENTRY(GL_ARB_debug_output, glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC) \
    ENTRY(GL_ARB_debug_output, glDebugMessageInsert, PFNGLDEBUGMESSAGEINSERTPROC) \
    ENTRY(GL_ARB_debug_output, glDebugMessageCallback, PFNGLDEBUGMESSAGECALLBACKPROC) \
    ENTRY(GL_ARB_debug_output, glGetDebugMessageLog, PFNGLGETDEBUGMESSAGELOGPROC) \
    /* 11. GL_ARB_direct_state_access */ \
    ENTRY(GL_ARB_direct_state_access, glCreateTransformFeedbacks, PFNGLCREATETRANSFORMFEEDBACKSPROC) \
    ENTRY(GL_ARB_direct_state_access, glTransformFeedbackBufferBase, PFNGLTRANSFORMFEEDBACKBUFFERBASEPROC) \
    ENTRY(GL_ARB_direct_state_access, glTransformFeedbackBufferRange, PFNGLTRANSFORMFEEDBACKBUFFERRANGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbackiv, PFNGLGETTRANSFORMFEEDBACKIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbacki_v, PFNGLGETTRANSFORMFEEDBACKI_VPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTransformFeedbacki64_v, PFNGLGETTRANSFORMFEEDBACKI64_VPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateBuffers, PFNGLCREATEBUFFERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferStorage, PFNGLNAMEDBUFFERSTORAGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferData, PFNGLNAMEDBUFFERDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedBufferSubData, PFNGLNAMEDBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glCopyNamedBufferSubData, PFNGLCOPYNAMEDBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedBufferData, PFNGLCLEARNAMEDBUFFERDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedBufferSubData, PFNGLCLEARNAMEDBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glMapNamedBuffer, PFNGLMAPNAMEDBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glMapNamedBufferRange, PFNGLMAPNAMEDBUFFERRANGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glUnmapNamedBuffer, PFNGLUNMAPNAMEDBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glFlushMappedNamedBufferRange, PFNGLFLUSHMAPPEDNAMEDBUFFERRANGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferParameteriv, PFNGLGETNAMEDBUFFERPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferParameteri64v, PFNGLGETNAMEDBUFFERPARAMETERI64VPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferPointerv, PFNGLGETNAMEDBUFFERPOINTERVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedBufferSubData, PFNGLGETNAMEDBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateFramebuffers, PFNGLCREATEFRAMEBUFFERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferRenderbuffer, PFNGLNAMEDFRAMEBUFFERRENDERBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferParameteri, PFNGLNAMEDFRAMEBUFFERPARAMETERIPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferTexture, PFNGLNAMEDFRAMEBUFFERTEXTUREPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferTextureLayer, PFNGLNAMEDFRAMEBUFFERTEXTURELAYERPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferDrawBuffer, PFNGLNAMEDFRAMEBUFFERDRAWBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferDrawBuffers, PFNGLNAMEDFRAMEBUFFERDRAWBUFFERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedFramebufferReadBuffer, PFNGLNAMEDFRAMEBUFFERREADBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glInvalidateNamedFramebufferData, PFNGLINVALIDATENAMEDFRAMEBUFFERDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glInvalidateNamedFramebufferSubData, PFNGLINVALIDATENAMEDFRAMEBUFFERSUBDATAPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferiv, PFNGLCLEARNAMEDFRAMEBUFFERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferuiv, PFNGLCLEARNAMEDFRAMEBUFFERUIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferfv, PFNGLCLEARNAMEDFRAMEBUFFERFVPROC) \
    ENTRY(GL_ARB_direct_state_access, glClearNamedFramebufferfi, PFNGLCLEARNAMEDFRAMEBUFFERFIPROC) \
    ENTRY(GL_ARB_direct_state_access, glBlitNamedFramebuffer, PFNGLBLITNAMEDFRAMEBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glCheckNamedFramebufferStatus, PFNGLCHECKNAMEDFRAMEBUFFERSTATUSPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedFramebufferParameteriv, PFNGLGETNAMEDFRAMEBUFFERPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedFramebufferAttachmentParameteriv, PFNGLGETNAMEDFRAMEBUFFERATTACHMENTPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateRenderbuffers, PFNGLCREATERENDERBUFFERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedRenderbufferStorage, PFNGLNAMEDRENDERBUFFERSTORAGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glNamedRenderbufferStorageMultisample, PFNGLNAMEDRENDERBUFFERSTORAGEMULTISAMPLEPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetNamedRenderbufferParameteriv, PFNGLGETNAMEDRENDERBUFFERPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateTextures, PFNGLCREATETEXTURESPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureBuffer, PFNGLTEXTUREBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureBufferRange, PFNGLTEXTUREBUFFERRANGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage1D, PFNGLTEXTURESTORAGE1DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage2D, PFNGLTEXTURESTORAGE2DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage3D, PFNGLTEXTURESTORAGE3DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage2DMultisample, PFNGLTEXTURESTORAGE2DMULTISAMPLEPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureStorage3DMultisample, PFNGLTEXTURESTORAGE3DMULTISAMPLEPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage1D, PFNGLTEXTURESUBIMAGE1DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage2D, PFNGLTEXTURESUBIMAGE2DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureSubImage3D, PFNGLTEXTURESUBIMAGE3DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage1D, PFNGLCOMPRESSEDTEXTURESUBIMAGE1DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage2D, PFNGLCOMPRESSEDTEXTURESUBIMAGE2DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCompressedTextureSubImage3D, PFNGLCOMPRESSEDTEXTURESUBIMAGE3DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage1D, PFNGLCOPYTEXTURESUBIMAGE1DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage2D, PFNGLCOPYTEXTURESUBIMAGE2DPROC) \
    ENTRY(GL_ARB_direct_state_access, glCopyTextureSubImage3D, PFNGLCOPYTEXTURESUBIMAGE3DPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterf, PFNGLTEXTUREPARAMETERFPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterfv, PFNGLTEXTUREPARAMETERFVPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameteri, PFNGLTEXTUREPARAMETERIPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterIiv, PFNGLTEXTUREPARAMETERIIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameterIuiv, PFNGLTEXTUREPARAMETERIUIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glTextureParameteriv, PFNGLTEXTUREPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGenerateTextureMipmap, PFNGLGENERATETEXTUREMIPMAPPROC) \
    ENTRY(GL_ARB_direct_state_access, glBindTextureUnit, PFNGLBINDTEXTUREUNITPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureImage, PFNGLGETTEXTUREIMAGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetCompressedTextureImage, PFNGLGETCOMPRESSEDTEXTUREIMAGEPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureLevelParameterfv, PFNGLGETTEXTURELEVELPARAMETERFVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureLevelParameteriv, PFNGLGETTEXTURELEVELPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterfv, PFNGLGETTEXTUREPARAMETERFVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterIiv, PFNGLGETTEXTUREPARAMETERIIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameterIuiv, PFNGLGETTEXTUREPARAMETERIUIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetTextureParameteriv, PFNGLGETTEXTUREPARAMETERIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateVertexArrays, PFNGLCREATEVERTEXARRAYSPROC) \
    ENTRY(GL_ARB_direct_state_access, glDisableVertexArrayAttrib, PFNGLDISABLEVERTEXARRAYATTRIBPROC) \
    ENTRY(GL_ARB_direct_state_access, glEnableVertexArrayAttrib, PFNGLENABLEVERTEXARRAYATTRIBPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayElementBuffer, PFNGLVERTEXARRAYELEMENTBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayVertexBuffer, PFNGLVERTEXARRAYVERTEXBUFFERPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayVertexBuffers, PFNGLVERTEXARRAYVERTEXBUFFERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribBinding, PFNGLVERTEXARRAYATTRIBBINDINGPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribFormat, PFNGLVERTEXARRAYATTRIBFORMATPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribIFormat, PFNGLVERTEXARRAYATTRIBIFORMATPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayAttribLFormat, PFNGLVERTEXARRAYATTRIBLFORMATPROC) \
    ENTRY(GL_ARB_direct_state_access, glVertexArrayBindingDivisor, PFNGLVERTEXARRAYBINDINGDIVISORPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayiv, PFNGLGETVERTEXARRAYIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayIndexediv, PFNGLGETVERTEXARRAYINDEXEDIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetVertexArrayIndexed64iv, PFNGLGETVERTEXARRAYINDEXED64IVPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateSamplers, PFNGLCREATESAMPLERSPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateProgramPipelines, PFNGLCREATEPROGRAMPIPELINESPROC) \
    ENTRY(GL_ARB_direct_state_access, glCreateQueries, PFNGLCREATEQUERIESPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectiv, PFNGLGETQUERYBUFFEROBJECTIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectuiv, PFNGLGETQUERYBUFFEROBJECTUIVPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjecti64v, PFNGLGETQUERYBUFFEROBJECTI64VPROC) \
    ENTRY(GL_ARB_direct_state_access, glGetQueryBufferObjectui64v, PFNGLGETQUERYBUFFEROBJECTUI64VPROC) \
    /* 12. WGL_ARB_pixel_format */ \
    ENTRY(WGL_ARB_pixel_format, wglGetPixelFormatAttribivARB, PFNWGLGETPIXELFORMATATTRIBIVARBPROC) \
    ENTRY(WGL_ARB_pixel_format, wglGetPixelFormatAttribfvARB, PFNWGLGETPIXELFORMATATTRIBFVARBPROC) \
    ENTRY(WGL_ARB_pixel_format, wglChoosePixelFormatARB, PFNWGLCHOOSEPIXELFORMATARBPROC) \
    /* 13. WGL_ARB_create_context */ \
    ENTRY(WGL_ARB_create_context, wglCreateContextAttribsARB, PFNWGLCREATECONTEXTATTRIBSARBPROC) \
    /* 14. WGL_EXT_swap_control */ \
    ENTRY(WGL_EXT_swap_control, wglSwapIntervalEXT, PFNWGLSWAPINTERVALEXTPROC) \
    ENTRY(WGL_EXT_swap_control, wglGetSwapIntervalEXT, PFNWGLGETSWAPINTERVALEXTPROC) \
    /* end of table */
// clang-format on
