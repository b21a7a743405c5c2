// What the viewer should show, worked out independently of it: the documented cube
// mesh, the camera (translate, then rotate about x, then about y), the 60-degree
// perspective, and the fixed-function lighting of light 0 with colour material,
// evaluated per vertex and interpolated perspective-correctly across each triangle.
#pragma once

#include <array>
#include <vector>

#include "xclient.h"

struct cubeView {
    double angleX = 0;     // degrees about x, applied after angleY
    double angleY = 0;     // degrees about y
    double distance = 1.7; // along -z
    int width = 800, height = 600;
};

using vec3 = std::array<double, 3>;

// A segment in image coordinates (x right, y down, pixel centres at +0.5).
struct imageSegment {
    double x0, y0, x1, y1;
    rgb colour0, colour1; // lit colours at either end
};

class cubeModel {
public:
    explicit cubeModel(const cubeView& view);

    // The filled cube at the centre of image pixel (x, y), rows top first.
    struct sample {
        int triangle = -1; // 0..11, or -1 where only the background shows
        double r = 0, g = 0, b = 0;
    };
    sample at(double x, double y) const;

    // True when the pixel lies well inside one triangle (or well outside the
    // cube): every point within reach of the pixel's centre shows the same thing.
    bool robust(int x, int y, double reach = 1.6) const;

    // The expected 8-bit colour of the pixel in filled mode.
    rgb expected(int x, int y) const;

    // Image position of an object-space point, and its depth in front of the eye.
    std::array<double, 2> project(const vec3& point) const;
    double eyeDepth(const vec3& point) const;

    // Lit colour (0..1 per channel) of one of the 24 mesh vertices.
    vec3 litColour(int vertex) const;

    // Every triangle edge of the mesh as drawn in wireframe mode, in drawing order.
    std::vector<imageSegment> wireframe() const;

    // The 24 mesh vertices: position and colour as documented.
    static vec3 position(int vertex);
    static vec3 normal(int vertex);
    static vec3 colour(int vertex);
    static const std::array<unsigned, 36>& indices();

    const cubeView& view() const { return v; }

private:
    vec3 toEye(const vec3& p) const;
    vec3 rotate(const vec3& p) const;
    vec3 unrotate(const vec3& p) const;

    cubeView v;
    double cx, sx, cy, sy; // cosines and sines of the two angles
    double focal, aspect;
    vec3 eye;                 // the eye in object space
    std::array<vec3, 24> lit; // lit colour of each vertex
    std::vector<int> facing;  // triangles that face the eye, the others are culled
};

rgb toBytes(double r, double g, double b);
