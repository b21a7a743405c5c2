// The four overlay lines: white 8x13 glyphs at the top-left and bottom-left
// corners, found by their ink, before and after the window changes size.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>

#include "cubeModel.h"
#include "pixelProbe.h"
#include "viewerSession.h"

namespace {

struct inkBox {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1; // inclusive
    int pixels = 0;
    std::string text() const
    {
        std::ostringstream out;
        out << "x " << x0 << ".." << x1 << ", y " << y0 << ".." << y1;
        return out.str();
    }
};

xImage crop(const xImage& image, int x0, int y0, int width, int height)
{
    std::vector<rgb> pixels;
    for (int y = y0; y < y0 + height; ++y)
        for (int x = x0; x < x0 + width; ++x)
            pixels.push_back(image.at(x, y));
    return {width, height, pixels};
}

// The glyphs one by one, each in its 8-pixel cell from x = 1: a character looks
// the same wherever it appears, a space is blank, and the first glyph of each
// line (a capital) stands on the line's baseline.
void expectGlyphCells(const xImage& image, probeLog& log)
{
    std::map<char, xImage> seen;
    for (int l = 0; l < 4; ++l) {
        const std::string& text = overlayLines()[static_cast<std::size_t>(l)];
        const pixelBox cells = overlayCells(l, image.height);
        const int rows = std::min(cells.y1, image.height) - cells.y0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const xImage cell = crop(image, 1 + 8 * static_cast<int>(i), cells.y0, 8, rows);
            const std::string where = "line " + std::to_string(l + 1) + ", character " + std::to_string(i) +
                                      " '" + std::string(1, text[i]) + "'";
            int lowestInk = -1;
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < 8; ++x)
                    if (!isBlack(cell.at(x, y)))
                        lowestInk = y;
            if (text[i] == ' ')
                log.expect(lowestInk < 0, where + ": a space with ink");
            else
                log.expect(lowestInk >= 0, where + ": no ink");
            if (i == 0) // Image row of the baseline, from the cell's top: 10 rows above it.
                log.expect(lowestInk == 10, where + ": lowest ink in row " + std::to_string(lowestInk) +
                                                " of the cell, not on the baseline (row 10)");
            // Line 4's cells lose their two lowest rows at the window's bottom edge;
            // compare the twelve rows that all cells have.
            const xImage common = crop(cell, 0, 0, 8, std::min(rows, 12));
            const auto found = seen.find(text[i]);
            if (found == seen.end())
                seen.emplace(text[i], common);
            else
                log.expect(found->second == common, where + " looks unlike its earlier copy");
        }
    }
}

// Checks the overlay of a filled frame at angles 0: outside the cube, every lit
// pixel is pure white and lies in one line's glyph cells, and each line's ink
// spans as many 8-pixel cells as its text has characters, from x = 1.
void expectOverlay(const xImage& image, probeLog& log)
{
    cubeView view;
    view.width = image.width;
    view.height = image.height;
    const cubeModel model(view);
    std::vector<inkBox> ink(4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const rgb p = image.at(x, y);
            // The cube and a pixel's margin around it belong to the scene.
            bool cube = false;
            for (int oy = -1; oy <= 1 && !cube; ++oy)
                for (int ox = -1; ox <= 1 && !cube; ++ox)
                    cube = model.at(x + .5 + ox, y + .5 + oy).triangle >= 0;
            if (cube || isBlack(p))
                continue;
            std::ostringstream where;
            where << "at (" << x << ", " << y << ") " << describe(p);
            if (!isWhite(p))
                log.fail("text pixel not white " + where.str());
            int line = -1;
            for (int l = 0; l < 4 && line < 0; ++l)
                if (overlayCells(l, image.height).contains(x, y))
                    line = l;
            if (line < 0) {
                log.fail("lit pixel outside the cube and the text " + where.str());
                continue;
            }
            inkBox& box = ink[static_cast<std::size_t>(line)];
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y);
            ++box.pixels;
        }
    for (int l = 0; l < 4; ++l) {
        const inkBox& box = ink[static_cast<std::size_t>(l)];
        const std::string& text = overlayLines()[static_cast<std::size_t>(l)];
        const int cells = static_cast<int>(text.size());
        const pixelBox cell = overlayCells(l, image.height);
        std::ostringstream what;
        what << "line \"" << text << "\": ink " << box.text() << ", glyph cells x " << cell.x0 << ".."
             << cell.x1 - 1 << ", y " << cell.y0 << ".." << cell.y1 - 1;
        // Its first glyph has ink in its first or second column, its last glyph
        // somewhere in the last cell; capitals and digits are 9 rows tall.
        const bool placed = box.x0 >= 1 && box.x0 <= 2 && box.x1 >= 1 + 8 * (cells - 1) &&
                            box.x1 < 1 + 8 * cells && box.y1 - box.y0 + 1 >= 9 && box.pixels >= 4 * cells;
        log.expect(placed, what.str());
    }
    expectGlyphCells(image, log);
}

TEST(overlay, fourWhiteLinesAtTheirCorners)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u) << session.viewer.standardError();
    const xImage image = session.waitForView(cubeView{});
    probeLog log;
    expectOverlay(image, log);
    EXPECT_EQ(log.failed(), 0) << log.report();
}

TEST(overlay, linesKeepTheirCornersAfterAResize)
{
    viewerSession session;
    ASSERT_NE(session.window, 0u);
    const xImage large = session.waitForView(cubeView{});
    session.x.resize(session.window, 500, 400);
    cubeView view;
    view.width = 500;
    view.height = 400;
    const xImage small = session.waitForView(view);
    probeLog log;
    expectOverlay(small, log);
    EXPECT_EQ(log.failed(), 0) << log.report();

    // The same glyphs, pixel for pixel: the top three lines measured from the top,
    // the fourth from the bottom.
    const pixelBox top = overlayCells(0, 400), third = overlayCells(2, 400), bottom = overlayCells(3, 400);
    EXPECT_TRUE(crop(small, 0, 0, top.x1, third.y1) == crop(large, 0, 0, top.x1, third.y1));
    const int rows = 400 - bottom.y0;
    EXPECT_TRUE(crop(small, 0, 400 - rows, bottom.x1, rows) == crop(large, 0, 600 - rows, bottom.x1, rows));
}

} // namespace
