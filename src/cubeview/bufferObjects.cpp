// Buffer objects: the decision and the upload at start-up, the drawing path that
// reads from them, the two helpers and the release. Every buffer call goes through
// the registry's pointers.
#include <iostream>

#include "cubeview.h"

void initVBO()
{
    // Used only when the extension is listed and every entry point the viewer calls
    // was found, so no call ever goes through a null pointer.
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
}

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
