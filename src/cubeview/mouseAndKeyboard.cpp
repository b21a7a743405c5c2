// Mouse and keyboard: drags turn and move the cube, Escape ends the program, space
// switches the drawing path and D cycles the polygon mode. Nothing here draws; the
// frame timer shows the change.
#include <cstdlib>

#include "cubeview.h"

void keyboardCB(unsigned char key, int, int)
{
    switch (key) {
    case 27: // Escape
        std::exit(0);
        break;

    case ' ':
        if (vboSupported)
            vboUsed = !vboUsed;
        break;

    case 'd':
    case 'D':
        drawMode = (drawMode + 1) % 3;
        if (drawMode == 0) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
        } else if (drawMode == 1) {
            glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
        } else {
            glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
        }
        break;

    default:
        break;
    }
}

void mouseCB(int button, int state, int x, int y)
{
    mouseX = static_cast<float>(x);
    mouseY = static_cast<float>(y);

    if (button == GLUT_LEFT_BUTTON)
        mouseLeftDown = state == GLUT_DOWN;
    else if (button == GLUT_RIGHT_BUTTON)
        mouseRightDown = state == GLUT_DOWN;
}

void mouseMotionCB(int x, int y)
{
    if (mouseLeftDown) {
        cameraAngleY += (static_cast<float>(x) - mouseX);
        cameraAngleX += (static_cast<float>(y) - mouseY);
        mouseX = static_cast<float>(x);
        mouseY = static_cast<float>(y);
    }
    if (mouseRightDown) {
        cameraDistance -= (static_cast<float>(y) - mouseY) * 0.2f;
        mouseY = static_cast<float>(y);
    }
}
