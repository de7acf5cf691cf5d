// What the sample-art program's drawing files share: an RGBA canvas with a few shapes that saves
// itself as a PNG, text and 8-bit BMP writers, and the drawing function of each screen.
#pragma once

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sampleart {

// SavePng casts whole rows of these structs to bytes for libpng, so the members must stay four
// single bytes in the order red, green, blue, alpha.
struct Rgba {
    uint8_t r, g, b, a;
};

class Canvas {
public:
    Canvas(int width, int height, Rgba fill) : m_width(width), m_height(height), m_pixels(width * height, fill) {}

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // There is no bounds check here, so callers must keep x and y inside the canvas. In an
    // 800-wide canvas, x 5 and y 2 give index 2 * 800 + 5 = 1605.
    Rgba& At(int x, int y) { return m_pixels[static_cast<size_t>(y) * m_width + x]; }

    // Blends colour over the pixel with the given coverage (0-1).
    void Blend(int x, int y, Rgba colour, double coverage)
    {
        // Clipping here lets the shape methods loop over coordinates outside the canvas, including
        // negative ones, without checks of their own.
        if (x < 0 || y < 0 || x >= m_width || y >= m_height || coverage <= 0) return;
        Rgba& p = At(x, y);
        const double a = std::min(1.0, coverage) * colour.a / 255.0;
        const double keep = 1.0 - a;
        p.r = static_cast<uint8_t>(colour.r * a + p.r * keep);
        p.g = static_cast<uint8_t>(colour.g * a + p.g * keep);
        p.b = static_cast<uint8_t>(colour.b * a + p.b * keep);
        // In exact arithmetic the sum never passes 255; the outer min catches floating-point
        // rounding before the narrowing cast.
        p.a = static_cast<uint8_t>(std::min(255.0, colour.a * std::min(1.0, coverage) + p.a * keep));
    }
    void VerticalGradient(Rgba top, Rgba bottom)
    {
        for (int y = 0; y < m_height; ++y) {
            // t is 0 in the first row and 1 in the last, so both end colours appear unmixed. Rows
            // are overwritten, not blended, and come out opaque whatever alpha top and bottom
            // carry.
            const double t = static_cast<double>(y) / (m_height - 1);
            const Rgba c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t), 255};
            for (int x = 0; x < m_width; ++x) At(x, y) = c;
        }
    }
    // A filled ellipse with a one-pixel soft edge.
    void Ellipse(double cx, double cy, double rx, double ry, Rgba colour)
    {
        for (int y = static_cast<int>(cy - ry - 1); y <= cy + ry + 1; ++y) {
            for (int x = static_cast<int>(cx - rx - 1); x <= cx + rx + 1; ++x) {
                // The pixel's centre is measured in units of the radii, so a distance of exactly 1
                // lies on the outline.
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                // Scaling by the smaller radius turns the distance into pixels, negative inside
                // the shape. For a circle of radius 4, a centre 4.25 pixels out gives d = 0.25 and
                // coverage 0.25; deep inside, coverage exceeds 1 and Blend caps it.
                const double d = (std::sqrt(dx * dx + dy * dy) - 1.0) * std::min(rx, ry);
                Blend(x, y, colour, 0.5 - d);
            }
        }
    }
    // The right and bottom edges are exclusive, so Rect(0, 0, 180, 36) fills 180 by 36 pixels. An
    // empty or reversed range draws nothing.
    void Rect(int left, int top, int right, int bottom, Rgba colour)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) Blend(x, y, colour, 1.0);
    }
    // A trapezoid between two horizontal edges (body shapes).
    void Trapezoid(double top, double bottom, double topLeft, double topRight, double bottomLeft,
                   double bottomRight, Rgba colour)
    {
        for (int y = static_cast<int>(top); y < bottom; ++y) {
            const double t = (y - top) / (bottom - top);
            const double l = topLeft + (bottomLeft - topLeft) * t, r = topRight + (bottomRight - topRight) * t;
            for (int x = static_cast<int>(l) - 1; x <= r + 1; ++x) {
                // Each term is the part of the pixel on the inner side of one edge. With l = 10.25
                // and r = 20.5, pixel 10 gets 0.75 and pixel 20 gets 0.5. Only the slanted sides
                // are softened; top and bottom rows are not.
                const double cover = std::min(x + 1.0 - l, r - x);
                Blend(x, y, colour, std::clamp(cover, 0.0, 1.0));
            }
        }
    }

    bool SavePng(const std::string& path) const
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) return false;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        // libpng reports write errors by jumping back to this setjmp, which then returns nonzero
        // and enters the cleanup branch. The null tests must come first because png_jmpbuf needs a
        // valid png. A file that was partly written stays on disk.
        if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
            png_destroy_write_struct(&png, &info);
            std::fclose(file);
            return false;
        }
        png_init_io(png, file);
        png_set_IHDR(png, info, m_width, m_height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < m_height; ++y) {
            png_write_row(png, reinterpret_cast<png_const_bytep>(&m_pixels[static_cast<size_t>(y) * m_width]));
        }
        png_write_end(png, nullptr);
        png_destroy_write_struct(&png, &info);
        // Buffered data may reach the disk only at the close, so a failed close counts as a failed
        // save.
        return std::fclose(file) == 0;
    }

private:
    static uint8_t Mix(uint8_t a, uint8_t b, double t) { return static_cast<uint8_t>(a + (b - a) * t); }

    int m_width, m_height;
    std::vector<Rgba> m_pixels;
};

inline bool WriteText(const std::string& path, const std::string& text)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // The close comes first in the condition so that it also runs after a short write.
    return std::fclose(file) == 0 && written;
}

// An 8-bit BMP of one byte per pixel (grey palette), rows stored bottom-up.
inline bool WriteIndexedBmp(const std::string& path, int width, int height, const std::vector<uint8_t>& pixels)
{
    // BMP rows are padded to a multiple of 4 bytes: width 5 gives a stride of 8, width 800 stays
    // 800. The offset is 14 + 40 + 1024 = 1078.
    const uint32_t stride = (width + 3) & ~3u, offset = 14 + 40 + 256 * 4, size = offset + stride * height;
    std::vector<uint8_t> bytes(size, 0);
    auto put16 = [&](size_t at, uint16_t v) { bytes[at] = v & 0xff; bytes[at + 1] = v >> 8; };
    auto put32 = [&](size_t at, uint32_t v) { for (int i = 0; i < 4; ++i) bytes[at + i] = (v >> (8 * i)) & 0xff; };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, size);
    put32(10, offset);
    put32(14, 40);
    put32(18, width);
    // A positive height marks the rows as bottom-up, which the row loop below must match.
    put32(22, height);
    put16(26, 1);
    put16(28, 8);
    put32(34, stride * height);
    put32(46, 256);
    for (int i = 0; i < 256; ++i) bytes[54 + i * 4] = bytes[55 + i * 4] = bytes[56 + i * 4] = static_cast<uint8_t>(i);
    for (int row = 0; row < height; ++row) {
        // The file's first row is the picture's last. The input is tightly packed from the top,
        // and the padding bytes keep the zeros they were created with.
        const int y = height - 1 - row;
        for (int x = 0; x < width; ++x) bytes[offset + row * stride + x] = pixels[static_cast<size_t>(y) * width + x];
    }
    return WriteText(path, std::string(bytes.begin(), bytes.end()));
}

// The backlog screen's frame, cursor and buttons with their cell files (LogArt.cpp).
bool DrawBacklogArt(const std::string& folder);
// The title screen (TitleArt.cpp).
bool DrawTitle(const std::string& folder);
// The extras screen and the gallery's pictures (OmakeArt.cpp).
bool DrawExtras(const std::string& folder);
// The protagonist selection (PlayerSelArt.cpp).
bool DrawPlayerSel(const std::string& folder);

}  // namespace sampleart
