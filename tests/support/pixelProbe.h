// Pixel probes: a position, an expected colour and a tolerance in 8-bit levels;
// failures keep all three and the observed colour for the message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "cubeModel.h"
#include "xclient.h"

std::string describe(const rgb& colour);
bool closeTo(const rgb& observed, const rgb& expected, int tolerance);

class probeLog {
public:
    // Records one probe; true when it passed.
    bool check(int x, int y, const rgb& expected, const rgb& observed, int tolerance);
    // Records a check of any other kind; what describes it on failure.
    bool expect(bool condition, const std::string& what);
    void fail(const std::string& what);

    int checked() const { return probes; }
    int failed() const { return failures; }
    // The first few failures, one a line, and how many more there were.
    std::string report() const;

private:
    int probes = 0, failures = 0;
    std::string lines;
};

// Compares every pixel (or every step-th of every step-th row) that lies well
// inside one triangle or well outside the cube, and that skip() does not exclude,
// with the model's filled-mode colour. The outermost two rows and columns are left out.
probeLog compareWithModel(const xImage& image, const cubeModel& model, int tolerance,
                          const std::function<bool(int x, int y)>& skip = {}, int step = 1);

// A corner of a face and the colour the face shows near it.
struct faceCorner {
    vec3 position;      // the corner in object space
    int insetX, insetY; // towards the face's centre, in image pixels
    rgb colour;
    const char* name = "";
};

// Probes each corner at its inset from where the model projects it; four pixels
// in, the interpolation has moved each channel by under 4 levels, so the tolerance
// is 6. With backgroundOutside, also twice the inset the other way, just outside
// the corner, where the background must show. The names of the corners whose
// colour failed.
std::vector<std::string> probeCorners(const xImage& image, const cubeModel& model,
                                      const std::vector<faceCorner>& corners, probeLog& log,
                                      bool backgroundOutside);
