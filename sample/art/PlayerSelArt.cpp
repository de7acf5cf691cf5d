// The protagonist selection's pictures: one full-screen picture with both candidates side by side
// (Ken on the left, Mio on the right) and a second picture holding each half highlighted, its cells
// placed over the halves. The halves match the screen's click rectangles, so no hit mask is drawn.
#include <string>

#include "SampleArt.h"

namespace sampleart {

namespace {

// The halves' place on screen: x, y, width, height (the screen's button rectangles).
constexpr int kHalfY = 46, kHalfW = 359, kHalfH = 549;
constexpr int kHalfX[2] = {24, 421};

// One candidate drawn into the half whose top left is (left, top): a lit or plain panel, a framed
// figure, and a band at the bottom where a name would go.
void DrawHalf(Canvas& c, int left, int top, int who, bool lit)
{
    const Rgba panel = lit ? Rgba{250, 235, 190, 255} : Rgba{200, 195, 215, 255};
    const Rgba frame = lit ? Rgba{240, 170, 40, 255} : Rgba{90, 90, 120, 255};
    c.Rect(left, top, left + kHalfW, top + kHalfH, frame);
    c.Rect(left + 6, top + 6, left + kHalfW - 6, top + kHalfH - 6, panel);
    const double cx = left + kHalfW / 2.0;
    const Rgba clothes = who == 0 ? Rgba{60, 110, 70, 255} : Rgba{70, 90, 160, 255};
    const Rgba hair = who == 0 ? Rgba{30, 30, 40, 255} : Rgba{60, 40, 30, 255};
    // Short hair for him, long hair for her; behind the rest.
    if (who == 0) {
        c.Ellipse(cx, top + 150, 72, 70, hair);
    } else {
        c.Ellipse(cx, top + 175, 84, 110, hair);
    }
    c.Trapezoid(top + 250, top + 470, cx - 40, cx + 40, cx - 120, cx + 120, clothes);   // body
    c.Ellipse(cx, top + 262, 70, 28, clothes);                                           // shoulders
    c.Rect(static_cast<int>(cx) - 15, top + 195, static_cast<int>(cx) + 15, top + 245, Rgba{250, 220, 195, 255});
    c.Ellipse(cx, top + 168, 60, 66, Rgba{250, 220, 195, 255});   // face
    c.Ellipse(cx - 22, top + 170, 6, 9, Rgba{50, 40, 60, 255});  // eyes
    c.Ellipse(cx + 22, top + 170, 6, 9, Rgba{50, 40, 60, 255});
    c.Ellipse(cx, top + 205, 11, 4, Rgba{210, 110, 110, 255});   // mouth
    c.Rect(left + 40, top + 490, left + kHalfW - 40, top + 520, lit ? frame : Rgba{140, 140, 170, 255});
}

}  // namespace

bool DrawPlayerSel(const std::string& folder)
{
    Canvas both(800, 600, Rgba{0, 0, 0, 255});
    both.VerticalGradient(Rgba{40, 40, 70, 255}, Rgba{110, 90, 140, 255});
    both.Rect(0, 10, 800, 36, Rgba{230, 220, 255, 200});   // the heading's band
    for (int who = 0; who < 2; ++who) DrawHalf(both, kHalfX[who], kHalfY, who, false);

    // The highlighted halves side by side; each cell is placed back over its half.
    Canvas lit(2 * kHalfW, kHalfH, Rgba{0, 0, 0, 0});
    std::string cells = "[CELL]\r\n";
    for (int who = 0; who < 2; ++who) {
        DrawHalf(lit, who * kHalfW, 0, who, true);
        cells += "0" + std::to_string(who + 1) + " = " + std::to_string(who * kHalfW) + ", 0, " +
                 std::to_string(kHalfW) + ", " + std::to_string(kHalfH) + ", " + std::to_string(kHalfX[who]) + ", " +
                 std::to_string(kHalfY) + "\r\n";
    }
    return both.SavePng(folder + u8"/主人公選択画面1.png") &&
           WriteText(folder + u8"/主人公選択画面1.txt", "[CELL]\r\n01 = 0, 0, 800, 600, 0, 0\r\n") &&
           lit.SavePng(folder + u8"/主人公選択画面2.png") && WriteText(folder + u8"/主人公選択画面2.txt", cells);
}

}  // namespace sampleart
