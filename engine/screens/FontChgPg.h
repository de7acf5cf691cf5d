// CFontChgPg: the settings sheet's font page "フォント": the face of the message text (from the
// installed Japanese faces) and its anti-alias, bold, shadow and outline options, with a sample
// and a warning for faces the message window may not show well.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/TextStyle.h"
#include "platform/FontList.h"
#include "platform/PropSheet.h"

namespace kuv {

class CStaticEx;

struct FONTPG_DATA {
    TEXTSTYLE style;         // the player's text style; face, weight and option bits 8/16/32 change
    int32_t testHeight = 8;  // the cell height of the font check (the default ruby height)
};

class CFontChgPg : public plat::IPropPage {
public:
    enum ControlId : int {
        kListFace = 1000,
        kSample = 1001,
        kInfo = 1002,
        kButtonDefault = 1004,
        kCheckAntiAlias = 1006,
        kCheckBold = 1007,
        kCheckShadow = 1008,
        kCheckOutline = 1009,
    };

    // fonts: where the face list comes from (plat::GetFontList() in the engine).
    CFontChgPg(const FONTPG_DATA& data, plat::IFontList& fonts);
    ~CFontChgPg() override;

    FONTPG_DATA& Data() { return m_data; }
    const FONTPG_DATA& Data() const { return m_data; }
    // The sample label while the page is shown (null before OnInitDialog and after OnDestroy).
    const CStaticEx* SampleLabel() const { return m_sample.get(); }

    std::string Caption() const override;
    std::vector<plat::PageCtlDef> Controls() const override;
    void OnInitDialog(plat::IPropPageHost& host) override;
    std::vector<plat::PageCtlState> State() const override;
    void OnCheck(int id, bool checked) override;
    void OnButton(int id) override;
    void OnSelect(int id, const std::vector<int>& selected) override;
    void OnOK() override;
    void OnDestroy() override;

    // The faces the list shows, in order: the given ones without vertical-writing faces ("@..."),
    // the two faces the message text cannot use, and names too long for a text style.
    static std::vector<plat::FontFaceInfo> ListableFaces(const std::vector<plat::FontFaceInfo>& faces);

private:
    void Preview(const char* face, bool antiAlias, bool bold, bool shadow, bool outline);
    bool FontCheck(const char* face) const;
    int FindFace(const char* face) const;  // the list row of the exact name, -1 when none
    std::string PreviewFace() const;       // the selected face, else the style's

    FONTPG_DATA m_data;
    plat::IFontList& m_fonts;
    plat::IPropPageHost* m_host = nullptr;
    std::vector<plat::FontFaceInfo> m_installed;  // as the font list gives them
    std::vector<plat::FontFaceInfo> m_faces;      // the rows of the list
    int m_selected = -1;
    bool m_antiAlias = false, m_bold = false, m_shadow = false, m_outline = false;
    std::string m_info;
    std::unique_ptr<CStaticEx> m_sample;
    std::unique_ptr<CStaticEx> m_infoLabel;
};

}  // namespace kuv
