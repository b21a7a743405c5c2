// Extra rows written by hand for the tests of version rows and of the apis tokens,
// in the form the generator writes: a few desktop and ES version rows and one
// extension row whose entries differ by API, one of them sharing the pointer of a
// built-in row's. Version rows are out of version order
// here and there, as loading follows the table.
#pragma once

// clang-format off
#define GLEXTENSION_EXTRA_ROWS(ENTRY) \
    ENTRY(GL_VERSION_1_3, glLoadTransposeMatrixf, PFNGLLOADTRANSPOSEMATRIXFARBPROC, compatibility) \
    ENTRY(GL_VERSION_1_3, glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, gl) \
    ENTRY(GL_ES_VERSION_2_0, glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, gles2) \
    ENTRY(GL_ES_VERSION_1_0, glClientActiveTexture, PFNGLCLIENTACTIVETEXTUREARBPROC, gles1) \
    ENTRY(GL_ES_VERSION_1_0, glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, gles1) \
    ENTRY(GL_VERSION_4_5, glClipControl, PFNGLCLIPCONTROLPROC, gl) \
    ENTRY(GL_VERSION_3_2, glDrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC, gl) \
    ENTRY(GL_VERSION_4_6, glPolygonOffsetClamp, PFNGLPOLYGONOFFSETCLAMPPROC, gl) \
    ENTRY(GL_ES_VERSION_3_2, glBlendBarrier, PFNGLBLENDBARRIERKHRPROC, gles2) \
    ENTRY(GL_ES_VERSION_3_0, glDrawBuffers, PFNGLDRAWBUFFERSPROC, gles2) \
    ENTRY(GL_ES_VERSION_3_0, glTexStorage2D, PFNGLTEXSTORAGE2DPROC, gles2) \
    ENTRY(GL_KHR_debug, glDebugMessageControl, PFNGLDEBUGMESSAGECONTROLPROC, gl) \
    ENTRY(GL_KHR_debug, glDebugMessageControlKHR, PFNGLDEBUGMESSAGECONTROLPROC, gles2) \
    ENTRY(GL_KHR_debug, glWindowPos2i, PFNGLWINDOWPOS2IPROC, compatibility)

#define GLEXTENSION_EXTRA_POINTERS(ENTRY) \
    ENTRY(GL_VERSION_1_3, glLoadTransposeMatrixf, PFNGLLOADTRANSPOSEMATRIXFARBPROC, compatibility) \
    ENTRY(GL_VERSION_1_3, glCompressedTexImage2D, PFNGLCOMPRESSEDTEXIMAGE2DPROC, gl) \
    ENTRY(GL_ES_VERSION_1_0, glClientActiveTexture, PFNGLCLIENTACTIVETEXTUREARBPROC, gles1) \
    ENTRY(GL_VERSION_4_5, glClipControl, PFNGLCLIPCONTROLPROC, gl) \
    ENTRY(GL_VERSION_3_2, glDrawElementsBaseVertex, PFNGLDRAWELEMENTSBASEVERTEXPROC, gl) \
    ENTRY(GL_VERSION_4_6, glPolygonOffsetClamp, PFNGLPOLYGONOFFSETCLAMPPROC, gl) \
    ENTRY(GL_ES_VERSION_3_2, glBlendBarrier, PFNGLBLENDBARRIERKHRPROC, gles2) \
    ENTRY(GL_ES_VERSION_3_0, glDrawBuffers, PFNGLDRAWBUFFERSPROC, gles2) \
    ENTRY(GL_ES_VERSION_3_0, glTexStorage2D, PFNGLTEXSTORAGE2DPROC, gles2) \
    ENTRY(GL_KHR_debug, glDebugMessageControlKHR, PFNGLDEBUGMESSAGECONTROLPROC, gles2) \
    ENTRY(GL_KHR_debug, glWindowPos2i, PFNGLWINDOWPOS2IPROC, compatibility)
// clang-format on
