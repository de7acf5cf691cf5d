/*
 * Builds the six settings pages from one bundle of records and gathers the records again. Window,
 * text and font settings are read back from their pages, while the sound and system pages work on
 * the sheet's own records, which Data() therefore copies directly. The system information page
 * contributes nothing to the result.
 */
#include "engine/screens/ConfigSheet.h"

namespace kuv {

CConfigSheet::CConfigSheet(const CONFIG_SHEET_DATA& data, plat::IFontList& fonts, ISndPgHost& soundHost,
                           plat::ISystemProbe& probe)
    : m_sound(data.sound),
      m_system(data.system),
      m_windowPage(data.window),
      m_textPage(data.text),
      m_fontPage(data.font, fonts),
      m_soundPage(m_sound, soundHost),
      m_systemPage(m_system),
      m_sysInfoPage(probe)
{
}

plat::IPropPage& CConfigSheet::Page(int index)
{
    switch (index) {
    case PAGE_TEXT: return m_textPage;
    case PAGE_FONT: return m_fontPage;
    case PAGE_SOUND: return m_soundPage;
    case PAGE_SYSTEM: return m_systemPage;
    case PAGE_SYSINFO: return m_sysInfoPage;
    default: return m_windowPage;
    }
}

CONFIG_SHEET_DATA CConfigSheet::Data() const
{
    CONFIG_SHEET_DATA data;
    data.window = m_windowPage.Data();
    data.text = m_textPage.Data();
    data.font = m_fontPage.Data();
    data.sound = m_sound;
    data.system = m_system;
    return data;
}

}  // namespace kuv
