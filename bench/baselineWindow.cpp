// A bare freeglut window for comparison with the viewer: the same display mode,
// window size and 33 ms redraw timer, and a frame that only clears and swaps.
#include <GL/freeglut.h>

namespace {

const int frameIntervalMs = 33;

void displayCB()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glutSwapBuffers();
}

void timerCB(int millisec)
{
    glutTimerFunc(static_cast<unsigned>(millisec), timerCB, millisec);
    glutPostRedisplay();
}

} // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE | GLUT_DEPTH | GLUT_STENCIL);
    glutInitWindowSize(800, 600);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(argv[0]);
    // Grey, not black, so that an observer can tell the first frame from an empty window.
    glClearColor(0.25f, 0.25f, 0.25f, 1);
    glutDisplayFunc(displayCB);
    glutTimerFunc(frameIntervalMs, timerCB, frameIntervalMs);
    glutMainLoop();
    return 0;
}
