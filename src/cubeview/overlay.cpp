// The text overlay: four lines of bitmap text in window pixels over the scene.
#include <GL/glu.h>

#include <sstream>

#include "cubeview.h"

namespace {

// Bitmap text in the given colour, unlit and untextured; placeRaster sets the
// raster position, after the colour, which the raster position takes up.
template <typename rasterPlacement>
void drawBitmapText(const char* str, const float color[4], void* bitmapFont, rasterPlacement placeRaster)
{
    glPushAttrib(GL_LIGHTING_BIT | GL_CURRENT_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);

    glColor4fv(color);
    placeRaster();
    // Passed as signed: a byte of 128 or above draws nothing.
    while (*str)
        glutBitmapCharacter(bitmapFont, static_cast<signed char>(*str++));

    glEnable(GL_TEXTURE_2D);
    glEnable(GL_LIGHTING);
    glPopAttrib();
}

} // namespace

void drawString(const char* str, int x, int y, const float color[4], void* bitmapFont)
{
    drawBitmapText(str, color, bitmapFont, [=] { glRasterPos2i(x, y); });
}

void drawString3D(const char* str, const float pos[3], const float color[4], void* bitmapFont)
{
    drawBitmapText(str, color, bitmapFont, [=] { glRasterPos3fv(pos); });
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
