// CCharaCtrl: the character table read at start-up from "data\キャラ.txt", and the two lookups the
// message flow makes on it (by speaker name, by voice file name).
//
// The file has one section per character, "CHARA_01", "CHARA_02", ... up to "CHARA_99", numbered
// without gaps (the first missing number ends the table). Keys of a section:
//   NAME        speaker name as written in message lines; default: the section name
//   VOCFNAME    prefix of the character's voice file names; default: the two digits ("05")
//   TEXT_COLOR  red, green, blue (0-255 each, clamped); default 255 for each missing element
//   OPTION      three integers n: value = n >> 2, flag A = bit 0, flag B = bit 1; default 0 each
// A key missing from its section gets its default (it is not taken from a later section).
#pragma once

#include <cstddef>  // foundation/Array.h uses size_t without including it
#include <cstdint>

#include "engine/data/ProFile.h"
#include "foundation/Array.h"
#include "foundation/Color3.h"
#include "foundation/String.h"

namespace kuv {

// One option value of a character, decoded from an integer of the file.
struct tag_CHARA_OPTION {
    int32_t value = 0;
    bool flagA = false;
    bool flagB = false;
};

struct tag_CHARA_INFO {
    static constexpr int kOptionCount = 3;

    org::CString name;    // speaker name
    org::CString voice;   // voice file name prefix
    COLOR3 color;         // text colour of this character's messages
    uint8_t voiceOff = 0; // 1: the character's voice is not played (player setting)
    tag_CHARA_OPTION option[kOptionCount];
};

class CCharaCtrl {
public:
    // The character file, a game-data name (it may lie in a resource archive).
    static constexpr const char* kFileName = "data\\キャラ.txt";
    // Name of the entry that speakers and voices without an entry of their own fall back to.
    static constexpr const char* kOtherCharaName = "その他のキャラ";
    static constexpr int kMaxChara = 99;

    CCharaCtrl() = default;
    CCharaCtrl(const CCharaCtrl&) = delete;
    CCharaCtrl& operator=(const CCharaCtrl&) = delete;
    virtual ~CCharaCtrl();

    // Replaces the table with the one read from kFileName. A missing or empty file leaves the
    // table empty and writes a log line; it is not fatal to start-up (messages then use the
    // default colour), so the result is true whatever was read. False only when memory runs out.
    bool Load();
    // Replaces the table with the characters of an already read profile. False when memory runs
    // out (the entries read so far are kept).
    bool LoadFrom(const CProFile& profile);
    // Deletes every entry.
    void Clear();

    // Elements 0, 1, 2 of the key as red, green, blue (the default colour's components are the
    // element defaults), each clamped to 0-255. False for a null output or profile.
    static bool ReadColor(COLOR3* out, const CProFile* profile, const char* section,
                          const char* key, const COLOR3& defaultColor);
    static void SetColorClamped(COLOR3* out, int32_t red, int32_t green, int32_t blue);
    // value = n >> 2 (arithmetic), flag A = bit 0, flag B = bit 1.
    static tag_CHARA_OPTION DecodeOption(int32_t n);

    int32_t GetCharaCount() const { return m_table.GetCount(); }
    // The values the engine uses and changes (settings, system save); null outside the table.
    tag_CHARA_INFO* GetCharaInfo(int32_t index);
    const tag_CHARA_INFO* GetCharaInfo(int32_t index) const;
    // The values as read from the file; null outside the table.
    const tag_CHARA_INFO* GetCharaFileInfo(int32_t index) const;

    // The first entry whose name equals the speaker name byte for byte; otherwise the entry named
    // kOtherCharaName; null when there is neither or the name is null.
    tag_CHARA_INFO* FindByName(const char* speaker);
    // The first entry whose voice prefix begins the file name byte for byte (case included; an
    // empty prefix matches every name); otherwise the entry named kOtherCharaName; null when there
    // is neither or the name is null.
    tag_CHARA_INFO* FindByVoice(const char* voiceFileName);

private:
    struct tag_CHARA_ENTRY {
        tag_CHARA_INFO info;      // current values
        tag_CHARA_INFO fileInfo;  // as read from the file
    };

    static bool ReadChara(const CProFile& profile, int number, tag_CHARA_INFO* info);
    tag_CHARA_INFO* FindOther();

    org::CArray<tag_CHARA_ENTRY*> m_table;
};

}  // namespace kuv
