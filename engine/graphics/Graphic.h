// IGraphic / CGraphic: the engine's image. A 32-bit top-down bitmap in plain memory (rows of
// width x 4 bytes, pixels blue, green, red, alpha) with an image-wide opacity, a position, a name,
// a text style and optional named cell rectangles from a companion ".txt" file. Images are made
// and given back only through the image pool (GrpCtrl.h).
#pragma once

#include <cstdint>
#include <memory>

#include "engine/TextStyle.h"
#include "engine/data/GameFile.h"
#include "foundation/String.h"
#include "platform/WinCompat.h"

namespace kuv {

class CProFile;

// A cell of a companion file: where to take it from and where it goes.
struct CELL_RECT {
    int32_t sx;
    int32_t sy;
    int32_t width;
    int32_t height;
    int32_t dx;
    int32_t dy;
};
// The largest magnitude a cell value is read with: far beyond any picture or screen, small
// enough that positions and slides computed from cells cannot overflow.
constexpr int32_t kMaxCellValue = 1 << 20;

// Draw modes.
enum : int {
    DRAW_COPY = 0,    // all four bytes
    DRAW_COLOR = 1,   // colour bytes, destination alpha kept
    DRAW_ALPHA = 2,   // alpha byte, destination colour kept
    DRAW_BLEND = 3,   // blended by source alpha x opacity
};

// Layout flags of DrawTextRect and DrawGlyph.
enum : uint32_t {
    DRAWTEXT_INDENT = 0x01,
    DRAWTEXT_KINSOKU = 0x02,
    DRAWTEXT_MEASURE = 0x04,
    DRAWTEXT_LAYER = 0x20,
};

class IGraphic {
public:
    virtual ~IGraphic() = default;
    virtual void Release() = 0;
    virtual bool Create(int32_t width, int32_t height, uint8_t opacity) = 0;
    virtual bool Load(IFile* file) = 0;
    virtual bool Draw(IGraphic* source, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx,
                      int32_t sy, int mode) = 0;
    virtual bool DrawRect(IGraphic* source, const CELL_RECT* cell, int mode) = 0;
    virtual bool DrawCell(IGraphic* source, const char* cellName, int mode) = 0;
    virtual void SetTextStyle(const TEXTSTYLE* style) = 0;
    virtual TEXTSTYLE* GetTextStyle() = 0;
    virtual bool DrawTextN(int32_t x, int32_t y, const char* text, int32_t length) = 0;
    virtual bool DrawText(int32_t x, int32_t y, const char* text) = 0;
    virtual RECT DrawTextWrap(RECT* out, int32_t x, int32_t y, const char* text) = 0;
    virtual RECT DrawTextRect(RECT* out, const char* text, int32_t length, const RECT& layout, uint32_t flags) = 0;
    virtual void SetPos(int32_t x, int32_t y) = 0;
    virtual void SetAlpha(uint8_t opacity) = 0;
    virtual void SetFlag(uint8_t flag) = 0;
    virtual void GetRect(RECT* out) const = 0;
    virtual int32_t GetX() const = 0;
    virtual int32_t GetY() const = 0;
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    virtual int32_t GetPitch() const = 0;
    virtual uint8_t GetFlag() const = 0;
    virtual uint8_t HasAlpha() const = 0;
    virtual uint8_t* GetBits() const = 0;
    virtual uint32_t GetSize() const = 0;
    virtual uint8_t GetAlpha() const = 0;
    virtual const char* GetName() const = 0;
    virtual void SetName(const char* name) = 0;
    virtual bool LoadCellDef(IFile* file) = 0;
    virtual bool GetCell(const char* cellName, CELL_RECT* out) const = 0;
    virtual bool FillRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual bool Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) = 0;
    virtual bool FillColor(uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual bool FillAlpha(uint8_t a) = 0;
    virtual bool BlendColorRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t level) = 0;
    virtual bool BlendColor(uint8_t r, uint8_t g, uint8_t b, uint8_t level) = 0;
    virtual void Swap(IGraphic* other) = 0;
    virtual bool Resize(int32_t width, int32_t height) = 0;
    virtual bool Invert() = 0;
};

}  // namespace kuv
