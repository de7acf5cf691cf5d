/*
 * Builds the character table from numbered profile sections and answers lookups on it. Load opens
 * the file and hands it to LoadFrom, which empties the table and has ReadChara fill one record per
 * section until a number is missing. Each record is stored twice in a heap entry: one copy for the
 * engine to change, one kept as read. The lookups return pointers into these entries, so a reload
 * or Clear leaves earlier pointers dangling.
 */
#include "engine/data/CharaCtrl.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/ErrLog.h"

namespace kuv {

namespace {

// A null string (an empty value can be one) reads as empty text.
const char* TextOf(const org::CString& text)
{
    const char* bytes = text.GetBuf();
    return bytes == nullptr ? "" : bytes;
}

// Saturates instead of wrapping: 300 gives 255, where a bare cast would give 44, and -5 gives 0.
uint8_t ClampByte(int32_t value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
}

}  // namespace

CCharaCtrl::~CCharaCtrl()
{
    Clear();
}

void CCharaCtrl::Clear()
{
    // The table owns its entries through raw pointers, so they are deleted before the block
    // holding those pointers is released.
    for (int32_t i = 0; i < m_table.GetCount(); ++i) delete m_table[i];
    m_table.FreeBlock();
}

bool CCharaCtrl::Load()
{
    const CProFile profile(kFileName);
    if (!profile.HasText()) {
        // Not fatal: every message then uses the default colour and voice handling.
        WriteErrLog("CCharaCtrl::Load(){ CProFile(%s).HasText() == false }\n", kFileName);
        // A reload without a file must not keep the previous characters.
        Clear();
        return true;
    }
    return LoadFrom(profile);
}

bool CCharaCtrl::LoadFrom(const CProFile& profile)
{
    Clear();
    for (int number = 1; number <= kMaxChara; ++number) {
        tag_CHARA_INFO read;
        if (!ReadChara(profile, number, &read)) break;  // the first gap ends the table
        // Both copies start equal; later changes through GetCharaInfo touch only info.
        auto* entry = new (std::nothrow) tag_CHARA_ENTRY{read, read};
        // Either failure ends the load with the entry freed; deleting a null entry does nothing.
        if (entry == nullptr || !m_table.Grow(nullptr)) {
            delete entry;
            WriteErrLog("CCharaCtrl::LoadFrom(){ new tag_CHARA_ENTRY == NULL }\n");
            return false;
        }
        const int32_t count = m_table.GetCount();
        m_table[count] = entry;
        // The count rises only after the slot is filled, so Clear and the lookups never meet an
        // unset pointer.
        m_table.SetCount(count + 1);
    }
    return true;
}

bool CCharaCtrl::ReadChara(const CProFile& profile, int number, tag_CHARA_INFO* info)
{
    char section[16];
    char digits[4];
    std::snprintf(section, sizeof section, "CHARA_%02d", number);
    std::snprintf(digits, sizeof digits, "%02d", number);
    if (!profile.IsSection(section)) return false;

    // For number 5 without these keys, the name becomes "CHARA_05" and the voice prefix "05".
    profile.GetString(section, "NAME", section, info->name);
    profile.GetString(section, "VOCFNAME", digits, info->voice);
    COLOR3 white;
    white.Set(255, 255, 255);
    ReadColor(&info->color, &profile, section, "TEXT_COLOR", white);
    for (int i = 0; i < tag_CHARA_INFO::kOptionCount; ++i) {
        int32_t n = 0;
        profile.GetInt(section, "OPTION", 0, i, &n);
        info->option[i] = DecodeOption(n);
    }
    info->voiceOff = 0;
    return true;
}

bool CCharaCtrl::ReadColor(COLOR3* out, const CProFile* profile, const char* section,
                           const char* key, const COLOR3& defaultColor)
{
    if (out == nullptr || profile == nullptr) return false;
    int32_t red = 0;
    int32_t green = 0;
    int32_t blue = 0;
    if (!profile->GetInt(section, key, defaultColor.red, 0, &red) ||
        !profile->GetInt(section, key, defaultColor.green, 1, &green) ||
        !profile->GetInt(section, key, defaultColor.blue, 2, &blue)) {
        // All three elements are read before out is touched, so a failed read leaves the whole
        // colour as it was.
        return false;
    }
    SetColorClamped(out, red, green, blue);
    return true;
}

void CCharaCtrl::SetColorClamped(COLOR3* out, int32_t red, int32_t green, int32_t blue)
{
    if (out == nullptr) return;
    out->Set(ClampByte(red), ClampByte(green), ClampByte(blue));
}

// For n = 7 the value is 1 with both flags set; 6 gives 1 with only flagB.
tag_CHARA_OPTION CCharaCtrl::DecodeOption(int32_t n)
{
    tag_CHARA_OPTION option;
    option.value = n >> 2;  // arithmetic shift: -4 gives -1
    option.flagA = (n & 1) != 0;
    option.flagB = (n & 2) != 0;
    return option;
}

tag_CHARA_INFO* CCharaCtrl::GetCharaInfo(int32_t index)
{
    if (index < 0 || index >= m_table.GetCount()) return nullptr;
    return &m_table[index]->info;
}

const tag_CHARA_INFO* CCharaCtrl::GetCharaInfo(int32_t index) const
{
    if (index < 0 || index >= m_table.GetCount()) return nullptr;
    return &m_table[index]->info;
}

const tag_CHARA_INFO* CCharaCtrl::GetCharaFileInfo(int32_t index) const
{
    if (index < 0 || index >= m_table.GetCount()) return nullptr;
    return &m_table[index]->fileInfo;
}

tag_CHARA_INFO* CCharaCtrl::FindOther()
{
    for (int32_t i = 0; i < m_table.GetCount(); ++i) {
        if (std::strcmp(TextOf(m_table[i]->info.name), kOtherCharaName) == 0) return &m_table[i]->info;
    }
    return nullptr;
}

tag_CHARA_INFO* CCharaCtrl::FindByName(const char* speaker)
{
    if (speaker == nullptr) return nullptr;
    for (int32_t i = 0; i < m_table.GetCount(); ++i) {
        if (std::strcmp(TextOf(m_table[i]->info.name), speaker) == 0) return &m_table[i]->info;
    }
    return FindOther();
}

tag_CHARA_INFO* CCharaCtrl::FindByVoice(const char* voiceFileName)
{
    if (voiceFileName == nullptr) return nullptr;
    for (int32_t i = 0; i < m_table.GetCount(); ++i) {
        const char* prefix = TextOf(m_table[i]->info.voice);
        // Table order decides between overlapping prefixes: with "1" stored before "12", the file
        // name "12_001" goes to the "1" entry.
        if (std::strncmp(voiceFileName, prefix, std::strlen(prefix)) == 0) return &m_table[i]->info;
    }
    return FindOther();
}

}  // namespace kuv
