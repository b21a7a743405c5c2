// A toolkit window with its GL context current, on a private Xvfb: for tests that
// call the viewer's own functions in-process.
#pragma once

#include <GL/freeglut.h>

#include <string>

#include "xvfb.h"

class toolkitWindow {
public:
    explicit toolkitWindow(const char* program)
    {
        std::string display = server.display();
        std::string name = program, option = "-display";
        char* argv[] = {name.data(), option.data(), display.data(), nullptr};
        int argc = 3;
        glutInit(&argc, argv);
        glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
        glutInitWindowSize(64, 64);
        window = glutCreateWindow(program);
    }

    ~toolkitWindow()
    {
        // The toolkit lets go of the display before the server goes away.
        glutDestroyWindow(window);
        glutExit();
    }

    toolkitWindow(const toolkitWindow&) = delete;
    toolkitWindow& operator=(const toolkitWindow&) = delete;

private:
    xvfbServer server;
    int window = 0;
};
