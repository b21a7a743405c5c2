// The shell: the shared state, the start-up, the window and its callbacks, the
// frame timer and the ways out.
#include <cstdlib>

#include "cubeview.h"

int screenWidth;
int screenHeight;
bool mouseLeftDown;
bool mouseRightDown;
float mouseX, mouseY;
float cameraAngleX;
float cameraAngleY;
float cameraDistance;
int drawMode;
bool vboSupported = false;
bool vboUsed = false;
GLuint vboId = 0;
GLuint iboId = 0;
void* font = GLUT_BITMAP_8_BY_13;

void initViewer(int argc, char** argv)
{
    initSharedMem();
    initGLUT(argc, argv);
    initGL();
    std::atexit(exitCB);
    initVBO();
}

bool initSharedMem()
{
    screenWidth = SCREEN_WIDTH;
    screenHeight = SCREEN_HEIGHT;
    mouseLeftDown = mouseRightDown = false;
    mouseX = mouseY = 0;
    cameraAngleX = cameraAngleY = 0;
    cameraDistance = CAMERA_DISTANCE;
    drawMode = 0;
    return true;
}

int initGLUT(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    // Set after glutInit, so that a size or position on the command line has no effect.
    glutInitWindowSize(screenWidth, screenHeight);
    glutInitWindowPosition(100, 100);
    int handle = glutCreateWindow(argv[0]);

    glutDisplayFunc(displayCB);
    glutTimerFunc(FRAME_INTERVAL_MS, timerCB, FRAME_INTERVAL_MS);
    glutReshapeFunc(reshapeCB);
    glutKeyboardFunc(keyboardCB);
    glutMouseFunc(mouseCB);
    glutMotionFunc(mouseMotionCB);
    // Runs while the closing window's context is still current.
    glutCloseFunc(closeCB);
    return handle;
}

void timerCB(int millisec)
{
    glutTimerFunc(static_cast<unsigned>(millisec), timerCB, millisec);
    glutPostRedisplay();
}

void idleCB()
{
    glutPostRedisplay();
}

// The window is closing and its context is still current: release the buffers
// now, because exitCB will run after the context is gone.
void closeCB()
{
    clearSharedMem();
}

void exitCB()
{
    clearSharedMem();
}
