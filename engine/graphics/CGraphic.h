// CGraphic: the one implementation of IGraphic, on plain memory.
#pragma once

#include <memory>
#include <vector>

#include "engine/graphics/Graphic.h"
#include "foundation/DefaultInitAllocator.h"

namespace plat {
class IFont;
}

namespace kuv {

class CGrpCtrl;

class CGraphic : public IGraphic {
public:
    CGraphic();
    ~CGraphic() override;
    CGraphic(const CGraphic&) = delete;
    CGraphic& operator=(const CGraphic&) = delete;

    void Release() override;
    bool Create(int32_t width, int32_t height, uint8_t opacity) override;
    bool Load(IFile* file) override;
    bool Draw(IGraphic* source, int32_t dx, int32_t dy, int32_t width, int32_t height, int32_t sx, int32_t sy,
              int mode) override;
    bool DrawRect(IGraphic* source, const CELL_RECT* cell, int mode) override;
    bool DrawCell(IGraphic* source, const char* cellName, int mode) override;
    void SetTextStyle(const TEXTSTYLE* style) override;
    TEXTSTYLE* GetTextStyle() override;
    bool DrawTextN(int32_t x, int32_t y, const char* text, int32_t length) override;
    bool DrawText(int32_t x, int32_t y, const char* text) override;
    RECT DrawTextWrap(RECT* out, int32_t x, int32_t y, const char* text) override;
    RECT DrawTextRect(RECT* out, const char* text, int32_t length, const RECT& layout, uint32_t flags) override;
    void SetPos(int32_t x, int32_t y) override;
    void SetAlpha(uint8_t opacity) override;
    void SetFlag(uint8_t flag) override;
    void GetRect(RECT* out) const override;
    int32_t GetX() const override;
    int32_t GetY() const override;
    int32_t GetWidth() const override;
    int32_t GetHeight() const override;
    int32_t GetPitch() const override;
    uint8_t GetFlag() const override;
    uint8_t HasAlpha() const override;
    uint8_t* GetBits() const override;
    uint32_t GetSize() const override;
    uint8_t GetAlpha() const override;
    const char* GetName() const override;
    void SetName(const char* name) override;
    bool LoadCellDef(IFile* file) override;
    bool GetCell(const char* cellName, CELL_RECT* out) const override;
    bool FillRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    bool Fill(uint8_t r, uint8_t g, uint8_t b, uint8_t a) override;
    bool FillColor(uint8_t r, uint8_t g, uint8_t b) override;
    bool FillAlpha(uint8_t a) override;
    bool BlendColorRect(const RECT& rect, uint8_t r, uint8_t g, uint8_t b, uint8_t level) override;
    bool BlendColor(uint8_t r, uint8_t g, uint8_t b, uint8_t level) override;
    void Swap(IGraphic* other) override;
    bool Resize(int32_t width, int32_t height) override;
    bool Invert() override;

    // One glyph whose character cell has its top-left corner at (x, y); options from the style.
    bool DrawGlyph(int32_t x, int32_t y, plat::IFont* font, const char* character, const COLOR3& color,
                   uint32_t flags);

    // The pool whose decoder library Load uses. A pool sets itself on the images it makes; an
    // image without one loads through g_GrpCtrl. The pool must outlive the image's loads.
    void SetPool(const CGrpCtrl* pool) { m_pool = pool; }
    const CGrpCtrl* GetPool() const { return m_pool; }

private:
    // Sets the size and gets pixel memory whose bytes are not yet written; the caller writes
    // every one. False (and the image empty) when the size is out of range or memory runs out.
    bool AllocatePixels(int32_t width, int32_t height);

    // width x height x 4 bytes; empty when the image is empty. Growing it writes nothing: every
    // way to a new image writes all of it (Create fills, Resize copies into every pixel).
    std::vector<uint8_t, org::DefaultInitAllocator<uint8_t>> m_pixels;
    uint8_t m_flag = 0;
    uint8_t m_hasAlpha = 1;
    int32_t m_x = 0;
    int32_t m_y = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    uint8_t m_opacity = 255;
    TEXTSTYLE m_textStyle;
    org::CString m_name;
    std::unique_ptr<CProFile> m_cells;
    const CGrpCtrl* m_pool = nullptr;   // not owned; see SetPool
};

}  // namespace kuv
