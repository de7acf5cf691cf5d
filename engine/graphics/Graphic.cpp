// CGraphic: everything but text (GraphicText.cpp). Pixel work runs over whole rows with integer
// arithmetic; clipping is done once per call.
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "decoders/graphic/GrpDec.h"
#include "engine/FileNameText.h"
#include "engine/Messages.h"
#include "engine/data/ProFile.h"
#include "engine/graphics/CGraphic.h"
#include "engine/graphics/GraphicRows.h"
#include "engine/graphics/GrpCtrl.h"

namespace kuv {

namespace {

// Largest pixel memory an image may have: the decoder library's cap, so every picture it can
// decode fits, and far below what a 32-bit size or pitch can hold.
constexpr uint64_t kMaxPixelBytes = kGrpDecMaxPixelBytes;

const char kCellSection[] = "CELL";

// ---- clipping ---------------------------------------------------------------------------------

// A half-open rectangle in 64 bits, so that x + width never overflows.
struct Span {
    int64_t left, top, right, bottom;

    bool IsEmpty() const { return right <= left || bottom <= top; }
    Span Intersect(const Span& other) const
    {
        return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                std::min(bottom, other.bottom)};
    }
};

// Where a clipped blit reads and writes, and how much.
struct Blit {
    int32_t sx, sy, dx, dy, width, height;
};

// Clips a blit of the source rectangle {sx, sy, sx + w, sy + h} (reversed sides are swapped) to
// the source, moving the destination origin by what was cut at the left and top, then to the
// destination, moving the source origin likewise. False when nothing is left.
bool ClipBlit(int64_t sx, int64_t sy, int64_t w, int64_t h, int64_t dx, int64_t dy, int32_t sourceWidth,
              int32_t sourceHeight, int32_t destinationWidth, int32_t destinationHeight, Blit& out)
{
    Span s{std::min(sx, sx + w), std::min(sy, sy + h), std::max(sx, sx + w), std::max(sy, sy + h)};
    const Span inSource = s.Intersect({0, 0, sourceWidth, sourceHeight});
    if (inSource.IsEmpty()) return false;
    dx += inSource.left - s.left;
    dy += inSource.top - s.top;
    s = inSource;

    const Span inDestination = Span{dx, dy, dx + (s.right - s.left), dy + (s.bottom - s.top)}.Intersect(
        {0, 0, destinationWidth, destinationHeight});
    if (inDestination.IsEmpty()) return false;
    s.left += inDestination.left - dx;
    s.top += inDestination.top - dy;

    out.sx = static_cast<int32_t>(s.left);
    out.sy = static_cast<int32_t>(s.top);
    out.dx = static_cast<int32_t>(inDestination.left);
    out.dy = static_cast<int32_t>(inDestination.top);
    out.width = static_cast<int32_t>(inDestination.right - inDestination.left);
    out.height = static_cast<int32_t>(inDestination.bottom - inDestination.top);
    return true;
}

// The part of rect inside a width x height image; false when nothing is. Reversed rectangles
// are empty.
bool ClipToImage(const RECT& rect, int32_t width, int32_t height, Span& out)
{
    out = Span{rect.left, rect.top, rect.right, rect.bottom}.Intersect({0, 0, width, height});
    return !out.IsEmpty();
}

}  // namespace

// ---- lifecycle --------------------------------------------------------------------------------

CGraphic::CGraphic() : m_textStyle(GetDefaultFont()) {}

CGraphic::~CGraphic()
{
    CGraphic::Release();
}

void CGraphic::Release()
{
    decltype(m_pixels)().swap(m_pixels);
    m_flag = 0;
    m_x = 0;
    m_y = 0;
    m_width = 0;
    m_height = 0;
    SetAlpha(255);
    m_name = "";
    m_cells.reset();
}

bool CGraphic::AllocatePixels(int32_t width, int32_t height)
{
    Release();
    if (width <= 0 || height <= 0) return false;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u;
    if (bytes > kMaxPixelBytes) return false;
    try {
        m_pixels.resize(static_cast<size_t>(bytes));
    } catch (const std::bad_alloc&) {
        decltype(m_pixels)().swap(m_pixels);
        return false;
    }
    m_width = width;
    m_height = height;
    return true;
}

bool CGraphic::Create(int32_t width, int32_t height, uint8_t opacity)
{
    if (!AllocatePixels(width, height)) return false;
    SetAlpha(opacity);
    // Opaque black over every byte. Load keeps it too: a decoder library that takes our place
    // might leave part of a picture unwritten.
    Fill(0, 0, 0, 255);
    return true;
}

bool CGraphic::Load(IFile* file)
{
    if (file == nullptr) return false;
    Release();

    bool loaded = false;
    const uint32_t length = file->GetLength();
    std::vector<uint8_t> data;
    if (length != 0) {
        try {
            data.resize(length);
        } catch (const std::bad_alloc&) {
            data.clear();
        }
    }
    if (!data.empty()) {
        uint32_t received = 0;
        while (received < length) {
            const uint32_t n = file->Read(data.data() + received, length - received);
            if (n == 0 || n > length - received) break;
            received += n;
        }
        const CGrpCtrl* pool = m_pool != nullptr ? m_pool : &g_GrpCtrl;
        const GetGrpDecProc factory = pool->GetDecoderFactory();
        IGrpDec* decoder = received == length && factory != nullptr ? factory(data.data(), length) : nullptr;
        // The library owns its decoders; the engine never releases one.
        GRPDEC_INFO info{};
        loaded = decoder != nullptr && decoder->GetInfo(data.data(), length, &info) &&
                 Create(info.width, info.height, 255) &&
                 decoder->Decode(GetBits(), GetSize(), data.data(), length);
    }
    if (!loaded) {
        // The one message of a picture that is there but does not decode.
        const std::string shown = TextNamingFile("「%s」は画像として読み込めませんでした。", file->GetFileName());
        ShowMessage(shown.c_str());
        Release();
        return false;
    }
    SetName(file->GetFileName());
    return true;
}

// ---- blits ------------------------------------------------------------------------------------

bool CGraphic::Draw(IGraphic* source, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                    int32_t sy, int mode)
{
    if (source == nullptr) return false;
    const uint32_t opacity = source->GetAlpha();
    if (opacity == 0) return true;   // a hidden image draws nothing, whatever the mode

    Blit b;
    if (!ClipBlit(sx, sy, width, height, dx, dy, source->GetWidth(), source->GetHeight(), m_width, m_height, b))
        return false;
    const uint8_t* sourceBits = source->GetBits();
    if (sourceBits == nullptr || m_pixels.empty() || mode < DRAW_COPY || mode > DRAW_BLEND) return false;

    const size_t sourcePitch = static_cast<size_t>(source->GetWidth()) * 4;
    const size_t pitch = static_cast<size_t>(m_width) * 4;
    const size_t rowBytes = static_cast<size_t>(b.width) * 4;
    const uint8_t* s = sourceBits + static_cast<size_t>(b.sy) * sourcePitch + static_cast<size_t>(b.sx) * 4;
    uint8_t* d = m_pixels.data() + static_cast<size_t>(b.dy) * pitch + static_cast<size_t>(b.dx) * 4;

    // An image drawn onto itself may overlap its own source rows.
    const bool sameImage = sourceBits == m_pixels.data();
    const bool overlap = sameImage && b.sx < b.dx + b.width && b.dx < b.sx + b.width && b.sy < b.dy + b.height &&
                         b.dy < b.sy + b.height;

    if (mode == DRAW_COPY) {
        // memmove for rows that overlap within a line; bottom-up when the target lies lower, so
        // no source row is overwritten before it is read.
        if (overlap && b.dy > b.sy) {
            for (int32_t y = b.height - 1; y >= 0; --y)
                std::memmove(d + static_cast<size_t>(y) * pitch, s + static_cast<size_t>(y) * sourcePitch, rowBytes);
        } else {
            for (int32_t y = 0; y < b.height; ++y, d += pitch, s += sourcePitch) std::memmove(d, s, rowBytes);
        }
        return true;
    }

    // The pixel modes read and write a pixel at a time, so overlapping source rows are copied
    // aside first. This happens only for an image drawn onto itself.
    std::vector<uint8_t> copy;
    size_t readPitch = sourcePitch;
    if (overlap) {
        try {
            copy.resize(rowBytes * static_cast<size_t>(b.height));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (int32_t y = 0; y < b.height; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y) * rowBytes, s + static_cast<size_t>(y) * sourcePitch,
                        rowBytes);
        s = copy.data();
        readPitch = rowBytes;
    }
    for (int32_t y = 0; y < b.height; ++y, d += pitch, s += readPitch) {
        switch (mode) {
        case DRAW_COLOR: DrawColorRow(d, s, b.width); break;
        case DRAW_ALPHA: DrawAlphaRow(d, s, b.width); break;
        default: DrawBlendRow(d, s, b.width, static_cast<uint8_t>(opacity)); break;
        }
    }
    return true;
}

bool CGraphic::DrawRect(IGraphic* source, const CELL_RECT* cell, int mode)
{
    if (cell == nullptr) return false;
    return Draw(source, cell->dx, cell->dy, cell->width, cell->height, cell->sx, cell->sy, mode);
}

bool CGraphic::DrawCell(IGraphic* source, const char* cellName, int mode)
{
    if (source == nullptr || cellName == nullptr) return false;
    CELL_RECT cell{};
    if (!source->GetCell(cellName, &cell)) return false;
    return DrawRect(source, &cell, mode);
}

// ---- plain fields -----------------------------------------------------------------------------

void CGraphic::SetTextStyle(const TEXTSTYLE* style)
{
    if (style != nullptr) m_textStyle = *style;
}

TEXTSTYLE* CGraphic::GetTextStyle()
{
    return &m_textStyle;
}

void CGraphic::SetPos(int32_t x, int32_t y)
{
    m_x = x;
    m_y = y;
}

void CGraphic::SetAlpha(uint8_t opacity)
{
    m_opacity = opacity;
}

void CGraphic::SetFlag(uint8_t flag)
{
    m_flag = flag;
}

void CGraphic::GetRect(RECT* out) const
{
    if (out == nullptr) return;
    // Saturated rather than wrapped for a position near the ends of the range.
    auto edge = [](int64_t v) {
        return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                        std::numeric_limits<int32_t>::max()));
    };
    *out = RECT{m_x, m_y, edge(int64_t{m_x} + m_width), edge(int64_t{m_y} + m_height)};
}

int32_t CGraphic::GetX() const { return m_x; }
int32_t CGraphic::GetY() const { return m_y; }
int32_t CGraphic::GetWidth() const { return m_width; }
int32_t CGraphic::GetHeight() const { return m_height; }
int32_t CGraphic::GetPitch() const { return m_width * 4; }
uint8_t CGraphic::GetFlag() const { return m_flag; }
uint8_t CGraphic::HasAlpha() const { return m_hasAlpha; }
uint8_t CGraphic::GetAlpha() const { return m_opacity; }

uint8_t* CGraphic::GetBits() const
{
    // The pixels belong to the image, not to its constness: holders draw through this.
    return m_pixels.empty() ? nullptr : const_cast<uint8_t*>(m_pixels.data());
}

uint32_t CGraphic::GetSize() const
{
    return static_cast<uint32_t>(m_pixels.size());
}

const char* CGraphic::GetName() const
{
    const char* name = m_name.GetBuf();
    return name == nullptr ? "" : name;
}

void CGraphic::SetName(const char* name)
{
    m_name = name == nullptr ? "" : name;
}

// ---- cells ------------------------------------------------------------------------------------

bool CGraphic::LoadCellDef(IFile* file)
{
    if (file == nullptr) return false;
    m_cells.reset();
    std::unique_ptr<CProFile> cells(new (std::nothrow) CProFile);
    if (!cells) return false;
    // An empty cell file is a table without cells; a file that could not be read whole is none.
    const uint32_t length = file->GetLength();
    if (!cells->Load(file) && length != 0) return false;
    m_cells = std::move(cells);
    return true;
}

bool CGraphic::GetCell(const char* cellName, CELL_RECT* out) const
{
    if (out == nullptr || !m_cells) return false;
    int32_t values[6] = {};
    for (int32_t i = 0; i < 6; ++i) {
        if (!m_cells->GetInt(kCellSection, cellName, 0, i, &values[i])) return false;
        values[i] = std::clamp(values[i], -kMaxCellValue, kMaxCellValue);
    }
    *out = CELL_RECT{values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

// ---- fills and tints --------------------------------------------------------------------------
// FillRect and BlendColorRect clip the rectangle to the image. A rectangle with nothing inside
// it (also a reversed one) changes nothing and still succeeds: only an image without pixels
// fails.

bool CGraphic::FillRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    if (m_pixels.empty()) return false;
    Span area;
    if (!ClipToImage(rect, m_width, m_height, area)) return true;
    const size_t pitch = static_cast<size_t>(m_width) * 4;
    const size_t rowBytes = static_cast<size_t>(area.right - area.left) * 4;
    uint8_t* first = m_pixels.data() + static_cast<size_t>(area.top) * pitch + static_cast<size_t>(area.left) * 4;
    // One row is filled pixel by pixel; the others are copies of it.
    const uint32_t pixel = MakePixel(r, g, b, a);
    for (size_t x = 0; x < rowBytes; x += 4) StorePixel(first + x, pixel);
    for (int64_t y = area.top + 1; y < area.bottom; ++y) {
        std::memcpy(first + static_cast<size_t>(y - area.top) * pitch, first, rowBytes);
    }
    return true;
}

bool CGraphic::Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    return FillRect(RECT{0, 0, m_width, m_height}, r, g, b, a);
}

bool CGraphic::FillColor(uint8_t r, uint8_t g, uint8_t b)
{
    if (m_pixels.empty()) return false;
    const uint32_t color = MakePixel(r, g, b, 0);
    uint8_t* p = m_pixels.data();
    for (size_t i = 0; i < m_pixels.size(); i += 4) StorePixel(p + i, (LoadPixel(p + i) & kPixelAlphaMask) | color);
    return true;
}

bool CGraphic::FillAlpha(uint8_t a)
{
    if (m_pixels.empty()) return false;
    uint8_t* p = m_pixels.data();
    for (size_t i = 3; i < m_pixels.size(); i += 4) p[i] = a;
    return true;
}

bool CGraphic::BlendColorRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t level)
{
    if (m_pixels.empty()) return false;
    Span area;
    if (!ClipToImage(rect, m_width, m_height, area)) return true;
    const size_t pitch = static_cast<size_t>(m_width) * 4;
    const int32_t width = static_cast<int32_t>(area.right - area.left);
    uint8_t* row = m_pixels.data() + static_cast<size_t>(area.top) * pitch + static_cast<size_t>(area.left) * 4;
    for (int64_t y = area.top; y < area.bottom; ++y, row += pitch) TintRow(row, width, r, g, b, level);
    return true;
}

bool CGraphic::BlendColor(uint8_t r, uint8_t g, uint8_t b, uint8_t level)
{
    return BlendColorRect(RECT{0, 0, m_width, m_height}, r, g, b, level);
}

bool CGraphic::Invert()
{
    if (m_pixels.empty()) return false;
    uint8_t* p = m_pixels.data();
    for (size_t i = 0; i < m_pixels.size(); i += 4) StorePixel(p + i, LoadPixel(p + i) ^ kPixelColorMask);
    return true;
}

// ---- size changes -----------------------------------------------------------------------------

void CGraphic::Swap(IGraphic* other)
{
    auto* image = dynamic_cast<CGraphic*>(other);
    if (image == nullptr || image == this) return;
    m_pixels.swap(image->m_pixels);
    std::swap(m_width, image->m_width);
    std::swap(m_height, image->m_height);
}

bool CGraphic::Resize(int32_t width, int32_t height)
{
    if (m_pixels.empty()) return false;
    CGraphic scaled;
    if (!scaled.AllocatePixels(width, height)) return false;   // the loop below writes every pixel

    // Nearest neighbour: new column x takes old column x * oldWidth / newWidth (rounded down).
    std::vector<int32_t> columns;
    try {
        columns.resize(static_cast<size_t>(width));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int32_t x = 0; x < width; ++x)
        columns[static_cast<size_t>(x)] = static_cast<int32_t>(int64_t{x} * m_width / width);

    const size_t oldPitch = static_cast<size_t>(m_width) * 4;
    const size_t newPitch = static_cast<size_t>(width) * 4;
    uint8_t* d = scaled.m_pixels.data();
    for (int32_t y = 0; y < height; ++y, d += newPitch) {
        const uint8_t* row = m_pixels.data() + static_cast<size_t>(int64_t{y} * m_height / height) * oldPitch;
        for (int32_t x = 0; x < width; ++x)
            std::memcpy(d + static_cast<size_t>(x) * 4, row + static_cast<size_t>(columns[static_cast<size_t>(x)]) * 4, 4);
    }
    Swap(&scaled);   // the old pixels leave with the temporary image
    return true;
}

}  // namespace kuv
