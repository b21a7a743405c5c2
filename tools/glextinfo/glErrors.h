// Queries of GL state that the context may not know, made so that they leave no
// error behind: glextinfo's report and its limits both ask such names.
#pragma once

#ifdef _WIN32
#include <windows.h>
#endif
#include <GL/gl.h>

// Takes the errors that others left, so that the next one read is the query's own;
// false when they do not stop (a lost context answers the same error every time).
inline bool clearErrors()
{
    for (int i = 0; i < 16; ++i)
        if (glGetError() == GL_NO_ERROR)
            return true;
    return false;
}

// Whether the query just made failed; its errors are taken.
inline bool queryFailed()
{
    const bool failed = glGetError() != GL_NO_ERROR;
    clearErrors();
    return failed;
}
