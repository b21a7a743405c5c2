/*
 * Predicts the picture of a unit cube by casting rays at it and lighting its vertices. The
 * constructor derives everything from the view in a fixed order: sines and cosines first, since
 * the rotations need them, then the eye, the vertex colours and the list of facing triangles. Rays
 * are turned into object space, so the mesh itself never moves. Colour checks go through at(),
 * while the wireframe takes the opposite way and projects vertices onto the image.
 */
#include "cubeModel.h"

#include <algorithm>
#include <cmath>

namespace {

const double pi = 3.14159265358979323846;

// Light 0 and the light model: ambient 0.2 from each, diffuse 0.7 along +z in eye
// space. Material specular is the default black, so specular adds nothing.
const double ambient = 0.2 + 0.2;
const double diffuse = 0.7;

double dot(const vec3& a, const vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

vec3 minus(const vec3& a, const vec3& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

vec3 cross(const vec3& a, const vec3& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// Faces front, right, top, left, bottom, back, corners counter-clockwise from outside.
// clang-format off
const double corners[24][3] = {
    { .5, .5, .5}, {-.5, .5, .5}, {-.5,-.5, .5}, { .5,-.5, .5},
    { .5, .5, .5}, { .5,-.5, .5}, { .5,-.5,-.5}, { .5, .5,-.5},
    { .5, .5, .5}, { .5, .5,-.5}, {-.5, .5,-.5}, {-.5, .5, .5},
    {-.5, .5, .5}, {-.5, .5,-.5}, {-.5,-.5,-.5}, {-.5,-.5, .5},
    {-.5,-.5,-.5}, { .5,-.5,-.5}, { .5,-.5, .5}, {-.5,-.5, .5},
    { .5,-.5,-.5}, {-.5,-.5,-.5}, {-.5, .5,-.5}, { .5, .5,-.5},
};
// One normal per row of corners, in the same order; the two tables must be changed together.
const double faceNormals[6][3] = {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 0, -1}};
// clang-format on

} // namespace

rgb toBytes(double r, double g, double b)
{
    // Clamps before scaling and rounds to nearest: 0.5 * 255 = 127.5 becomes 128.
    auto byte = [](double c) { return static_cast<int>(std::lround(std::clamp(c, 0.0, 1.0) * 255)); };
    return {byte(r), byte(g), byte(b)};
}

cubeModel::cubeModel(const cubeView& view) : v(view)
{
    cx = std::cos(v.angleX * pi / 180);
    sx = std::sin(v.angleX * pi / 180);
    cy = std::cos(v.angleY * pi / 180);
    sy = std::sin(v.angleY * pi / 180);
    // Half of the 60-degree vertical field of view, which gives about 1.732.
    focal = 1 / std::tan(30 * pi / 180);
    // A zero side counts as one pixel.
    aspect = static_cast<double>(std::max(v.width, 1)) / std::max(v.height, 1);
    // The eye before the camera's translation is (0, 0, distance); turning it back gives its place
    // beside the unrotated mesh.
    eye = unrotate({0, 0, v.distance});
    for (int i = 0; i < 24; ++i)
        lit[static_cast<std::size_t>(i)] = litColour(i);
    for (int t = 0; t < 12; ++t) {
        const int first = static_cast<int>(indices()[3 * static_cast<std::size_t>(t)]);
        // Positive when the eye is on the outer side of the face's plane. With both angles 0 and
        // distance 1.7 the front face gives 1.7 - 0.5 = 1.2 and the right face -0.5, so just
        // triangles 0 and 1 remain.
        if (dot(normal(first), minus(eye, position(first))) > 0)
            facing.push_back(t);
    }
}

vec3 cubeModel::position(int vertex)
{
    return {corners[vertex][0], corners[vertex][1], corners[vertex][2]};
}

vec3 cubeModel::normal(int vertex)
{
    // Four vertices in a row share a face: vertex 13 has 13 / 4 = 3, the left one.
    const double* n = faceNormals[vertex / 4];
    return {n[0], n[1], n[2]};
}

vec3 cubeModel::colour(int vertex)
{
    const vec3 p = position(vertex);
    // Shifts coordinates from -0.5..0.5 to 0..1, with z as red and x as blue: (.5, .5, -.5) gives
    // (0, 1, 1).
    return {p[2] + .5, p[1] + .5, p[0] + .5};
}

const std::array<unsigned, 36>& cubeModel::indices()
{
    static const std::array<unsigned, 36> list = [] {
        std::array<unsigned, 36> result{};
        for (unsigned f = 0; f < 6; ++f) {
            // Splits each quad along its 0-2 diagonal and keeps the winding; face 1 becomes 4, 5,
            // 6 and 6, 7, 4.
            const unsigned order[6] = {0, 1, 2, 2, 3, 0};
            for (unsigned i = 0; i < 6; ++i)
                result[6 * f + i] = 4 * f + order[i];
        }
        return result;
    }();
    return list;
}

// Rotation about y first, then about x (glRotate x, then glRotate y, on the stack).
vec3 cubeModel::rotate(const vec3& p) const
{
    const vec3 q = {cy * p[0] + sy * p[2], p[1], -sy * p[0] + cy * p[2]};
    return {q[0], cx * q[1] - sx * q[2], sx * q[1] + cx * q[2]};
}

vec3 cubeModel::unrotate(const vec3& p) const
{
    // Undoes rotate by taking the inverse turns in reverse order, x first and then y.
    const vec3 q = {p[0], cx * p[1] + sx * p[2], -sx * p[1] + cx * p[2]};
    return {cy * q[0] - sy * q[2], q[1], sy * q[0] + cy * q[2]};
}

vec3 cubeModel::toEye(const vec3& p) const
{
    vec3 e = rotate(p);
    e[2] -= v.distance;
    return e;
}

double cubeModel::eyeDepth(const vec3& point) const
{
    return -toEye(point)[2];
}

std::array<double, 2> cubeModel::project(const vec3& point) const
{
    const vec3 e = toEye(point);
    // Divides by the depth, so the point must lie in front of the eye.
    const double ndcX = focal / aspect * e[0] / -e[2];
    const double ndcY = focal * e[1] / -e[2];
    return {(ndcX + 1) * v.width / 2, (1 - ndcY) * v.height / 2};
}

vec3 cubeModel::litColour(int vertex) const
{
    // The light shines along eye z, so the dot product is just the z of the turned unit normal;
    // faces turned away get 0.
    const double nDotL = std::max(0.0, rotate(normal(vertex))[2]);
    const vec3 c = colour(vertex);
    vec3 shaded;
    for (std::size_t i = 0; i < 3; ++i)
        shaded[i] = std::min(1.0, c[i] * (ambient + diffuse * nDotL));
    return shaded;
}

cubeModel::sample cubeModel::at(double x, double y) const
{
    const double ndcX = 2 * x / v.width - 1;
    const double ndcY = 1 - 2 * y / v.height;
    const vec3& origin = eye;
    // The reverse of project: through the image centre this is (0, 0, -1) turned into object
    // space.
    const vec3 direction = unrotate({ndcX * aspect / focal, ndcY / focal, -1});

    sample best;
    // A later hit must be strictly nearer to replace the current one.
    double nearest = 1e30;
    const auto& index = indices();
    for (const int t : facing) {
        const std::size_t first = 3 * static_cast<std::size_t>(t);
        const int ia = static_cast<int>(index[first]), ib = static_cast<int>(index[first + 1]),
                  ic = static_cast<int>(index[first + 2]);
        const vec3 a = position(ia), b = position(ib), c = position(ic);
        const vec3 n = normal(ia);
        const double along = dot(n, direction);
        // The ray is parallel to the face or meets it from behind; this also keeps zero out of the
        // division below.
        if (along >= 0)
            continue;
        const double t0 = dot(n, minus(a, origin)) / along;
        const vec3 hit = {origin[0] + t0 * direction[0], origin[1] + t0 * direction[1],
                          origin[2] + t0 * direction[2]};
        // Eye depth equals t0 because the ray's direction has eye z = -1.
        if (t0 < 0.1 || t0 > 100 || t0 >= nearest)
            continue;
        const double area = dot(cross(minus(b, a), minus(c, a)), n);
        // The weight of a is the signed area of the triangle hit, b, c over the whole. A negative
        // weight puts the hit outside; a hit exactly on an edge has weight 0 and still counts.
        const double wa = dot(cross(minus(b, hit), minus(c, hit)), n) / area;
        const double wb = dot(cross(minus(c, hit), minus(a, hit)), n) / area;
        const double wc = 1 - wa - wb;
        if (wa < 0 || wb < 0 || wc < 0)
            continue;
        // Interpolation in object space across the triangle is what
        // perspective-correct interpolation in screen space amounts to.
        const vec3 &la = lit[static_cast<std::size_t>(ia)], &lb = lit[static_cast<std::size_t>(ib)],
                   &lc = lit[static_cast<std::size_t>(ic)];
        best.triangle = t;
        best.r = wa * la[0] + wb * lb[0] + wc * lc[0];
        best.g = wa * la[1] + wb * lb[1] + wc * lc[1];
        best.b = wa * la[2] + wb * lb[2] + wc * lc[2];
        nearest = t0;
    }
    return best;
}

bool cubeModel::robust(int x, int y, double reach) const
{
    const double px = x + .5, py = y + .5;
    const int centre = at(px, py).triangle;
    // Samples eight points on the circle of radius reach, 45 degrees apart, and compares each with
    // the centre.
    for (int k = 0; k < 8; ++k) {
        const double angle = k * pi / 4;
        if (at(px + reach * std::cos(angle), py + reach * std::sin(angle)).triangle != centre)
            return false;
    }
    return true;
}

rgb cubeModel::expected(int x, int y) const
{
    // Where no triangle is hit, the sample's zero defaults make this black.
    const sample s = at(x + .5, y + .5);
    return toBytes(s.r, s.g, s.b);
}

std::vector<imageSegment> cubeModel::wireframe() const
{
    std::vector<imageSegment> segments;
    const auto& index = indices();
    // Goes through all 12 triangles without culling, which makes 36 segments; a quad's diagonal
    // comes up twice, once from each of its triangles.
    for (std::size_t t = 0; t < 12; ++t)
        for (std::size_t e = 0; e < 3; ++e) {
            const int i0 = static_cast<int>(index[3 * t + e]),
                      i1 = static_cast<int>(index[3 * t + (e + 1) % 3]);
            const auto p0 = project(position(i0)), p1 = project(position(i1));
            const vec3 &c0 = lit[static_cast<std::size_t>(i0)], &c1 = lit[static_cast<std::size_t>(i1)];
            segments.push_back(
                {p0[0], p0[1], p1[0], p1[1], toBytes(c0[0], c0[1], c0[2]), toBytes(c1[0], c1[1], c1[2])});
        }
    return segments;
}
