// The extras screen's pictures: the background, the tab, page and music buttons (each with its
// four looks NML, ONC, CLK, DBL side by side), the track number, the thumbnail sheets of both tabs
// with the frame around a hovered thumbnail and the locked picture, the scene messages, the hit
// mask, and the gallery's pictures (one larger than the window, so the viewer can be dragged).
#include <string>
#include <vector>

#include "SampleArt.h"

namespace sampleart {

namespace {

// Thumbnails: six columns and five rows.
constexpr int kThumbW = 92, kThumbH = 66;
// The pitch is larger than the thumbnail, which leaves gaps of 8 pixels across and 10 down. The
// hover frame, 4 pixels wide on each side, fits into them: horizontal neighbours' frames just
// touch.
constexpr int kGridLeft = 106, kGridTop = 100, kPitchX = 100, kPitchY = 76;
// Cells count from 0, row by row: cell 8 is column 2 of row 1, so its thumbnail sits at (306,
// 176).
int CellX(int c) { return kGridLeft + kPitchX * (c % 6); }
int CellY(int c) { return kGridTop + kPitchY * (c / 6); }

struct Button {
    const char* file;   // UTF-8 file name without extension
    // Must fit in a byte, differ from the mask's 255 filler and stay out of 9-38, which DrawMask
    // gives to the thumbnails.
    int index;          // the button number in the mask
    int x, y, w, h;
    int icon;           // what is drawn on it
};
// The four ICON_DOTS values must stay consecutive and in order, since DrawIcon takes the number of
// dots from the distance to ICON_DOTS1.
enum { ICON_PICTURE, ICON_FILM, ICON_DOTS1, ICON_DOTS2, ICON_DOTS3, ICON_DOTS4, ICON_PREV, ICON_NEXT, ICON_PLAY,
       ICON_STOP, ICON_BACK };
// Each rectangle serves twice, as the place in the button's cell file and as its area in the hit
// mask, so moving a button here moves both together.
const Button kButtons[] = {
    {"cg", 0, 106, 40, 120, 44, ICON_PICTURE},
    {"scean", 1, 236, 40, 120, 44, ICON_FILM},
    {"page", 4, 490, 46, 44, 36, ICON_DOTS1},
    {"page2", 5, 540, 46, 44, 36, ICON_DOTS2},
    {"page3", 6, 590, 46, 44, 36, ICON_DOTS3},
    {"page4", 7, 640, 46, 44, 36, ICON_DOTS4},
    {u8"BGM前曲ボタン", 39, 106, 500, 50, 44, ICON_PREV},
    {u8"BGM次曲ボタン", 42, 376, 500, 50, 44, ICON_NEXT},
    {u8"BGM再生ボタン", 40, 436, 500, 50, 44, ICON_PLAY},
    {u8"BGM停止ボタン", 41, 496, 500, 50, 44, ICON_STOP},
    {"modoru", 43, 600, 500, 94, 44, ICON_BACK},
};
// The track number's place.
constexpr int kTrackX = 162, kTrackY = 500, kTrackW = 208, kTrackH = 44;

// Same order as the look names in DrawButtons; both are indexed by the look's position in the
// sheet.
const Rgba kLooks[4] = {{70, 80, 120, 255}, {110, 130, 200, 255}, {230, 170, 80, 255}, {90, 90, 90, 255}};
const Rgba kInk{250, 250, 255, 255};

// Draws around the centre of one look, whose left edge in the sheet is left. The looks lie in a
// single row, so the vertical centre is simply h / 2. For the third look of a 44 x 36 button, left
// is 88 and the centre is (110, 18).
void DrawIcon(Canvas& c, int left, int w, int h, int icon)
{
    const int cx = left + w / 2, cy = h / 2;
    switch (icon) {
    case ICON_PICTURE:
        c.Rect(cx - 22, cy - 13, cx + 22, cy + 13, kInk);
        c.Trapezoid(cy - 6, cy + 11, cx - 4, cx - 2, cx - 20, cx + 14, Rgba{90, 150, 90, 255});
        c.Ellipse(cx + 12, cy - 6, 4, 4, Rgba{240, 200, 80, 255});
        break;
    case ICON_FILM:
        c.Rect(cx - 24, cy - 12, cx + 24, cy + 12, Rgba{30, 30, 30, 255});
        for (int i = 0; i < 6; ++i) {
            c.Rect(cx - 22 + 8 * i, cy - 10, cx - 18 + 8 * i, cy - 7, kInk);
            c.Rect(cx - 22 + 8 * i, cy + 7, cx - 18 + 8 * i, cy + 10, kInk);
        }
        c.Rect(cx - 14, cy - 5, cx + 14, cy + 5, Rgba{120, 170, 230, 255});
        break;
    case ICON_DOTS1:
    case ICON_DOTS2:
    case ICON_DOTS3:
    case ICON_DOTS4: {
        const int n = icon - ICON_DOTS1 + 1;
        // Dots stand 9 pixels apart, and the start shifts left by half the total span to keep the
        // row centred: four dots lie at -13.5, -4.5, 4.5 and 13.5 from cx.
        for (int i = 0; i < n; ++i) c.Ellipse(cx - 4.5 * (n - 1) + 9 * i, cy, 3, 3, kInk);
        break;
    }
    case ICON_PREV: c.Trapezoid(cy - 10, cy + 10, cx + 8, cx + 8, cx - 8, cx + 8, kInk); break;
    case ICON_NEXT: c.Trapezoid(cy - 10, cy + 10, cx - 8, cx - 8, cx - 8, cx + 8, kInk); break;
    case ICON_PLAY:
        // A trapezoid has level top and bottom edges, so a triangle pointing sideways takes two:
        // the upper widens from a point to its full width at cy, the lower narrows back again.
        c.Trapezoid(cy - 10, cy, cx - 7, cx - 7, cx - 7, cx + 9, kInk);
        c.Trapezoid(cy, cy + 10, cx - 7, cx + 9, cx - 7, cx - 7, kInk);
        break;
    case ICON_STOP: c.Rect(cx - 8, cy - 8, cx + 8, cy + 8, kInk); break;
    case ICON_BACK:
        c.Trapezoid(cy - 9, cy, cx - 8, cx - 8, cx - 24, cx - 8, kInk);
        c.Trapezoid(cy, cy + 9, cx - 24, cx - 8, cx - 8, cx - 8, kInk);
        c.Rect(cx - 8, cy - 4, cx + 22, cy + 4, kInk);
        break;
    default: break;
    }
}

// Builds the cell text for looks laid side by side: source x, y, width and height, then the place
// on screen. Only the source x changes from line to line; the second look of "page" becomes
// "ONC=44,0,44,36,490,46".
std::string Cells(const char* const names[], int count, int w, int h, int x, int y)
{
    std::string cells = "[CELL]\r\n";
    for (int i = 0; i < count; ++i) {
        cells += std::string(names[i]) + "=" + std::to_string(w * i) + ",0," + std::to_string(w) + "," +
                 std::to_string(h) + "," + std::to_string(x) + "," + std::to_string(y) + "\r\n";
    }
    return cells;
}

bool DrawButtons(const std::string& folder)
{
    static const char* const looks[4] = {"NML", "ONC", "CLK", "DBL"};
    for (const Button& b : kButtons) {
        Canvas c(b.w * 4, b.h, Rgba{0, 0, 0, 255});
        for (int s = 0; s < 4; ++s) {
            // Fills the whole look first; the inset rectangle after it leaves a dark rim 2 pixels
            // wide.
            c.Rect(b.w * s, 0, b.w * (s + 1), b.h, Rgba{20, 20, 30, 255});
            c.Rect(b.w * s + 2, 2, b.w * (s + 1) - 2, b.h - 2, kLooks[s]);
            DrawIcon(c, b.w * s, b.w, b.h, b.icon);
        }
        const std::string name = folder + "/" + b.file;
        // The first failed write ends the loop; files of earlier buttons stay on disk.
        if (!c.SavePng(name + ".png") || !WriteText(name + ".txt", Cells(looks, 4, b.w, b.h, b.x, b.y))) return false;
    }
    return true;
}

// "01" ... "10": as many bars as the track's number.
bool DrawTrackNumber(const std::string& folder)
{
    Canvas c(kTrackW * 10, kTrackH, Rgba{25, 25, 45, 255});
    std::string cells = "[CELL]\r\n";
    for (int n = 1; n <= 10; ++n) {
        const int left = kTrackW * (n - 1);
        // Ten bars still fit: the last one ends at left + 188 of the 208 pixels a number has.
        for (int i = 0; i < n; ++i) c.Rect(left + 14 + 18 * i, 10, left + 26 + 18 * i, 34, Rgba{120, 200, 240, 255});
        char line[64];
        std::snprintf(line, sizeof line, "%02d=%d,0,%d,%d,%d,%d\r\n", n, left, kTrackW, kTrackH, kTrackX, kTrackY);
        cells += line;
    }
    return c.SavePng(folder + "/track.png") && WriteText(folder + "/track.txt", cells);
}

bool DrawBackground(const std::string& folder)
{
    Canvas c(800, 600, Rgba{0, 0, 0, 255});
    c.VerticalGradient(Rgba{30, 35, 70, 255}, Rgba{80, 60, 110, 255});
    // Encloses the grid, which spans 106-698 by 100-470, with room for the hover frame's extra 4
    // pixels.
    c.Rect(96, 92, 704, 482, Rgba{15, 15, 30, 160});    // the thumbnail area
    c.Rect(96, 492, 560, 552, Rgba{15, 15, 30, 160});   // the music room
    return c.SavePng(folder + "/omake.png") && WriteText(folder + "/omake.txt", "[CELL]\r\n01=0,0,800,600,0,0\r\n");
}

// A gallery picture: a sky, hills and a sun, placed by seed.
void Landscape(Canvas& c, int seed)
{
    // All positions and radii scale with the canvas, so one seed gives the same scene as a
    // thumbnail and as a full picture. Seeds 0 to 4 keep the colour sums within a byte; beyond
    // that the first one wraps.
    const int w = c.Width(), h = c.Height();
    c.VerticalGradient(Rgba{uint8_t(60 + 40 * seed), 110, 200, 255}, Rgba{240, uint8_t(200 - 30 * seed), 170, 255});
    c.Ellipse(w * (0.2 + 0.25 * seed), h * 0.25, w * 0.06, w * 0.06, Rgba{255, 240, 190, 255});
    // The hills' centres lie below the bottom edge, so only their tops show: this one rises to
    // 0.65 of the height, the next to 0.75.
    c.Ellipse(w * 0.3, h * 1.15, w * 0.6, h * 0.5, Rgba{70, uint8_t(140 - 20 * seed), 80, 255});
    c.Ellipse(w * 0.8, h * 1.2, w * 0.5, h * 0.45, Rgba{50, 110, uint8_t(60 + 30 * seed), 255});
}

// A thumbnail sheet: thumbnails of the given pictures first, numbered tiles after them.
bool DrawSheet(const std::string& folder, const char* file, int pictures, Rgba tile)
{
    Canvas sheet(kThumbW * 6, kThumbH * 5, Rgba{0, 0, 0, 255});
    std::string cells = "[CELL]\r\n";
    for (int cell = 0; cell < 30; ++cell) {
        const int sx = kThumbW * (cell % 6), sy = kThumbH * (cell / 6);
        if (cell < pictures) {
            // Landscape paints its entire canvas, so the thumbnail is drawn on one of its own and
            // then copied into the sheet.
            Canvas small(kThumbW, kThumbH, Rgba{0, 0, 0, 255});
            Landscape(small, cell);
            for (int y = 0; y < kThumbH; ++y)
                for (int x = 0; x < kThumbW; ++x) sheet.At(sx + x, sy + y) = small.At(x, y);
        } else {
            sheet.Rect(sx + 1, sy + 1, sx + kThumbW - 1, sy + kThumbH - 1, tile);
            // The dots give the column, not the cell number: the tiles in one column look alike in
            // every row.
            for (int i = 0; i <= cell % 6; ++i) sheet.Ellipse(sx + 12 + 12 * i, sy + kThumbH - 12, 4, 4, kInk);
        }
        char line[80];
        // Names count from 1 while cell counts from 0: cell 8 gives "CELL09=184,66,92,66,306,176".
        std::snprintf(line, sizeof line, "CELL%02d=%d,%d,%d,%d,%d,%d\r\n", cell + 1, sx, sy, kThumbW, kThumbH,
                      CellX(cell), CellY(cell));
        cells += line;
    }
    const std::string name = folder + "/" + file;
    return sheet.SavePng(name + ".png") && WriteText(name + ".txt", cells);
}

bool DrawSheets(const std::string& folder)
{
    const char* const cg[4] = {"sam", "sam2", "sam3", "sam4"};
    const char* const scene[4] = {"sam_scn", "sam_scn2", "sam_scn3", "sam_scn4"};
    for (int p = 0; p < 4; ++p) {
        // Only the first page of each tab shows pictures. Its two CG thumbnails use seeds 0 and 1,
        // the seeds of ev_cg01 and ev_cg02 in DrawGallery, and must change along with them.
        if (!DrawSheet(folder, cg[p], p == 0 ? 2 : 0, Rgba{60, 90, 140, 255}) ||
            !DrawSheet(folder, scene[p], p == 0 ? 1 : 0, Rgba{120, 80, 120, 255})) {
            return false;
        }
    }
    Canvas locked(kThumbW, kThumbH, Rgba{45, 45, 55, 255});
    locked.Ellipse(kThumbW / 2.0, kThumbH / 2.0 - 6, 12, 12, Rgba{110, 110, 120, 255});
    locked.Rect(kThumbW / 2 - 4, kThumbH / 2 + 8, kThumbW / 2 + 4, kThumbH / 2 + 16, Rgba{110, 110, 120, 255});
    if (!locked.SavePng(folder + "/mada.png")) return false;

    // The frame: one picture, placed around each thumbnail by its cell.
    Canvas frame(kThumbW + 8, kThumbH + 8, Rgba{0, 0, 0, 0});
    // Four strips around a transparent middle, through which the thumbnail stays visible.
    frame.Rect(0, 0, kThumbW + 8, 4, Rgba{250, 210, 90, 255});
    frame.Rect(0, kThumbH + 4, kThumbW + 8, kThumbH + 8, Rgba{250, 210, 90, 255});
    frame.Rect(0, 4, 4, kThumbH + 4, Rgba{250, 210, 90, 255});
    frame.Rect(kThumbW + 4, 4, kThumbW + 8, kThumbH + 4, Rgba{250, 210, 90, 255});
    std::string cells = "[CELL]\r\n";
    for (int cell = 0; cell < 30; ++cell) {
        char line[80];
        // All cells share one source rectangle and differ only in their place, 4 pixels up and
        // left of the thumbnail: the first is at (102, 96).
        std::snprintf(line, sizeof line, "CELL%02d=0,0,%d,%d,%d,%d\r\n", cell + 1, kThumbW + 8, kThumbH + 8,
                      CellX(cell) - 4, CellY(cell) - 4);
        cells += line;
    }
    return frame.SavePng(folder + "/sam_waku.png") && WriteText(folder + "/sam_waku.txt", cells);
}

// The scene message of each page: cell "01" ... "30" is a bar with as many marks as the scene's
// number within its row of six.
bool DrawSceneMessages(const std::string& folder)
{
    constexpr int kW = 200, kH = 36;
    for (int page = 1; page <= 4; ++page) {
        Canvas c(kW, kH * 30, Rgba{0, 0, 0, 0});
        std::string cells = "[CELL]\r\n";
        for (int cell = 0; cell < 30; ++cell) {
            c.Rect(0, kH * cell, kW, kH * (cell + 1), Rgba{20, 20, 40, 220});
            for (int i = 0; i <= cell % 6; ++i) {
                // The page sets the red value: 60, 120, 180, 240. A fifth page would exceed a byte
                // and wrap.
                c.Rect(10 + 14 * i, kH * cell + 10, 20 + 14 * i, kH * cell + 26, Rgba{uint8_t(60 * page), 200, 230, 255});
            }
            char line[64];
            // Every message has the same place, ending at y = 40, just above the page buttons at
            // 46.
            std::snprintf(line, sizeof line, "%02d=0,%d,%d,%d,490,4\r\n", cell + 1, kH * cell, kW, kH);
            cells += line;
        }
        const std::string name = folder + "/mes_scn" + std::to_string(page);
        if (!c.SavePng(name + ".png") || !WriteText(name + ".txt", cells)) return false;
    }
    return true;
}

bool DrawMask(const std::string& folder)
{
    // Pixels that no rectangle covers, such as the gaps between thumbnails, keep 255.
    std::vector<uint8_t> mask(800 * 600, 255);
    // Does no clipping, so a rectangle must lie wholly within 800 x 600. Where two overlap, the
    // later one wins.
    auto fill = [&](int index, int x, int y, int w, int h) {
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx) mask[static_cast<size_t>(yy) * 800 + xx] = static_cast<uint8_t>(index);
    };
    for (const Button& b : kButtons) fill(b.index, b.x, b.y, b.w, b.h);
    // Thumbnails take 9 to 38, between the page buttons and the music buttons. Both tabs use the
    // same grid, so one mask serves them.
    for (int cell = 0; cell < 30; ++cell) fill(9 + cell, CellX(cell), CellY(cell), kThumbW, kThumbH);
    return WriteIndexedBmp(folder + "/omake_mask.bmp", 800, 600, mask);
}

bool DrawGallery(const std::string& folder)
{
    Canvas wide(1600, 1200, Rgba{0, 0, 0, 255});
    Landscape(wide, 0);
    // Seed 2 has no thumbnail of its own in the sheets.
    Canvas second(1600, 1200, Rgba{0, 0, 0, 255});
    Landscape(second, 2);
    Canvas window(800, 600, Rgba{0, 0, 0, 255});
    Landscape(window, 1);
    return wide.SavePng(folder + "/ev_cg01.png") && second.SavePng(folder + "/ev_cg01b.png") &&
           window.SavePng(folder + "/ev_cg02.png");
}

}  // namespace

// Each step draws on its own canvases and shares only the constant tables, so their order is free.
// The first failure skips the rest and returns false, leaving what was already written.
bool DrawExtras(const std::string& folder)
{
    return DrawBackground(folder) && DrawButtons(folder) && DrawTrackNumber(folder) && DrawSheets(folder) &&
           DrawSceneMessages(folder) && DrawMask(folder) && DrawGallery(folder);
}

}  // namespace sampleart
