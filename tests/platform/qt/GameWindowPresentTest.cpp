/*
 * Checks the path of a picture from a back buffer in memory to the screen. Present copies a
 * rectangle of the buffer into the surface's picture and repaints that part before it returns. The
 * tests therefore look at several stages: the picture for what was copied, the paint count and the
 * window's backing store for what was painted, and a grab of the surface for the scaled
 * full-screen view. Colours are chosen so that a pixel in the wrong place or from the wrong buffer
 * gives a different value.
 */
#include <gtest/gtest.h>

#include <vector>

#include <QBackingStore>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "tests/platform/qt/WindowTestSupport.h"

namespace {

using qttest::RecordingEvents;

// A back buffer as the engine keeps it: 32-bit pixels, top-down, the fourth byte unused (0).
struct BackBuffer {
    // The pitch is in bytes: a width of 160 with 12 extra bytes gives 160 * 4 + 12 = 652.
    BackBuffer(int32_t w, int32_t h, int32_t extraPitch = 0) : width(w), height(h), pitch(w * 4 + extraPitch)
    {
        // resize fills with zeros, so a new buffer is black and the padding at the end of each row
        // is zero too.
        bytes.resize(static_cast<size_t>(pitch) * h);
    }
    // Stores blue, green, red in that byte order, so 0xFF0000 becomes 0, 0, 255, 0. The
    // coordinates are not checked and must lie inside the buffer.
    void Set(int32_t x, int32_t y, uint32_t rgb)
    {
        // Rows are stepped by the pitch, not by the width: with a pitch of 652, pixel 15,25 starts
        // at 25 * 652 + 15 * 4 = 16360.
        uint8_t* p = bytes.data() + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * 4;
        p[0] = rgb & 0xFF;
        p[1] = (rgb >> 8) & 0xFF;
        p[2] = (rgb >> 16) & 0xFF;
        p[3] = 0;
    }
    void Fill(uint32_t rgb)
    {
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x) Set(x, y, rgb);
    }
    int32_t width, height, pitch;
    std::vector<uint8_t> bytes;
};

// Puts the column in red and the row in green, so 15,25 gives 0x0F195A. Each position below 256
// has its own colour, and the constant blue part keeps even 0,0 from being black.
uint32_t Pattern(int32_t x, int32_t y) { return (uint32_t(x) << 16) | (uint32_t(y) << 8) | 0x5A; }

TEST(GameWindowPresentTest, CopiesTheRectangleAndPaintsItBeforeReturning)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    qttest::ShowAndActivate(*window);
    plat::CGameSurface* surface = window->Surface();

    // The 12 extra bytes equal three pixels, so a copy that ignored the pitch would slip three
    // pixels further with each row and fail the comparison.
    BackBuffer buffer(qttest::kGameW, qttest::kGameH, 12);   // a pitch wider than the row
    for (int32_t y = 0; y < buffer.height; ++y)
        for (int32_t x = 0; x < buffer.width; ++x) buffer.Set(x, y, Pattern(x, y));

    const int paintsBefore = surface->PaintCount();
    window->Present(RECT{10, 20, 30, 40}, buffer.bytes.data(), buffer.width, buffer.height, buffer.pitch);
    // No event was processed in between: the paint happened inside Present.
    EXPECT_GT(surface->PaintCount(), paintsBefore);

    const QImage& picture = surface->Picture();
    for (int32_t y = 0; y < qttest::kGameH; ++y) {
        for (int32_t x = 0; x < qttest::kGameW; ++x) {
            // Right and bottom are exclusive, so the rectangle covers 20 by 20 pixels, from 10,20
            // to 29,39.
            const bool inside = x >= 10 && x < 30 && y >= 20 && y < 40;
            // The buffer's fourth byte is 0, yet the picture must be opaque; pixels outside the
            // rectangle keep their initial opaque black.
            const uint32_t expected = inside ? 0xFF000000u | Pattern(x, y) : 0xFF000000u;
            ASSERT_EQ(picture.pixel(x, y), expected) << x << "," << y;
        }
    }

    // What the window system gets: the window's backing store holds the new pixels already.
    QImage* store = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    // The cast gives null if the backing store does not paint into a QImage, so the test stops
    // here before using it.
    ASSERT_NE(store, nullptr);
    // The backing store belongs to the whole window, so surface positions have to be shifted by
    // the surface's place in it, for example below the menu bar.
    const QPoint origin = surface->mapTo(window.get(), QPoint(0, 0));
    EXPECT_EQ(store->pixel(origin + QPoint(15, 25)) & 0xFFFFFFu, Pattern(15, 25));
    EXPECT_EQ(store->pixel(origin + QPoint(29, 39)) & 0xFFFFFFu, Pattern(29, 39));
    // Column 30 is the first one to the right of the rectangle and must still be black.
    EXPECT_EQ(store->pixel(origin + QPoint(30, 39)) & 0xFFFFFFu, 0u);
}

TEST(GameWindowPresentTest, RectanglesAreClippedAndBadBuffersIgnored)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    const QImage& picture = window->Surface()->Picture();

    // A buffer smaller than the surface and a rectangle beyond both.
    BackBuffer small(100, 50);
    small.Fill(0x00FF00);
    // The rectangle is cut down to what the buffer holds, columns 0 to 99 and rows 0 to 49. The
    // four pixels below sit at its first and last corner and one step beyond the last.
    window->Present(RECT{-5, -5, 500, 500}, small.bytes.data(), small.width, small.height, small.pitch);
    EXPECT_EQ(picture.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(99, 49), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(100, 49), 0xFF000000u);
    EXPECT_EQ(picture.pixel(99, 50), 0xFF000000u);

    BackBuffer red(qttest::kGameW, qttest::kGameH);
    red.Fill(0xFF0000);
    const RECT all{0, 0, qttest::kGameW, qttest::kGameH};
    window->Present(all, nullptr, red.width, red.height, red.pitch);
    // A row of 160 pixels needs 640 bytes, so 639 is the largest pitch that has to be refused.
    window->Present(all, red.bytes.data(), red.width, red.height, red.width * 4 - 1);   // pitch too small
    window->Present(all, red.bytes.data(), 0, red.height, red.pitch);
    window->Present(RECT{50, 10, 40, 20}, red.bytes.data(), red.width, red.height, red.pitch);   // inverted
    // Red would show here if one of the four calls had copied anything: the first pixel is still
    // green from the small buffer, the second still black.
    EXPECT_EQ(picture.pixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(picture.pixel(150, 100), 0xFF000000u);
}

TEST(GameWindowPresentTest, FullScreenShowsThePictureScaledBetweenBlackBars)
{
    RecordingEvents events;
    auto window = qttest::MakeWindow(events);
    qttest::ShowAndActivate(*window);
    window->SetFullScreen(true);
    plat::CGameSurface* surface = window->Surface();
    ASSERT_TRUE(QTest::qWaitFor([&] { return surface->size() == QSize(1280, 1024); }, 3000));

    // Left half red, right half blue.
    BackBuffer buffer(qttest::kGameW, qttest::kGameH);
    for (int32_t y = 0; y < buffer.height; ++y)
        for (int32_t x = 0; x < buffer.width; ++x) buffer.Set(x, y, x < 80 ? 0xFF0000 : 0x0000FF);
    const int paintsBefore = surface->PaintCount();
    window->Present(RECT{0, 0, buffer.width, buffer.height}, buffer.bytes.data(), buffer.width, buffer.height,
                    buffer.pitch);
    EXPECT_GT(surface->PaintCount(), paintsBefore);

    // grab paints the surface afresh into a pixmap, so this checks the painting of the whole
    // picture and the bars independently of the backing store.
    const QImage shown = surface->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(1280, 1024));
    struct Probe {
        int x, y;
        QRgb rgb;
    };
    // The picture takes rows 32 to 991, so row 1013 lies in the lower bar, while 1270,985 falls on
    // game pixel 158,119, in the last row.
    const Probe probes[] = {
        {640, 10, 0x000000},  {640, 1013, 0x000000},   // bars above and below the 960 rows
        {100, 40, 0xFF0000},  {600, 500, 0xFF0000},     // left half, scaled by 8
        {700, 500, 0x0000FF}, {1270, 985, 0x0000FF},    // right half
    };
    for (const Probe& p : probes) EXPECT_EQ(shown.pixel(p.x, p.y) & 0xFFFFFFu, p.rgb) << p.x << "," << p.y;

    // A small change repaints only around itself and lands in the scaled place.
    BackBuffer green(qttest::kGameW, qttest::kGameH);
    green.Fill(0x00FF00);
    // One game pixel, 10,10, which covers screen columns 80 to 87 and rows 112 to 119.
    window->Present(RECT{10, 10, 11, 11}, green.bytes.data(), green.width, green.height, green.pitch);
    // Read back from the window's backing store: the repaint inside Present put it there.
    QImage* store = dynamic_cast<QImage*>(window->backingStore()->paintDevice());
    ASSERT_NE(store, nullptr);
    const QPoint origin = surface->mapTo(window.get(), QPoint(0, 0));
    // This is 84,116 on the surface, the middle of the enlarged pixel, where blending with the red
    // neighbours is weakest.
    const QRgb middle = store->pixel(origin + QPoint(10 * 8 + 4, 32 + 10 * 8 + 4));   // smoothed: mostly green
    EXPECT_GT(qGreen(middle), 200) << std::hex << middle;
    EXPECT_LT(qRed(middle), 60) << std::hex << middle;
    // Surface position 240,272 shows game pixel 30,30. It is still red although the whole second
    // buffer is green, so nothing beyond the requested rectangle was taken.
    EXPECT_EQ(store->pixel(origin + QPoint(30 * 8, 32 + 30 * 8)) & 0xFFFFFFu, 0xFF0000u);
}

}  // namespace
