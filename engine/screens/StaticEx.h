// CStaticEx: a label that paints itself through the engine's images: a canvas filled with the
// background colour and, blended over it, a layer with the text in the label's text style. The
// page reports the canvas as a Picture control. Colours are 0x00RRGGBB.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/TextStyle.h"
#include "platform/PropSheet.h"

namespace plat {
class IFont;
}

namespace kuv {

class IGraphic;
class CGrpCtrl;

class CStaticEx {
public:
    // text: the label text (CP932); width x height: the client size; the colours as the system's
    // button text and button face. Images come from the pool (g_GrpCtrl when null).
    CStaticEx(const char* text, int32_t width, int32_t height, uint32_t textColour,
              uint32_t backColour, CGrpCtrl* pool = nullptr);
    ~CStaticEx();
    CStaticEx(const CStaticEx&) = delete;
    CStaticEx& operator=(const CStaticEx&) = delete;

    // Takes the style for the text when its font can be made (the style's face, height and
    // weight) and repaints; false, with the old style and font kept, when it cannot.
    bool SetFontInfo(const TEXTSTYLE& style);
    void SetTextColor(uint32_t textColour);
    void SetTextBkColor(uint32_t textColour, uint32_t backColour);
    void SetText(const char* text);
    // Paints again (the parent's notification).
    void Repaint();

    const TEXTSTYLE& GetStyle() const { return m_style; }
    const std::string& GetText() const { return m_text; }
    uint32_t GetTextColor() const { return m_textColour; }
    uint32_t GetShadowColor() const { return m_shadowColour; }
    bool HasShadow() const { return m_shadow; }
    bool HasFont() const { return m_font != nullptr; }

    // The painted canvas as a Picture control's state (width, height, pixels) for the id.
    plat::PageCtlState PictureState(int id) const;

private:
    void Paint();

    CGrpCtrl* m_pool;
    std::unique_ptr<plat::IFont> m_font;
    TEXTSTYLE m_style;
    uint32_t m_textColour;
    uint32_t m_shadowColour;
    uint32_t m_backColour;
    std::string m_text;
    bool m_shadow = false;
    int32_t m_width;
    int32_t m_height;
    IGraphic* m_canvas = nullptr;
    IGraphic* m_layer = nullptr;
};

}  // namespace kuv
