// Draws the sample game's pictures: two backgrounds, a character with a transparent outline and a
// grey rule image for wipes. Everything is made from simple shapes here, so the sample ships no
// pictures from elsewhere.
//
// Usage: MakeSampleArt <folder>   (writes the backgrounds BG_SKY.png and BG_ROOM.png, the character
// CH_MIO.png, the rule RULE_DIAG.bmp, the message window's frame, buttons and hit mask, the choice
// button sheet and the backlog screen's pictures)
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "SampleArt.h"

namespace {

using sampleart::Canvas;
using sampleart::Rgba;
using sampleart::WriteIndexedBmp;
using sampleart::WriteText;

bool DrawSky(const std::string& path)
{
    Canvas c(800, 600, Rgba{0, 0, 0, 255});
    c.VerticalGradient(Rgba{70, 130, 210, 255}, Rgba{200, 225, 245, 255});
    c.Ellipse(640, 110, 45, 45, Rgba{255, 245, 200, 255});   // sun
    for (int i = 0; i < 3; ++i) c.Ellipse(150 + i * 60, 140 + (i % 2) * 10, 60, 28, Rgba{255, 255, 255, 220});
    c.Ellipse(200, 720, 420, 260, Rgba{90, 160, 80, 255});    // hills
    c.Ellipse(650, 700, 380, 220, Rgba{70, 140, 70, 255});
    return c.SavePng(path);
}

bool DrawRoom(const std::string& path)
{
    Canvas c(800, 600, Rgba{0, 0, 0, 255});
    c.VerticalGradient(Rgba{235, 215, 180, 255}, Rgba{200, 170, 130, 255});
    c.Rect(0, 430, 800, 600, Rgba{150, 100, 60, 255});       // floor
    c.Rect(480, 90, 720, 300, Rgba{120, 170, 220, 255});     // window
    c.Rect(596, 90, 604, 300, Rgba{240, 240, 240, 255});
    c.Rect(480, 191, 720, 199, Rgba{240, 240, 240, 255});
    c.Rect(80, 300, 300, 440, Rgba{110, 70, 40, 255});       // desk
    return c.SavePng(path);
}

bool DrawCharacter(const std::string& path)
{
    Canvas c(320, 520, Rgba{0, 0, 0, 0});
    c.Trapezoid(200, 520, 120, 200, 40, 280, Rgba{70, 90, 160, 255});    // dress
    c.Ellipse(160, 215, 70, 30, Rgba{70, 90, 160, 255});                  // shoulders
    c.Rect(145, 150, 175, 200, Rgba{250, 220, 195, 255});                 // neck
    c.Ellipse(160, 110, 78, 84, Rgba{60, 40, 30, 255});                   // hair
    c.Ellipse(160, 120, 62, 68, Rgba{250, 220, 195, 255});                // face
    c.Ellipse(137, 122, 7, 10, Rgba{50, 40, 60, 255});                    // eyes
    c.Ellipse(183, 122, 7, 10, Rgba{50, 40, 60, 255});
    c.Ellipse(160, 158, 12, 5, Rgba{210, 110, 110, 255});                 // mouth
    return c.SavePng(path);
}

// An 8-bit grey BMP (rule image): brighter towards the top left, values 1-255.
bool DrawRule(const std::string& path)
{
    const int width = 800, height = 600;
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double t = 1.0 - (static_cast<double>(x) / width + static_cast<double>(y) / height) / 2.0;
            pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(1 + t * 254);
        }
    }
    return WriteIndexedBmp(path, width, height, pixels);
}

// The message window: the frame along the bottom of the screen, nine buttons in a row on its
// top edge (each image holds the four looks normal, hover, pressed, disabled side by side, named
// by its cell file) and the hit mask that maps screen pixels to button numbers.
bool DrawMessageWindow(const std::string& folder)
{
    constexpr int kTop = 420, kHeight = 180, kButtonW = 40, kButtonH = 18, kButtonY = kTop + 4;
    Canvas frame(800, kHeight, Rgba{0, 0, 0, 0});
    frame.Rect(8, 26, 792, kHeight - 6, Rgba{20, 30, 60, 190});
    frame.Rect(8, 26, 792, 28, Rgba{200, 210, 240, 230});
    if (!frame.SavePng(folder + u8"/メッセウィンドウ.png") ||
        !WriteText(folder + u8"/メッセウィンドウ.txt", "[CELL]\r\n01 = 0, 0, 800, 180, 0, 420\r\n")) {
        return false;
    }
    // File, button number (its value in the mask) and colour, left to right.
    struct Button {
        const char* file;
        uint8_t index;
        Rgba colour;
    };
    const Button buttons[] = {
        {u8"メッセスキップ", 0, Rgba{90, 140, 220, 255}}, {u8"メッセオート", 1, Rgba{90, 180, 140, 255}},
        {u8"メッセボイス", 2, Rgba{200, 140, 80, 255}},   {u8"メッセ設定", 3, Rgba{150, 150, 150, 255}},
        {u8"メッセセーブ", 4, Rgba{180, 100, 160, 255}},  {u8"メッセロード", 5, Rgba{120, 100, 200, 255}},
        {u8"メッセQセーブ", 6, Rgba{200, 120, 180, 255}}, {u8"メッセQロード", 7, Rgba{150, 130, 230, 255}},
        {u8"メッセ閉じ", 8, Rgba{200, 80, 80, 255}},
    };
    std::vector<uint8_t> mask(800 * 600, 255);
    int x = 800 - 12 - 9 * (kButtonW + 4);
    for (const Button& b : buttons) {
        Canvas image(4 * kButtonW, kButtonH, Rgba{0, 0, 0, 0});
        const Rgba looks[] = {b.colour,
                              Rgba{static_cast<uint8_t>(std::min(255, b.colour.r + 50)),
                                   static_cast<uint8_t>(std::min(255, b.colour.g + 50)),
                                   static_cast<uint8_t>(std::min(255, b.colour.b + 50)), 255},
                              Rgba{static_cast<uint8_t>(b.colour.r / 2), static_cast<uint8_t>(b.colour.g / 2),
                                   static_cast<uint8_t>(b.colour.b / 2), 255},
                              Rgba{110, 110, 110, 160}};
        for (int look = 0; look < 4; ++look) {
            image.Rect(look * kButtonW + 1, 1, (look + 1) * kButtonW - 1, kButtonH - 1, looks[look]);
            image.Rect(look * kButtonW + 12, 7, (look + 1) * kButtonW - 12, 11, Rgba{255, 255, 255, 200});
        }
        std::string cells = "[CELL]\r\n";
        const char* names[] = {"NML", "ONC", "CLK", "DBL"};
        for (int look = 0; look < 4; ++look) {
            cells += std::string(names[look]) + " = " + std::to_string(look * kButtonW) + ", 0, " +
                     std::to_string(kButtonW) + ", " + std::to_string(kButtonH) + ", " + std::to_string(x) + ", " +
                     std::to_string(kButtonY) + "\r\n";
        }
        if (!image.SavePng(folder + "/" + b.file + ".png") || !WriteText(folder + "/" + b.file + ".txt", cells)) {
            return false;
        }
        for (int y = kButtonY; y < kButtonY + kButtonH; ++y)
            for (int px = x; px < x + kButtonW; ++px) mask[static_cast<size_t>(y) * 800 + px] = b.index;
        x += kButtonW + 4;
    }
    return WriteIndexedBmp(folder + u8"/メッセマスク.bmp", 800, 600, mask);
}

// The choice button sheet "選択肢": four rows of 56 pixels (normal, hover, pressed, disabled),
// each a bar with room for the caption; the outer 48 pixels on each side are not clickable.
bool DrawChoiceSheet(const std::string& folder)
{
    constexpr int kWidth = 480, kRow = 56;
    Canvas sheet(kWidth, 4 * kRow, Rgba{0, 0, 0, 0});
    const Rgba fills[] = {Rgba{30, 40, 80, 200}, Rgba{60, 90, 170, 220}, Rgba{20, 25, 50, 230}, Rgba{70, 70, 70, 150}};
    std::string cells = "[CELL]\r\n";
    const char* names[] = {"NML", "ONC", "CLK", "NML2"};
    for (int row = 0; row < 4; ++row) {
        sheet.Rect(40, row * kRow + 6, kWidth - 40, (row + 1) * kRow - 6, fills[row]);
        sheet.Rect(40, row * kRow + 6, kWidth - 40, row * kRow + 8, Rgba{220, 230, 255, 220});
        cells += std::string(names[row]) + " = 0, " + std::to_string(row * kRow) + ", " + std::to_string(kWidth) +
                 ", " + std::to_string(kRow) + ", 0, 0\r\n";
    }
    return sheet.SavePng(folder + u8"/選択肢.png") && WriteText(folder + u8"/選択肢.txt", cells);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const bool ok = DrawSky(folder + "/BG_SKY.png") && DrawRoom(folder + "/BG_ROOM.png") &&
                    DrawCharacter(folder + "/CH_MIO.png") && DrawRule(folder + "/RULE_DIAG.bmp") &&
                    DrawMessageWindow(folder) && DrawChoiceSheet(folder) &&
                    sampleart::DrawBacklogArt(folder) && sampleart::DrawTitle(folder) &&
                    sampleart::DrawExtras(folder) && sampleart::DrawPlayerSel(folder);
    if (!ok) std::fprintf(stderr, "MakeSampleArt: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}
