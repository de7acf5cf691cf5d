// CConfigSheet: the settings sheet "設定" as the window shows it: the six pages in their order
// (window, text, font, sound, system, system information) over the records the engine command
// fills from the player's settings. Each page edits its own copy; the command reads them back
// after OK (pages never shown keep what they were given).
#pragma once

#include <string>

#include "engine/screens/FontChgPg.h"
#include "engine/screens/SndPg.h"
#include "engine/screens/SysInfoPg.h"
#include "engine/screens/SystemPg.h"
#include "engine/screens/TextPg.h"
#include "engine/screens/WndPg.h"
#include "platform/FontList.h"
#include "platform/PropSheet.h"
#include "platform/SystemProbe.h"

namespace kuv {

// What the pages edit.
struct CONFIG_SHEET_DATA {
    WNDPG_DATA window;
    TEXTPG_DATA text;
    FONTPG_DATA font;
    SND_PG_RECORD sound;
    SYSTEM_PG_RECORD system;
};

class CConfigSheet : public plat::IPropSheet {
public:
    static constexpr const char* kCaption = "設定";
    enum : int { PAGE_WINDOW, PAGE_TEXT, PAGE_FONT, PAGE_SOUND, PAGE_SYSTEM, PAGE_SYSINFO, PAGE_COUNT };

    // fonts, soundHost and probe are the caller's and must outlive the sheet.
    CConfigSheet(const CONFIG_SHEET_DATA& data, plat::IFontList& fonts, ISndPgHost& soundHost,
                 plat::ISystemProbe& probe);
    CConfigSheet(const CConfigSheet&) = delete;
    CConfigSheet& operator=(const CConfigSheet&) = delete;

    std::string Caption() const override { return kCaption; }
    int PageCount() const override { return PAGE_COUNT; }
    // The page of index; the window page for an index outside the sheet.
    plat::IPropPage& Page(int index) override;

    // The records as the pages hold them now.
    CONFIG_SHEET_DATA Data() const;

private:
    // The records the sound and system pages edit in place; they come before the pages.
    SND_PG_RECORD m_sound;
    SYSTEM_PG_RECORD m_system;
    CWndPg m_windowPage;
    CTextPg m_textPage;
    CFontChgPg m_fontPage;
    CSndPg m_soundPage;
    CSystemPg m_systemPage;
    CSysInfoPg m_sysInfoPage;
};

}  // namespace kuv
