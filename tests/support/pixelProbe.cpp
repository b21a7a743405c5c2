/*
 * Compares a captured image with the cube model and gathers the mismatches in a probeLog, which
 * counts probes and failures and writes them up as text. compareWithModel checks pixels over the
 * whole image, leaving out those near a triangle's edge, where a small offset would change the
 * expected colour. probeCorners looks just beside chosen projected points instead. Both go through
 * probeLog::check.
 */
#include "pixelProbe.h"

#include <cstdlib>
#include <sstream>
#include <vector>

std::string describe(const rgb& colour)
{
    std::ostringstream text;
    text << "(" << colour.r << ", " << colour.g << ", " << colour.b << ")";
    return text.str();
}

bool closeTo(const rgb& observed, const rgb& expected, int tolerance)
{
    // Each channel is held to the tolerance separately and the limit is inclusive: a difference of
    // 6 passes at tolerance 6.
    return std::abs(observed.r - expected.r) <= tolerance && std::abs(observed.g - expected.g) <= tolerance &&
           std::abs(observed.b - expected.b) <= tolerance;
}

bool probeLog::check(int x, int y, const rgb& expected, const rgb& observed, int tolerance)
{
    ++probes;
    if (closeTo(observed, expected, tolerance))
        return true;
    std::ostringstream text;
    text << "at (" << x << ", " << y << "): expected " << describe(expected) << " +-" << tolerance
         << ", observed " << describe(observed);
    fail(text.str());
    return false;
}

bool probeLog::expect(bool condition, const std::string& what)
{
    ++probes;
    if (!condition)
        fail(what);
    return condition;
}

void probeLog::fail(const std::string& what)
{
    // Keeps the text of the first 12 failures but goes on counting. report() uses the same limit,
    // so with 20 failures it ends with "... and 8 more"; change both together.
    if (++failures <= 12)
        lines += what + "\n";
}

std::string probeLog::report() const
{
    std::ostringstream text;
    text << failures << " of " << probes << " probes failed\n" << lines;
    if (failures > 12)
        text << "... and " << failures - 12 << " more\n";
    return text.str();
}

probeLog compareWithModel(const xImage& image, const cubeModel& model, int tolerance,
                          const std::function<bool(int x, int y)>& skip, int step)
{
    probeLog log;
    // With different sizes the pixels would not correspond, so the mismatch is logged and nothing
    // is compared.
    if (image.width != model.view().width || image.height != model.view().height) {
        log.fail("image is " + std::to_string(image.width) + "x" + std::to_string(image.height) +
                 ", the model's view " + std::to_string(model.view().width) + "x" +
                 std::to_string(model.view().height));
        return log;
    }
    // On a sparse grid it is cheap enough to ask the model anew for each pixel. skip may be an
    // empty function, so it is tested before it is called.
    if (step > 1) {
        for (int y = 0; y < image.height; y += step)
            for (int x = 0; x < image.width; x += step)
                if (!(skip && skip(x, y)) && model.robust(x, y))
                    log.check(x, y, model.expected(x, y), image.at(x, y), tolerance);
        return log;
    }
    // What each pixel centre shows; a pixel counts as robust when all within two
    // pixels of it show the same triangle (or background), a little stricter than
    // cubeModel::robust and much cheaper.
    const int w = image.width, h = image.height;
    std::vector<cubeModel::sample> samples(static_cast<std::size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            samples[static_cast<std::size_t>(y * w + x)] = model.at(x + .5, y + .5);
    auto triangleAt = [&](int x, int y) { return samples[static_cast<std::size_t>(y * w + x)].triangle; };
    // Leaves out a border of two pixels so that the 5x5 window below stays within samples; an
    // image less than 5 pixels wide or high gets no probes.
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            if (skip && skip(x, y))
                continue;
            const int centre = triangleAt(x, y);
            bool robust = true;
            for (int oy = -2; oy <= 2 && robust; ++oy)
                for (int ox = -2; ox <= 2 && robust; ++ox)
                    robust = triangleAt(x + ox, y + oy) == centre;
            if (!robust)
                continue;
            // Reuses the stored sample, where expected() would cast the same ray again.
            const cubeModel::sample& s = samples[static_cast<std::size_t>(y * w + x)];
            log.check(x, y, toBytes(s.r, s.g, s.b), image.at(x, y), tolerance);
        }
    return log;
}

std::vector<std::string> probeCorners(const xImage& image, const cubeModel& model,
                                      const std::vector<faceCorner>& corners, probeLog& log,
                                      bool backgroundOutside)
{
    std::vector<std::string> failed;
    for (const faceCorner& c : corners) {
        const auto at = model.project(c.position);
        // Drops the fraction of the projected point, then moves by the inset: 400.7 with insetX -3
        // probes column 397.
        const int x = static_cast<int>(at[0]) + c.insetX, y = static_cast<int>(at[1]) + c.insetY;
        if (!log.check(x, y, c.colour, image.at(x, y), 6))
            failed.push_back(c.name);
        if (backgroundOutside) {
            // Goes twice the inset the opposite way, here to 400 + 6 = 406, where the pixel must
            // be exactly black. This suits corners on the cube's outline; a miss is logged but
            // does not add the corner to the returned names.
            const int ox = static_cast<int>(at[0]) - 2 * c.insetX,
                      oy = static_cast<int>(at[1]) - 2 * c.insetY;
            log.check(ox, oy, {0, 0, 0}, image.at(ox, oy), 0);
        }
    }
    return failed;
}
