// Message boxes captioned with the game title, the strings file, and the setting strings and
// sizes of Kuv.inf.
#include "engine/app/KuvApp.h"

#include "engine/ErrLog.h"
#include "engine/data/ProFile.h"

namespace kuv {

namespace {

// Shows message boxes and looks up texts by key or index. ShowKeyMessage asks KeyMessageBox for
// the text, falls back to the key itself, and passes the result to MessageBox. The indexed
// accessors check their range first.
constexpr char kStringSection[] = "String";

}  // namespace

// Prefers the game window, then the platform. With no text or nowhere to show it the answer is
// ID_CANCEL, so a question that waits for ID_YES counts as declined.
int CKuvApp::MessageBox(const char* text, int type)
{
    if (text == nullptr) return plat::ID_CANCEL;
    if (plat::IGameWindow* window = GetGameWindow()) return window->MessageBox(text, type);
    if (m_platform != nullptr) return m_platform->MessageBox(text, org::ToStdString(m_strings[STR_TITLE]).c_str(), type);
    return plat::ID_CANCEL;
}

// Opens the strings file on each call. An empty entry counts as missing, and text is left
// untouched on false.
bool CKuvApp::KeyMessageBox(const char* key, std::string& text) const
{
    if (key == nullptr) return false;
    CProFile file(m_strings[STR_STR_FILE].IsNull() ? "" : m_strings[STR_STR_FILE].GetBuf());
    org::CString value;
    if (!file.GetString(kStringSection, key, "", value)) {
        WriteErrLog("CKuvApp::KeyMessageBox(){ file.GetString( STRING_SECTION, pKey, , str ) == false }\n");
        return false;
    }
    if (value.IsNull() || value.GetStrLength() == 0) return false;
    text = value.GetBuf();
    return true;
}

int CKuvApp::ShowKeyMessage(const char* key, int type)
{
    if (key == nullptr) return plat::ID_CANCEL;
    std::string text;
    if (!KeyMessageBox(key, text)) text = key;
    return MessageBox(text.c_str(), type);
}

org::CString CKuvApp::GetString(int index) const
{
    if (index < 0 || index >= STR_COUNT) return org::CString();
    return m_strings[static_cast<size_t>(index)];
}

void CKuvApp::SetString(int index, const char* text)
{
    if (index < 0 || index >= STR_COUNT || text == nullptr) return;
    m_strings[static_cast<size_t>(index)] = text;
}

int32_t CKuvApp::GetSize(int index) const
{
    return index >= 0 && index < 4 ? m_size[static_cast<size_t>(index)] : 0;
}

}  // namespace kuv
