// The cube viewer: a lit, coloured cube drawn with one indexed draw call, from two
// buffer objects or from program-memory arrays, turned and moved with the mouse.
#include <GL/freeglut.h>
#include <GL/glu.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "glExtension.h"

// ---------------------------------------------------------------------------
// Shared state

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

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 600;
const float CAMERA_DISTANCE = 1.7f;
const int TEXT_HEIGHT = 13;
const int FRAME_INTERVAL_MS = 33;

// ---------------------------------------------------------------------------
// Cube mesh: edge 1, centred on the origin, four vertices per face so that each
// carries its face normal. Faces front, right, top, left, bottom, back; each runs
// counter-clockwise seen from outside. Colour (r, g, b) = (z, y, x) + 0.5.

// clang-format off
const GLfloat vertices[] = {
     .5f, .5f, .5f,  -.5f, .5f, .5f,  -.5f,-.5f, .5f,   .5f,-.5f, .5f,  // front
     .5f, .5f, .5f,   .5f,-.5f, .5f,   .5f,-.5f,-.5f,   .5f, .5f,-.5f,  // right
     .5f, .5f, .5f,   .5f, .5f,-.5f,  -.5f, .5f,-.5f,  -.5f, .5f, .5f,  // top
    -.5f, .5f, .5f,  -.5f, .5f,-.5f,  -.5f,-.5f,-.5f,  -.5f,-.5f, .5f,  // left
    -.5f,-.5f,-.5f,   .5f,-.5f,-.5f,   .5f,-.5f, .5f,  -.5f,-.5f, .5f,  // bottom
     .5f,-.5f,-.5f,  -.5f,-.5f,-.5f,  -.5f, .5f,-.5f,   .5f, .5f,-.5f,  // back
};

const GLfloat normals[] = {
     0, 0, 1,   0, 0, 1,   0, 0, 1,   0, 0, 1,
     1, 0, 0,   1, 0, 0,   1, 0, 0,   1, 0, 0,
     0, 1, 0,   0, 1, 0,   0, 1, 0,   0, 1, 0,
    -1, 0, 0,  -1, 0, 0,  -1, 0, 0,  -1, 0, 0,
     0,-1, 0,   0,-1, 0,   0,-1, 0,   0,-1, 0,
     0, 0,-1,   0, 0,-1,   0, 0,-1,   0, 0,-1,
};

const GLfloat colors[] = {
    1, 1, 1,   1, 1, 0,   1, 0, 0,   1, 0, 1,
    1, 1, 1,   1, 0, 1,   0, 0, 1,   0, 1, 1,
    1, 1, 1,   0, 1, 1,   0, 1, 0,   1, 1, 0,
    1, 1, 0,   0, 1, 0,   0, 0, 0,   1, 0, 0,
    0, 0, 0,   0, 0, 1,   1, 0, 1,   1, 0, 0,
    0, 0, 1,   0, 0, 0,   0, 1, 0,   0, 1, 1,
};

const GLuint indices[] = {
     0, 1, 2,   2, 3, 0,
     4, 5, 6,   6, 7, 4,
     8, 9,10,  10,11, 8,
    12,13,14,  14,15,12,
    16,17,18,  18,19,16,
    20,21,22,  22,23,20,
};
// clang-format on

const int VERTEX_COUNT = 24;
const int INDEX_COUNT = 36;
static_assert(sizeof(vertices) == 288 && sizeof(normals) == 288 && sizeof(colors) == 288);
static_assert(sizeof(indices) == 144);

// ---------------------------------------------------------------------------
// Declarations

bool initSharedMem();
int initGLUT(int argc, char** argv);
void initGL();
void initLights();
void clearSharedMem();
void toOrtho();
void toPerspective();
void setCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ);
void drawString(const char* str, int x, int y, const float color[4], void* font);
void drawString3D(const char* str, const float pos[3], const float color[4], void* font);
void showInfo();
GLuint createVBO(const void* data, int dataSize, GLenum target, GLenum usage);
void deleteVBO(GLuint id);

void displayCB();
void reshapeCB(int width, int height);
void timerCB(int value);
void idleCB();
void keyboardCB(unsigned char key, int x, int y);
void mouseCB(int button, int state, int x, int y);
void mouseMotionCB(int x, int y);
void closeCB();
void exitCB();

// ---------------------------------------------------------------------------
// Start-up

int main(int argc, char** argv)
{
    initSharedMem();
    initGLUT(argc, argv);
    initGL();
    std::atexit(exitCB);

    // Buffer objects: used only when the extension is listed and every entry point
    // the viewer calls was found, so no call ever goes through a null pointer.
    glExtension& ext = glExtension::getInstance();
    vboSupported = vboUsed = ext.isSupported("GL_ARB_vertex_buffer_object") && pglGenBuffers &&
                             pglBindBuffer && pglBufferData && pglBufferSubData && pglDeleteBuffers &&
                             pglGetBufferParameteriv;
    if (vboSupported) {
        pglGenBuffers(1, &vboId);
        pglBindBuffer(GL_ARRAY_BUFFER, vboId);
        pglBufferData(GL_ARRAY_BUFFER, sizeof(vertices) + sizeof(normals) + sizeof(colors), nullptr,
                      GL_STATIC_DRAW);
        pglBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(vertices), vertices);
        pglBufferSubData(GL_ARRAY_BUFFER, sizeof(vertices), sizeof(normals), normals);
        pglBufferSubData(GL_ARRAY_BUFFER, sizeof(vertices) + sizeof(normals), sizeof(colors), colors);
        pglBindBuffer(GL_ARRAY_BUFFER, 0);

        pglGenBuffers(1, &iboId);
        pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);
        pglBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices, GL_STATIC_DRAW);
        pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);

        std::cout << "Video card supports GL_ARB_vertex_buffer_object." << std::endl;
    } else {
        std::cout << "[WARNING] Video card does NOT support GL_ARB_vertex_buffer_object." << std::endl;
    }

    glutMainLoop();
    return 0;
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

void initGL()
{
    glShadeModel(GL_SMOOTH);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_CULL_FACE);

    glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);

    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClearDepth(1.0f);
    glDepthFunc(GL_LEQUAL);

    initLights();
}

void initLights()
{
    const GLfloat lightKa[] = {.2f, .2f, .2f, 1.0f};
    const GLfloat lightKd[] = {.7f, .7f, .7f, 1.0f};
    const GLfloat lightKs[] = {1, 1, 1, 1};
    glLightfv(GL_LIGHT0, GL_AMBIENT, lightKa);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, lightKd);
    glLightfv(GL_LIGHT0, GL_SPECULAR, lightKs);

    // Directional, shining along -z, fixed in eye space.
    const float lightPos[4] = {0, 0, 1, 0};
    glLightfv(GL_LIGHT0, GL_POSITION, lightPos);

    glEnable(GL_LIGHT0);
}

// ---------------------------------------------------------------------------
// Buffer objects

GLuint createVBO(const void* data, int dataSize, GLenum target, GLenum usage)
{
    GLuint id = 0;
    pglGenBuffers(1, &id);
    pglBindBuffer(target, id);
    pglBufferData(target, dataSize, data, usage);

    // Starts at 0, so a query that writes nothing counts as a mismatch.
    int bufferSize = 0;
    pglGetBufferParameteriv(target, GL_BUFFER_SIZE, &bufferSize);
    if (dataSize != bufferSize) {
        pglDeleteBuffers(1, &id);
        id = 0;
        std::cout << "[createVBO()] Data size is mismatch with input array\n";
    }
    return id;
}

void deleteVBO(const GLuint id)
{
    pglDeleteBuffers(1, &id);
}

// Releases the buffers still held; each is deleted once, and a name already
// released is 0, so a second call makes no GL call.
void clearSharedMem()
{
    if (!vboSupported)
        return;
    if (vboId)
        deleteVBO(vboId);
    if (iboId)
        deleteVBO(iboId);
    vboId = iboId = 0;
}

// ---------------------------------------------------------------------------
// Drawing

void toOrtho()
{
    glViewport(0, 0, static_cast<GLsizei>(screenWidth), static_cast<GLsizei>(screenHeight));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void toPerspective()
{
    glViewport(0, 0, static_cast<GLsizei>(screenWidth), static_cast<GLsizei>(screenHeight));
    // A zero-sized side (a minimised window) would make the aspect 0 or infinite;
    // it counts as one pixel, which keeps the projection finite.
    const double aspect = static_cast<double>(std::max(screenWidth, 1)) / std::max(screenHeight, 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(60.0f, aspect, 0.1f, 100.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void setCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ)
{
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(posX, posY, posZ, targetX, targetY, targetZ, 0, 1, 0);
}

// Bitmap text in the given colour, unlit and untextured; placeRaster sets the
// raster position, after the colour, which the raster position takes up.
template <typename rasterPlacement>
void drawBitmapText(const char* str, const float color[4], void* font, rasterPlacement placeRaster)
{
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    glColor4fv(color);
    placeRaster();
    // Passed as signed: a byte of 128 or above draws nothing.
    while (*str)
        glutBitmapCharacter(font, static_cast<signed char>(*str++));

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPopAttrib();
}

void drawString(const char* str, int x, int y, const float color[4], void* font)
{
    drawBitmapText(str, color, font, [=] { glRasterPos2i(x, y); });
}

void drawString3D(const char* str, const float pos[3], const float color[4], void* font)
{
    drawBitmapText(str, color, font, [=] { glRasterPos3fv(pos); });
}

void showInfo()
{
    glPushMatrix();
    glLoadIdentity();

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    gluOrtho2D(0, screenWidth, 0, screenHeight);

    const float color[4] = {1, 1, 1, 1};
    std::stringstream ss;
    ss << "VBO: " << (vboUsed ? "on" : "off");
    drawString(ss.str().c_str(), 1, screenHeight - TEXT_HEIGHT, color, font);
    ss.str("");

    ss << "Vertex Count: " << VERTEX_COUNT;
    drawString(ss.str().c_str(), 1, screenHeight - (2 * TEXT_HEIGHT), color, font);
    ss.str("");

    ss << "Index Count: " << INDEX_COUNT;
    drawString(ss.str().c_str(), 1, screenHeight - (3 * TEXT_HEIGHT), color, font);
    ss.str("");

    drawString("Press SPACE key to toggle VBO on/off.", 1, 1, color, font);

    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void drawFromBuffers()
{
    pglBindBuffer(GL_ARRAY_BUFFER, vboId);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, iboId);

    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    // Offsets of the normal, colour and position blocks in the vertex buffer.
    glNormalPointer(GL_FLOAT, 0, reinterpret_cast<const void*>(sizeof(vertices)));
    glColorPointer(3, GL_FLOAT, 0, reinterpret_cast<const void*>(sizeof(vertices) + sizeof(normals)));
    glVertexPointer(3, GL_FLOAT, 0, nullptr);

    glDrawElements(GL_TRIANGLES, INDEX_COUNT, GL_UNSIGNED_INT, nullptr);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);

    pglBindBuffer(GL_ARRAY_BUFFER, 0);
    pglBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void drawFromArrays()
{
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);

    glNormalPointer(GL_FLOAT, 0, normals);
    glColorPointer(3, GL_FLOAT, 0, colors);
    glVertexPointer(3, GL_FLOAT, 0, vertices);

    glDrawElements(GL_TRIANGLES, INDEX_COUNT, GL_UNSIGNED_INT, indices);

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
}

// ---------------------------------------------------------------------------
// Callbacks

void displayCB()
{
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    glPushMatrix();
    glTranslatef(0, 0, -cameraDistance);
    glRotatef(cameraAngleX, 1, 0, 0);
    glRotatef(cameraAngleY, 0, 1, 0);

    if (vboUsed)
        drawFromBuffers();
    else
        drawFromArrays();

    showInfo();

    glPopMatrix();
    glutSwapBuffers();
}

void reshapeCB(int width, int height)
{
    screenWidth = width;
    screenHeight = height;
    toPerspective();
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
