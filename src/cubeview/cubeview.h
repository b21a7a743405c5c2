// The viewer's program-wide state and the functions its files share: a lit,
// coloured cube drawn with one indexed draw call, from two buffer objects or from
// program-memory arrays, turned and moved with the mouse.
#pragma once

#include <GL/freeglut.h>

#include "glExtension.h"

// ---------------------------------------------------------------------------
// Shared state (shell.cpp)

extern int screenWidth;
extern int screenHeight;
extern bool mouseLeftDown;
extern bool mouseRightDown;
extern float mouseX, mouseY;
extern float cameraAngleX;
extern float cameraAngleY;
extern float cameraDistance;
extern int drawMode;
extern bool vboSupported;
extern bool vboUsed;
extern GLuint vboId;
extern GLuint iboId;
extern void* font;

const int SCREEN_WIDTH = 800;
const int SCREEN_HEIGHT = 600;
const float CAMERA_DISTANCE = 1.7f;
const int TEXT_HEIGHT = 13;
const int FRAME_INTERVAL_MS = 33;

// ---------------------------------------------------------------------------
// Shell and its callbacks (shell.cpp)

// The whole start-up, in order, up to the toolkit's main loop, which the caller enters.
void initViewer(int argc, char** argv);
bool initSharedMem();
int initGLUT(int argc, char** argv);
void timerCB(int value);
void idleCB();
void closeCB();
void exitCB();

// ---------------------------------------------------------------------------
// Scene: GL state, light, projections and the frame (scene.cpp)

void initGL();
void initLights();
void toOrtho();
void toPerspective();
void setCamera(float posX, float posY, float posZ, float targetX, float targetY, float targetZ);
void displayCB();
void reshapeCB(int width, int height);

// ---------------------------------------------------------------------------
// Cube mesh and its program-memory drawing path (cubeMesh.cpp)

const int VERTEX_COUNT = 24;
const int INDEX_COUNT = 36;

extern const GLfloat vertices[3 * VERTEX_COUNT];
extern const GLfloat normals[3 * VERTEX_COUNT];
extern const GLfloat colors[3 * VERTEX_COUNT];
extern const GLuint indices[INDEX_COUNT];

void drawFromArrays();

// ---------------------------------------------------------------------------
// Buffer objects: the upload, the drawing path and the release (bufferObjects.cpp)

// Asks the registry for buffer objects and, when they are there, uploads the mesh;
// prints the one line about support.
void initVBO();
GLuint createVBO(const void* data, int dataSize, GLenum target, GLenum usage);
void deleteVBO(GLuint id);
void clearSharedMem();
void drawFromBuffers();

// ---------------------------------------------------------------------------
// Mouse and keyboard (mouseAndKeyboard.cpp)

void keyboardCB(unsigned char key, int x, int y);
void mouseCB(int button, int state, int x, int y);
void mouseMotionCB(int x, int y);

// ---------------------------------------------------------------------------
// Text overlay (overlay.cpp)

void drawString(const char* str, int x, int y, const float color[4], void* bitmapFont);
void drawString3D(const char* str, const float pos[3], const float color[4], void* bitmapFont);
void showInfo();
