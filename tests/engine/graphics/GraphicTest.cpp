// CGraphic apart from drawing and loading: life cycle, fills and tints, resizing, swapping, cells.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/graphics/CGraphic.h"
#include "tests/engine/ImageFixtures.h"

namespace {

using imgtest::Marked;
using imgtest::PixelAt;
using imgtest::Px;
using kuv::CGraphic;

// What each pixel of a newly created image holds: no colour, full alpha.
const Px kBlack{0, 0, 0, 255};

// The state shared by a new image, a released one and one whose Create was refused. Opacity
// returns to 255, not 0, so an image made empty is not also hidden. HasAlpha is left out because
// it stays 1 with or without pixels.
void ExpectEmpty(const CGraphic& image)
{
    EXPECT_EQ(image.GetBits(), nullptr);
    EXPECT_EQ(image.GetSize(), 0u);
    EXPECT_EQ(image.GetWidth(), 0);
    EXPECT_EQ(image.GetHeight(), 0);
    EXPECT_EQ(image.GetX(), 0);
    EXPECT_EQ(image.GetY(), 0);
    EXPECT_EQ(image.GetFlag(), 0);
    EXPECT_EQ(image.GetAlpha(), 255);
    EXPECT_STREQ(image.GetName(), "");
}

TEST(GraphicTest, CreateGivesOpaqueBlackAndReleaseEmpties)
{
    CGraphic image;
    ExpectEmpty(image);
    EXPECT_EQ(image.HasAlpha(), 1);
    EXPECT_EQ(image.GetTextStyle()->textSize, GetDefaultFont().textSize);

    ASSERT_TRUE(image.Create(3, 2, 77));
    EXPECT_EQ(image.GetWidth(), 3);
    EXPECT_EQ(image.GetHeight(), 2);
    // Rows have no padding: 3 pixels x 4 bytes = 12, and two rows give the size of 24.
    EXPECT_EQ(image.GetPitch(), 12);
    EXPECT_EQ(image.GetSize(), 24u);
    EXPECT_EQ(image.GetAlpha(), 77);
    for (const Px& p : imgtest::Pixels(image)) EXPECT_EQ(p, kBlack);

    image.SetPos(-4, 9);
    image.SetFlag(3);
    image.SetName("bg\\room.png");
    RECT rect{};
    // Right and bottom are exclusive: -4 + 3 = -1 and 9 + 2 = 11.
    image.GetRect(&rect);
    EXPECT_EQ(rect.left, -4);
    EXPECT_EQ(rect.top, 9);
    EXPECT_EQ(rect.right, -1);
    EXPECT_EQ(rect.bottom, 11);

    // Position, flag, name and opacity were all set to other values above, so the check after this
    // sees each of them reset.
    image.Release();
    ExpectEmpty(image);
    EXPECT_EQ(image.HasAlpha(), 1);
}

// A refused Create still drops what the image held, so a caller cannot go on using the old picture
// after a failure. This differs from Resize, which keeps it.
TEST(GraphicTest, CreateRefusesBadSizesAndLeavesTheImageEmpty)
{
    struct Size {
        int32_t width, height;
    };
    // Signs have to be checked before multiplying: INT32_MIN x INT32_MIN is a positive 2^62, and
    // the 4 bytes per pixel take it past 64 bits. The last size is one pixel, 4 bytes, over the
    // cap.
    const Size refused[] = {{0, 1}, {1, 0}, {-1, 5}, {5, -1}, {INT32_MIN, INT32_MIN}, {INT32_MAX, INT32_MAX},
                            // 64 Ki x 1025 x 4 bytes: just over the 256 MiB cap.
                            {65536, 1025}, {1, 1 << 26 | 1}};
    for (const Size& s : refused) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        CGraphic image;
        // A valid image first, so that emptying it can be observed.
        ASSERT_TRUE(image.Create(2, 2, 255));
        image.SetName("before");
        image.SetPos(1, 1);
        EXPECT_FALSE(image.Create(s.width, s.height, 255));
        ExpectEmpty(image);
    }
    // The cap itself is allowed: 2^26 pixels x 4 bytes = 2^28 bytes.
    CGraphic atCap;
    EXPECT_TRUE(atCap.Create(1, 1 << 26, 255));   // exactly 256 MiB
    EXPECT_EQ(atCap.GetSize(), 256u * 1024 * 1024);
}

// The operation is held as a function so that each case can run twice, on an image with pixels and
// on an empty one.
struct PixelOpCase {
    const char* what;
    std::function<bool(CGraphic&)> op;
    std::vector<Px> after;
};

// Arguments come as red, green, blue, while the expected pixels are written blue, green, red,
// alpha, so Fill(1, 2, 3, 4) gives {3, 2, 1, 4}.
TEST(GraphicTest, FillsTintAndInvertChangeTheRightBytes)
{
    // Alphas 0, 40 and 255 show whether an operation touches alpha, and the channels include 0, a
    // middle value and 255. At tint level 255, green 128 moves toward 255 by floor(127 * 255 /
    // 256) = 126 and ends at 254.
    const std::vector<Px> start = {{0, 128, 255, 0}, {10, 20, 30, 40}, {255, 255, 255, 255}};
    const std::vector<PixelOpCase> cases = {
        {"fill", [](CGraphic& g) { return g.Fill(1, 2, 3, 4); }, {{3, 2, 1, 4}, {3, 2, 1, 4}, {3, 2, 1, 4}}},
        {"fill colour keeps alpha", [](CGraphic& g) { return g.FillColor(1, 2, 3); },
         {{3, 2, 1, 0}, {3, 2, 1, 40}, {3, 2, 1, 255}}},
        {"fill alpha keeps colour", [](CGraphic& g) { return g.FillAlpha(9); },
         {{0, 128, 255, 9}, {10, 20, 30, 9}, {255, 255, 255, 9}}},
        {"invert keeps alpha", [](CGraphic& g) { return g.Invert(); },
         {{255, 127, 0, 0}, {245, 235, 225, 40}, {0, 0, 0, 255}}},
        {"tint level 0 changes nothing", [](CGraphic& g) { return g.BlendColor(255, 0, 7, 0); }, start},
        // Level 255 stops one short going up (0 -> 254) but reaches 0 going down: the step is
        // floor((t - c) * 255 / 256).
        {"tint level 255", [](CGraphic& g) { return g.BlendColor(0, 255, 255, 255); },
         {{254, 254, 0, 0}, {254, 254, 0, 40}, {255, 255, 0, 255}}},
        // Level 1 toward 0: floor(-c / 256) is -1 for every c > 0.
        {"tint floors negative steps", [](CGraphic& g) { return g.BlendColor(0, 0, 0, 1); },
         {{0, 127, 254, 0}, {9, 19, 29, 40}, {254, 254, 254, 255}}},
    };
    for (const PixelOpCase& c : cases) {
        SCOPED_TRACE(c.what);
        CGraphic image;
        ASSERT_TRUE(image.Create(3, 1, 255));
        for (int32_t x = 0; x < 3; ++x) imgtest::SetPixel(image, x, 0, start[size_t(x)]);
        EXPECT_TRUE(c.op(image));
        EXPECT_EQ(imgtest::Pixels(image), c.after);

        CGraphic empty;
        // Without pixels each operation reports failure, even the tint at level 0 that would
        // change nothing anyway.
        EXPECT_FALSE(c.op(empty));
    }
}

// Both rectangles have exclusive right and bottom edges. A touched part of all zeros means that no
// pixel changes.
struct RectCase {
    const char* what;
    RECT rect;
    RECT touched;   // the part of the 4x3 image that changes
};

// Both calls share one clipping rule, so one table checks them. A rectangle that is reversed is
// not turned round here, unlike in Draw: it counts as empty.
TEST(GraphicTest, FillRectAndBlendColorRectClipToTheImage)
{
    const std::vector<RectCase> cases = {
        {"inside", {1, 1, 3, 2}, {1, 1, 3, 2}},
        {"over the top-left corner", {-1, -1, 2, 2}, {0, 0, 2, 2}},
        {"past the bottom-right corner", {3, 2, 9, 9}, {3, 2, 4, 3}},
        {"the whole range", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 4, 3}},
        {"outside", {4, 0, 8, 3}, {0, 0, 0, 0}},
        {"reversed", {3, 2, 1, 0}, {0, 0, 0, 0}},
        {"empty", {2, 1, 2, 3}, {0, 0, 0, 0}},
    };
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto inside = [&](int32_t x, int32_t y) {
            return x >= c.touched.left && x < c.touched.right && y >= c.touched.top && y < c.touched.bottom;
        };
        CGraphic filled, tinted;
        ASSERT_TRUE(filled.Create(4, 3, 255));
        ASSERT_TRUE(tinted.Create(4, 3, 255));
        // True even when the rectangle misses the image. False is kept for an image without
        // pixels, whereas Draw gives false when nothing is left after clipping.
        EXPECT_TRUE(filled.FillRect(c.rect, 10, 20, 30, 40));
        EXPECT_TRUE(tinted.BlendColorRect(c.rect, 255, 0, 0, 128));
        for (int32_t y = 0; y < 3; ++y) {
            for (int32_t x = 0; x < 4; ++x) {
                EXPECT_EQ(PixelAt(filled, x, y), (inside(x, y) ? Px{30, 20, 10, 40} : kBlack)) << x << "," << y;
                // Red moves from 0 toward 255 at level 128: 255 * 128 / 256 = 127.5, rounded down
                // to 127. Alpha stays 255.
                EXPECT_EQ(PixelAt(tinted, x, y), (inside(x, y) ? Px{0, 0, 127, 255} : kBlack)) << x << "," << y;
            }
        }
    }
    CGraphic empty;
    EXPECT_FALSE(empty.FillRect(RECT{0, 0, 1, 1}, 1, 1, 1, 1));
    EXPECT_FALSE(empty.BlendColorRect(RECT{0, 0, 1, 1}, 1, 1, 1, 1));
}

TEST(GraphicTest, ResizeTakesNearestOldPixelsAndKeepsTheRest)
{
    // columns[x] and rows[y] name the old pixel that a new one must come from. They equal the new
    // position * old size / new size, rounded down: going from 2 to 5 rows, row 3 takes 3 * 2 / 5
    // = 1, and going from 3 to 2 columns drops old column 2.
    struct ResizeCase {
        int32_t oldWidth, oldHeight, width, height;
        std::vector<int32_t> columns, rows;
    };
    const std::vector<ResizeCase> cases = {
        {3, 1, 2, 1, {0, 1}, {0}},
        {2, 1, 4, 1, {0, 0, 1, 1}, {0}},
        {1, 3, 1, 2, {0}, {0, 1}},
        {2, 2, 3, 5, {0, 0, 1}, {0, 0, 0, 1, 1}},
        {5, 1, 5, 1, {0, 1, 2, 3, 4}, {0}},
    };
    for (const ResizeCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.oldWidth) + "x" + std::to_string(c.oldHeight) + " to " +
                     std::to_string(c.width) + "x" + std::to_string(c.height));
        CGraphic image;
        ASSERT_TRUE(image.Create(c.oldWidth, c.oldHeight, 99));
        // Each pixel stores its own column in blue and its row in green, so the result tells which
        // old pixel was taken.
        imgtest::Paint(image, [](int32_t x, int32_t y) { return Px{uint8_t(x), uint8_t(y), 7, uint8_t(x + y)}; });
        image.SetPos(5, 6);
        image.SetFlag(2);
        image.SetName("pic");
        ASSERT_TRUE(image.Resize(c.width, c.height));
        ASSERT_EQ(image.GetWidth(), c.width);
        ASSERT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetSize(), uint32_t(c.width * c.height * 4));
        for (int32_t y = 0; y < c.height; ++y) {
            for (int32_t x = 0; x < c.width; ++x) {
                const int32_t ox = c.columns[size_t(x)], oy = c.rows[size_t(y)];
                EXPECT_EQ(PixelAt(image, x, y), (Px{uint8_t(ox), uint8_t(oy), 7, uint8_t(ox + oy)})) << x << "," << y;
            }
        }
        EXPECT_EQ(image.GetX(), 5);
        EXPECT_EQ(image.GetY(), 6);
        EXPECT_EQ(image.GetFlag(), 2);
        EXPECT_EQ(image.GetAlpha(), 99);
        EXPECT_STREQ(image.GetName(), "pic");
    }

    CGraphic image, empty;
    ASSERT_TRUE(image.Create(2, 2, 255));
    image.Fill(1, 2, 3, 4);
    // A refused size leaves the image as it was, pixels included, so the caller can carry on with
    // it.
    EXPECT_FALSE(image.Resize(0, 2));
    EXPECT_FALSE(image.Resize(2, -1));
    EXPECT_EQ(image.GetWidth(), 2);
    for (const Px& p : imgtest::Pixels(image)) EXPECT_EQ(p, (Px{3, 2, 1, 4}));
    // An empty image has no pixels to take from, so Resize cannot stand in for Create.
    EXPECT_FALSE(empty.Resize(2, 2));
}

// Size travels with the pixels, because the two must agree. Name, position, opacity and flag stay
// with the object, so code holding a pointer to it sees a new picture in the same place.
TEST(GraphicTest, SwapExchangesPixelsAndSizesOnly)
{
    CGraphic a, b;
    ASSERT_TRUE(a.Create(2, 1, 10));
    ASSERT_TRUE(b.Create(1, 3, 20));
    a.Fill(1, 1, 1, 1);
    b.Fill(2, 2, 2, 2);
    a.SetName("a");
    b.SetName("b");
    a.SetPos(1, 2);
    b.SetPos(3, 4);
    a.SetFlag(5);
    b.SetFlag(6);

    a.Swap(&b);
    EXPECT_EQ(a.GetWidth(), 1);
    EXPECT_EQ(a.GetHeight(), 3);
    // 1 x 3 pixels x 4 bytes; the size in bytes moves along with width and height.
    EXPECT_EQ(a.GetSize(), 12u);
    EXPECT_EQ(PixelAt(a, 0, 2), (Px{2, 2, 2, 2}));
    EXPECT_EQ(b.GetWidth(), 2);
    EXPECT_EQ(b.GetHeight(), 1);
    EXPECT_EQ(PixelAt(b, 1, 0), (Px{1, 1, 1, 1}));
    EXPECT_STREQ(a.GetName(), "a");
    EXPECT_STREQ(b.GetName(), "b");
    EXPECT_EQ(a.GetX(), 1);
    EXPECT_EQ(b.GetY(), 4);
    EXPECT_EQ(a.GetAlpha(), 10);
    EXPECT_EQ(b.GetAlpha(), 20);
    EXPECT_EQ(a.GetFlag(), 5);

    // Swapping with nothing or with itself must change nothing, least of all lose the pixels.
    a.Swap(nullptr);
    a.Swap(&a);
    EXPECT_EQ(a.GetWidth(), 1);
    EXPECT_EQ(PixelAt(a, 0, 0), (Px{2, 2, 2, 2}));

    CGraphic empty;
    // An empty partner is allowed: it receives the 1x3 picture, and the image that had it is left
    // without pixels.
    a.Swap(&empty);
    EXPECT_EQ(a.GetBits(), nullptr);
    EXPECT_EQ(empty.GetHeight(), 3);
}

TEST(GraphicTest, TextStyleIsCopiedWhole)
{
    CGraphic image;
    TEXTSTYLE style = GetDefaultFont();
    style.textSize = 40;
    std::strcpy(style.faceName, "face");
    image.SetTextStyle(&style);
    // A null style is ignored, so the values set just before must still be there.
    image.SetTextStyle(nullptr);
    EXPECT_EQ(image.GetTextStyle()->textSize, 40);
    EXPECT_STREQ(image.GetTextStyle()->faceName, "face");
    image.GetTextStyle()->weight = 700;   // callers may change it in place
    EXPECT_EQ(image.GetTextStyle()->weight, 700);
}

// ---- cells ----

struct CellCase {
    const char* what;
    const char* file;   // CR LF lines
    const char* name;
    // The value GetCell must return. It is true for a name that is not in the file, which then
    // yields six zeros, so callers cannot use it to tell whether a cell exists.
    bool found;
    kuv::CELL_RECT cell;
};

TEST(GraphicTest, CellsComeFromTheCompanionFile)
{
    // The neg line mixes the odd forms: blanks round a number and a plus sign are accepted, x
    // reads as 0, 4;c reads as 4, and the two values left out become 0.
    const char* full = "[CELL]\r\nbtn=1,2,3,4,5,6\r\nshort=7,8\r\nneg= -1 , +2,x,4;c\r\n[OTHER]\r\nother=9,9,9,9,9,9\r\n";
    const std::vector<CellCase> cases = {
        {"all six values", full, "btn", true, {1, 2, 3, 4, 5, 6}},
        {"short values default to 0", full, "short", true, {7, 8, 0, 0, 0, 0}},
        {"signs, blanks and text", full, "neg", true, {-1, 2, 0, 4, 0, 0}},
        {"a missing name gives zeros", full, "none", true, {0, 0, 0, 0, 0, 0}},
        {"another section's key is not a cell", full, "other", true, {0, 0, 0, 0, 0, 0}},
        {"no CELL section", "[CEL]\r\nbtn=1,2,3,4,5,6\r\n", "btn", true, {0, 0, 0, 0, 0, 0}},
        {"no name", full, nullptr, false, {}},
        // Values no screen needs are held at 2^20, so slides and positions made from them stay
        // inside 32 bits.
        {"huge values are held", "[CELL]\r\nfar=2147483647,-2147483648,1048577,0,-1048576,0\r\n", "far", true,
         {1048576, -1048576, 1048576, 0, -1048576, 0}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.what);
        CGraphic image;
        imgtest::MemoryFile file(c.file, "pic.txt");
        ASSERT_TRUE(image.LoadCellDef(&file));
        // Filled with -9 so that a field GetCell does not write is caught, even where 0 is
        // expected.
        kuv::CELL_RECT cell{-9, -9, -9, -9, -9, -9};
        EXPECT_EQ(image.GetCell(c.name, &cell), c.found);
        if (c.found) {
            EXPECT_EQ(std::vector<int32_t>({cell.sx, cell.sy, cell.width, cell.height, cell.dx, cell.dy}),
                      std::vector<int32_t>({c.cell.sx, c.cell.sy, c.cell.width, c.cell.height, c.cell.dx, c.cell.dy}));
        }
    }
}

// GetCell needs a table, a name and somewhere to write. The steps build on one image, so each
// table must be replaced or dropped by the next load.
TEST(GraphicTest, CellTableFailures)
{
    CGraphic image;
    kuv::CELL_RECT cell{};
    // No table gives false, unlike a table that merely lacks the name.
    EXPECT_FALSE(image.GetCell("btn", &cell));   // no table
    EXPECT_FALSE(image.LoadCellDef(nullptr));

    imgtest::MemoryFile good("[CELL]\r\nbtn=1,2,3,4,5,6\r\n", "a.txt");
    ASSERT_TRUE(image.LoadCellDef(&good));
    EXPECT_FALSE(image.GetCell("btn", nullptr));

    // A file that could not be read whole leaves no table, and says so.
    imgtest::MemoryFile cut("[CELL]\r\nbtn=1,2,3,4,5,6\r\n", "b.txt");
    // The data is 25 bytes long, so a claim of 100 makes the read come up short. The table loaded
    // from a.txt must go too: old cells would not fit the new picture.
    cut.lengthClaim = 100;
    EXPECT_FALSE(image.LoadCellDef(&cut));
    EXPECT_FALSE(image.GetCell("btn", &cell));

    // An empty file is a table without cells.
    imgtest::MemoryFile empty("", "c.txt");
    EXPECT_TRUE(image.LoadCellDef(&empty));
    EXPECT_TRUE(image.GetCell("btn", &cell));
    EXPECT_EQ(cell.width, 0);

    // Release drops the table.
    imgtest::MemoryFile again("[CELL]\r\nbtn=1,2,3,4,5,6\r\n", "d.txt");
    ASSERT_TRUE(image.LoadCellDef(&again));
    image.Release();
    EXPECT_FALSE(image.GetCell("btn", &cell));
}

// The cell is looked up in the table of the source image, not of the image drawn on. The refused
// calls run first, so the black check covers them all before the one that draws.
TEST(GraphicTest, DrawCellDrawsNamedCellsOnly)
{
    CGraphic sheet, screen;
    ASSERT_TRUE(sheet.Create(4, 2, 255));
    imgtest::Paint(sheet, [](int32_t x, int32_t y) { return Marked(x, y); });
    // Takes 2x1 pixels from (2, 1) and puts them at (0, 1).
    imgtest::MemoryFile cells("[CELL]\r\nbtn=2,1,2,1,0,1\r\n", "sheet.txt");
    ASSERT_TRUE(sheet.LoadCellDef(&cells));
    ASSERT_TRUE(screen.Create(3, 2, 255));

    // GetCell succeeds here with zeros, and it is the zero width and height that make the draw
    // fail.
    EXPECT_FALSE(screen.DrawCell(&sheet, "missing", kuv::DRAW_COPY));   // six zeros: nothing to draw
    EXPECT_FALSE(screen.DrawCell(&sheet, nullptr, kuv::DRAW_COPY));
    EXPECT_FALSE(screen.DrawCell(nullptr, "btn", kuv::DRAW_COPY));
    EXPECT_FALSE(screen.DrawCell(&screen, "btn", kuv::DRAW_COPY));    // no table
    for (const Px& p : imgtest::Pixels(screen)) EXPECT_EQ(p, kBlack);

    EXPECT_TRUE(screen.DrawCell(&sheet, "btn", kuv::DRAW_COPY));
    // Pixels are listed row by row, three to a row, so the fourth entry is (0, 1), where the cell
    // begins.
    EXPECT_EQ(imgtest::Pixels(screen), (std::vector<Px>{kBlack, kBlack, kBlack, Marked(2, 1), Marked(3, 1), kBlack}));
}

}  // namespace
