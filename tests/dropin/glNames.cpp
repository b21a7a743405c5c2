// The standard names from C++, beside the registry's C++ interface, which gl.h
// brings in.
#include "glNamesBody.h"

int main(int argc, char** argv)
{
    const int status = run(argc, argv);
    // The class and the standard names answer alike.
    const bool same = glExtension::getInstance().isSupported("GL_VERSION_3_3") ==
                      (glExtensionIsSupported("GL_VERSION_3_3") == 1);
    check(same, "glExtension::getInstance() answers as the C interface");
    return status == 0 && same ? 0 : 1;
}
