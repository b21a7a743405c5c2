// The cube mesh, and the drawing path that takes it straight from program memory.
#include "cubeview.h"

// Edge 1, centred on the origin, four vertices per face so that each carries its
// face normal. Faces front, right, top, left, bottom, back; each runs
// counter-clockwise seen from outside. Colour (r, g, b) = (z, y, x) + 0.5.

// clang-format off
const GLfloat vertices[3 * VERTEX_COUNT] = {
     .5f, .5f, .5f,  -.5f, .5f, .5f,  -.5f,-.5f, .5f,   .5f,-.5f, .5f,  // front
     .5f, .5f, .5f,   .5f,-.5f, .5f,   .5f,-.5f,-.5f,   .5f, .5f,-.5f,  // right
     .5f, .5f, .5f,   .5f, .5f,-.5f,  -.5f, .5f,-.5f,  -.5f, .5f, .5f,  // top
    -.5f, .5f, .5f,  -.5f, .5f,-.5f,  -.5f,-.5f,-.5f,  -.5f,-.5f, .5f,  // left
    -.5f,-.5f,-.5f,   .5f,-.5f,-.5f,   .5f,-.5f, .5f,  -.5f,-.5f, .5f,  // bottom
     .5f,-.5f,-.5f,  -.5f,-.5f,-.5f,  -.5f, .5f,-.5f,   .5f, .5f,-.5f,  // back
};

const GLfloat normals[3 * VERTEX_COUNT] = {
     0, 0, 1,   0, 0, 1,   0, 0, 1,   0, 0, 1,
     1, 0, 0,   1, 0, 0,   1, 0, 0,   1, 0, 0,
     0, 1, 0,   0, 1, 0,   0, 1, 0,   0, 1, 0,
    -1, 0, 0,  -1, 0, 0,  -1, 0, 0,  -1, 0, 0,
     0,-1, 0,   0,-1, 0,   0,-1, 0,   0,-1, 0,
     0, 0,-1,   0, 0,-1,   0, 0,-1,   0, 0,-1,
};

const GLfloat colors[3 * VERTEX_COUNT] = {
    1, 1, 1,   1, 1, 0,   1, 0, 0,   1, 0, 1,
    1, 1, 1,   1, 0, 1,   0, 0, 1,   0, 1, 1,
    1, 1, 1,   0, 1, 1,   0, 1, 0,   1, 1, 0,
    1, 1, 0,   0, 1, 0,   0, 0, 0,   1, 0, 0,
    0, 0, 0,   0, 0, 1,   1, 0, 1,   1, 0, 0,
    0, 0, 1,   0, 0, 0,   0, 1, 0,   0, 1, 1,
};

const GLuint indices[INDEX_COUNT] = {
     0, 1, 2,   2, 3, 0,
     4, 5, 6,   6, 7, 4,
     8, 9,10,  10,11, 8,
    12,13,14,  14,15,12,
    16,17,18,  18,19,16,
    20,21,22,  22,23,20,
};
// clang-format on

static_assert(sizeof(vertices) == 288 && sizeof(normals) == 288 && sizeof(colors) == 288);
static_assert(sizeof(indices) == 144);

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
