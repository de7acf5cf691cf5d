// The backlog screen's pictures: the frame laid over the darkened game, the cursor line and the
// button sheet with its cell file (the cell names are written in the game's code page).
#include <string>

#include "SampleArt.h"

namespace sampleart {

namespace {

constexpr int kButton = 28;
const Rgba kFace{50, 70, 130, 235};
const Rgba kHover{80, 120, 200, 245};
const Rgba kPress{30, 40, 80, 245};
const Rgba kInk{235, 240, 255, 255};

// A button face with a symbol, at (x, y).
void Face(Canvas& c, int x, int y, Rgba fill, int symbol)
{
    c.Rect(x + 1, y + 1, x + kButton - 1, y + kButton - 1, fill);
    const double cx = x + kButton / 2.0;
    switch (symbol) {
    case 0:   // to the top: a bar over a triangle
        c.Rect(x + 7, y + 6, x + 21, y + 8, kInk);
        c.Trapezoid(y + 10, y + 21, cx, cx, cx - 7, cx + 7, kInk);
        break;
    case 1:   // to the end: a triangle over a bar
        c.Trapezoid(y + 7, y + 18, cx - 7, cx + 7, cx, cx, kInk);
        c.Rect(x + 7, y + 20, x + 21, y + 22, kInk);
        break;
    case 2:   // one step up
        c.Trapezoid(y + 8, y + 20, cx, cx, cx - 8, cx + 8, kInk);
        break;
    case 3:   // one step down
        c.Trapezoid(y + 8, y + 20, cx - 8, cx + 8, cx, cx, kInk);
        break;
    default:   // close: a cross
        for (int i = 0; i < 14; ++i) {
            c.Rect(x + 7 + i, y + 7 + i, x + 9 + i, y + 9 + i, kInk);
            c.Rect(x + 19 - i, y + 7 + i, x + 21 - i, y + 9 + i, kInk);
        }
        break;
    }
}

bool DrawFrame(const std::string& folder)
{
    Canvas c(800, 600, Rgba{0, 0, 0, 0});
    c.Rect(0, 0, 800, 36, Rgba{20, 30, 60, 210});      // title band
    c.Rect(0, 36, 800, 38, Rgba{200, 210, 240, 230});
    c.Rect(0, 564, 760, 600, Rgba{20, 30, 60, 160});   // bottom band
    c.Rect(760, 36, 800, 600, Rgba{20, 30, 60, 210});  // button column
    c.Rect(776, 96, 796, 516, Rgba{10, 15, 30, 200});
    return c.SavePng(folder + u8"/ログ画面・背景.png");
}

bool DrawCursor(const std::string& folder)
{
    Canvas c(748, 8, Rgba{0, 0, 0, 0});
    c.Rect(8, 1, 740, 3, Rgba{180, 200, 255, 200});   // NML
    c.Rect(8, 5, 740, 7, Rgba{255, 230, 140, 240});   // CLK
    return c.SavePng(folder + u8"/ログ画面・行選択カーソル.png") &&
           WriteText(folder + u8"/ログ画面・行選択カーソル.txt", "[CELL]\r\nNML = 0, 0, 748, 4, 0, 0\r\nCLK = 0, 4, 748, 4, 0, 0\r\n");
}

bool DrawButtons(const std::string& folder)
{
    Canvas c(120, 640, Rgba{0, 0, 0, 0});
    // Rows: top, end, one step up, one step down, close; their places on the screen.
    const char* const prefixes[] = {"TOP_", "END_", "△_", "▽_", "×_"};
    const int places[] = {40, 544, 68, 516, 572};
    const Rgba looks[] = {kFace, kHover, kPress};
    const char* const lookNames[] = {"NML", "ONC", "CLK"};
    std::string cells = "[CELL]\r\n";
    for (int row = 0; row < 5; ++row) {
        for (int look = 0; look < 3; ++look) {
            Face(c, kButton * look, kButton * row, looks[look], row);
            cells += std::string(prefixes[row]) + lookNames[look] + " = " + std::to_string(kButton * look) + ", " +
                     std::to_string(kButton * row) + ", 28, 28, 772, " + std::to_string(places[row]) + "\r\n";
        }
    }
    // The thumb's three looks side by side on row 168, 28 x 48.
    for (int look = 0; look < 3; ++look) {
        c.Rect(kButton * look + 3, 169, kButton * look + 25, 215, looks[look]);
        c.Rect(kButton * look + 8, 190, kButton * look + 20, 194, kInk);
    }
    cells += "SP_NML = 0, 168, 28, 48, 772, 96\r\n";
    // The track, normal and under the pointer.
    c.Rect(8, 216, 12, 636, Rgba{120, 140, 200, 200});
    c.Rect(28, 216, 32, 636, Rgba{170, 190, 255, 230});
    cells += "SB_NML = 0, 216, 20, 420, 776, 96\r\nSB_ONC = 20, 216, 20, 420, 776, 96\r\n";
    // The voice button: a speaker shape in three looks.
    for (int look = 0; look < 3; ++look) {
        const int y = 24 * look;
        c.Rect(85, y + 1, 107, y + 23, looks[look]);
        c.Rect(89, y + 9, 93, y + 15, kInk);
        c.Trapezoid(y + 5, y + 12, 99, 101, 93, 101, kInk);   // the cone, widening to the right
        c.Trapezoid(y + 12, y + 19, 93, 101, 99, 101, kInk);
        cells += std::string("音声_") + lookNames[look] + " = 84, " + std::to_string(y) + ", 24, 24, 0, 0\r\n";
    }
    return c.SavePng(folder + u8"/ログ画面・ボタン類.PNG") && WriteText(folder + u8"/ログ画面・ボタン類.txt", cells);
}

}  // namespace

bool DrawBacklogArt(const std::string& folder)
{
    return DrawFrame(folder) && DrawCursor(folder) && DrawButtons(folder);
}

}  // namespace sampleart
