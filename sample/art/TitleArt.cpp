// The title screen's pictures: the background, the edition ribbons, the five menu buttons (each
// image holds the looks normal, hover, pressed and disabled side by side, named by its cell file)
// and the hit mask whose bytes are the button numbers.
#include <string>
#include <vector>

#include "SampleArt.h"

namespace sampleart {

namespace {

// The images, the cell files and the mask all take their geometry from these values, which keeps
// them in step. The step leaves 12 pixels between buttons, and the fifth ends at 300 + 4 * 52 + 40
// = 548, inside the 600-pixel screen.
constexpr int kButtonW = 200, kButtonH = 40, kButtonX = 300, kButtonTop = 300, kButtonStep = 52;

bool DrawRibbon(const std::string& folder, const char* name, Rgba colour)
{
    Canvas c(180, 36, Rgba{0, 0, 0, 0});
    c.Rect(0, 0, 180, 36, colour);
    c.Rect(8, 16, 172, 20, Rgba{255, 255, 255, 220});
    // The first four numbers of the cell are the rectangle in the image, the last two its place on
    // the screen. Both ribbons get the same place.
    return c.SavePng(folder + "/" + name + ".png") &&
           WriteText(folder + "/" + name + ".txt", "[CELL]\r\n01 = 0, 0, 180, 36, 600, 20\r\n");
}

}  // namespace

bool DrawTitle(const std::string& folder)
{
    Canvas background(800, 600, Rgba{0, 0, 0, 255});
    background.VerticalGradient(Rgba{20, 30, 80, 255}, Rgba{90, 60, 130, 255});
    background.Ellipse(160, 130, 60, 60, Rgba{250, 240, 210, 255});   // moon
    // The centre lies below the canvas, so only the cap from about y = 460 down is drawn and Blend
    // drops the rest.
    background.Ellipse(400, 760, 520, 300, Rgba{30, 40, 60, 255});     // hill
    background.Rect(220, 150, 580, 156, Rgba{230, 220, 255, 230});      // the name's place
    background.Rect(220, 230, 580, 236, Rgba{230, 220, 255, 230});
    if (!background.SavePng(folder + "/title.png") ||
        !WriteText(folder + "/title.txt", "[CELL]\r\n01 = 0, 0, 800, 600, 0, 0\r\n") ||
        !DrawRibbon(folder, "title_taiken", Rgba{200, 90, 60, 230}) ||
        !DrawRibbon(folder, "title_QV", Rgba{60, 140, 90, 230})) {
        return false;
    }
    // Start, load, settings, extras, exit: one colour each; the symbol is i + 1 dots.
    const Rgba colours[] = {Rgba{70, 110, 200, 255}, Rgba{90, 160, 120, 255}, Rgba{150, 150, 150, 255},
                            Rgba{200, 140, 80, 255}, Rgba{190, 80, 80, 255}};
    // 255 marks pixels outside the buttons; the loop below overwrites the button areas with 0 to
    // 4.
    std::vector<uint8_t> mask(800 * 600, 255);
    for (int i = 0; i < 5; ++i) {
        const Rgba b = colours[i];
        // A red of 200 becomes 250 for hover and 100 for pressed. The hover sum is computed as int
        // and capped before the cast, so bright channels don't wrap round.
        const Rgba looks[] = {b,
                              Rgba{static_cast<uint8_t>(std::min(255, b.r + 50)), static_cast<uint8_t>(std::min(255, b.g + 50)),
                                   static_cast<uint8_t>(std::min(255, b.b + 50)), 255},
                              Rgba{static_cast<uint8_t>(b.r / 2), static_cast<uint8_t>(b.g / 2),
                                   static_cast<uint8_t>(b.b / 2), 255},
                              Rgba{100, 100, 100, 150}};
        const int y = kButtonTop + i * kButtonStep;
        Canvas image(4 * kButtonW, kButtonH, Rgba{0, 0, 0, 0});
        std::string cells = "[CELL]\r\n";
        // The order must match looks, since one index picks both the colour and the cell name.
        const char* names[] = {"NML", "ONC", "CLK", "DBL"};
        for (int look = 0; look < 4; ++look) {
            const int left = look * kButtonW;
            // The one-pixel inset leaves a transparent border, so neighbouring looks in the strip
            // are two pixels apart.
            image.Rect(left + 1, 1, left + kButtonW - 1, kButtonH - 1, looks[look]);
            for (int dot = 0; dot <= i; ++dot) {
                // The dots are 24 pixels apart and centred: for i = 2 the offsets are -24, 0 and
                // 24, for i = 1 they are -12 and 12.
                image.Ellipse(left + kButtonW / 2 + (2 * dot - i) * 12, kButtonH / 2, 4, 4, Rgba{255, 255, 255, 230});
            }
            cells += std::string(names[look]) + " = " + std::to_string(left) + ", 0, " + std::to_string(kButtonW) +
                     ", " + std::to_string(kButtonH) + ", " + std::to_string(kButtonX) + ", " + std::to_string(y) +
                     "\r\n";
        }
        const std::string name = "title_moji" + std::to_string(i + 1);
        if (!image.SavePng(folder + "/" + name + ".PNG") || !WriteText(folder + "/" + name + ".txt", cells)) return false;
        // The whole cell is marked, including its transparent border. The row length 800 must
        // equal the width given to WriteIndexedBmp.
        for (int py = y; py < y + kButtonH; ++py)
            for (int px = kButtonX; px < kButtonX + kButtonW; ++px) mask[static_cast<size_t>(py) * 800 + px] = uint8_t(i);
    }
    return WriteIndexedBmp(folder + "/title_mask.bmp", 800, 600, mask);
}

}  // namespace sampleart
