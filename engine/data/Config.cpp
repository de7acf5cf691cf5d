/*
 * Moves the player's settings between KUV_CONFIG and an ini file. VisitKeys calls a visitor once
 * for each stored key with its section, field and Kind; LoadConfig passes a Reader, which limits
 * what it finds, and SaveConfig passes a Writer, which stores the fields as they stand. The ini
 * object sits between the two: loading fills it before the visit, and saving writes it out after.
 * Fields absent from the list, such as otherCharaColor and effectScaling, are not touched by
 * either.
 */
#include "engine/data/Config.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/ErrLog.h"
#include "foundation/File.h"
#include "foundation/IniFile.h"

namespace kuv {

namespace {

// How a key's value is read back from the file.
enum class Kind {
    Flag,       // stored as 1 when not 0
    Byte,       // clamped to 0-255
    Int,        // taken as it is
    Volume,     // clamped to 0-kVolumeMax
    TextSize,   // clamped to 0-kTextSizeMax
    Spacing,    // clamped to +-kSpacingLimit
    Weight,     // clamped to 0-kWeightMax
};

// Every key of the file in its fixed order. Loading and saving both walk this one list, so the
// order and the set of keys cannot drift apart. C is KUV_CONFIG or const KUV_CONFIG.
template <typename C, typename Visitor>
void VisitKeys(C& c, Visitor&& v)
{
    // Section and key together identify a value, so color_r can appear here and again under font.
    // Renaming either makes existing files lose that setting: the lookup fails and the field keeps
    // its old value.
    v("message_window", "color_r", c.mesWnd.red, Kind::Byte);
    v("message_window", "color_g", c.mesWnd.green, Kind::Byte);
    v("message_window", "color_b", c.mesWnd.blue, Kind::Byte);
    v("message_window", "trans", c.mesWnd.trans, Kind::Byte);
    v("message_window", "no", c.mesWnd.no, Kind::Byte);

    v("text", "message_speed", c.messageSpeed, Kind::Byte);
    v("text", "message_no_wait", c.messageNoWait, Kind::Flag);
    v("text", "auto_speed", c.autoSpeed, Kind::Byte);
    v("text", "auto_no_wait", c.autoNoWait, Kind::Flag);
    v("text", "no_chara_color", c.noCharaColor, Kind::Flag);

    v("font", "text_size", c.textStyle.textSize, Kind::TextSize);
    v("font", "ruby_size", c.textStyle.rubySize, Kind::TextSize);
    v("font", "chara_space", c.textStyle.charaSpace, Kind::Spacing);
    v("font", "line_space", c.textStyle.lineSpace, Kind::Spacing);
    // No Kind is passed: the three-argument call selects the overload for the face name array.
    v("font", "font_name", c.textStyle.faceName);
    v("font", "weight", c.textStyle.weight, Kind::Weight);
    v("font", "color_r", c.textStyle.color.red, Kind::Byte);
    v("font", "color_g", c.textStyle.color.green, Kind::Byte);
    v("font", "color_b", c.textStyle.color.blue, Kind::Byte);
    v("font", "option", c.textStyle.option, Kind::Int);

    // Rows follow SoundChannelIndex, since the loop uses one index for both the keys and c.sound;
    // a new channel needs its row at the same place.
    static const char* const kChannelKeys[SND_CH_COUNT][3] = {
        {"all_use", "all_mute", "all_volume"},
        {"bgm_use", "bgm_mute", "bgm_volume"},
        {"se_use", "se_mute", "se_volume"},
        {"voice_use", "voice_mute", "voice_volume"},
    };
    for (int i = 0; i < SND_CH_COUNT; ++i) {
        v("sound", kChannelKeys[i][0], c.sound[i].use, Kind::Flag);
        v("sound", kChannelKeys[i][1], c.sound[i].mute, Kind::Flag);
        v("sound", kChannelKeys[i][2], c.sound[i].volume, Kind::Volume);
    }
    v("sound", "play_se_qsave", c.playSeQsave, Kind::Flag);
    v("sound", "click_stop_voice", c.clickStopVoice, Kind::Flag);
    v("sound", "voice_close_message_window", c.voiceCloseMessageWindow, Kind::Flag);
    v("sound", "skip_play_voice", c.skipPlayVoice, Kind::Flag);

    v("system", "effect_speed", c.effectSpeed, Kind::Byte);
    v("system", "no_use_effect", c.noUseEffect, Kind::Flag);
    // Kind::Int limits nothing, so a file holding 7 puts 7 into skipMode.
    v("system", "skip_mode", c.skipMode, Kind::Int);
    v("system", "dlg_end", c.dlgEnd, Kind::Flag);
    v("system", "dlg_return_title", c.dlgReturnTitle, Kind::Flag);
    v("system", "dlg_save", c.dlgSave, Kind::Flag);
    v("system", "dlg_load", c.dlgLoad, Kind::Flag);
    v("system", "dlg_quick_save", c.dlgQuickSave, Kind::Flag);
    v("system", "dlg_quick_load", c.dlgQuickLoad, Kind::Flag);
    v("system", "movie_quality", c.movieQuality, Kind::Int);
    v("system", "movie_proc", c.movieProc, Kind::Int);
    v("system", "movie_no_play", c.movieNoPlay, Kind::Flag);
    v("system", "nonactive_play_game", c.nonactivePlayGame, Kind::Flag);
    // The misspelling is part of the file format: files written by earlier versions use it.
    v("system", "nonacrive_play_sound", c.nonactivePlaySound, Kind::Flag);

    v("main_window", "fullscreen", c.fullscreen, Kind::Flag);
    v("main_window", "window_x", c.windowX, Kind::Int);
    v("main_window", "window_y", c.windowY, Kind::Int);
    v("main_window", "set_window_pos", c.setWindowPos, Kind::Flag);
}

// Brings a number from the file into the range of its Kind: a Volume of 700 becomes 499, a Spacing
// of -300 becomes -256, a Flag of -1 becomes 1.
int32_t Limit(int32_t value, Kind kind)
{
    switch (kind) {
    case Kind::Flag: return value != 0 ? 1 : 0;
    case Kind::Byte: return std::clamp(value, 0, 255);
    case Kind::Int: return value;
    case Kind::Volume: return std::clamp(value, 0, kVolumeMax);
    case Kind::TextSize: return std::clamp(value, 0, kTextSizeMax);
    case Kind::Spacing: return std::clamp(value, -kSpacingLimit, kSpacingLimit);
    case Kind::Weight: return std::clamp(value, 0, kWeightMax);
    }
    return value;
}

class Reader {
public:
    explicit Reader(const org::CIniFile& ini) : m_ini(ini) {}

    template <typename Field>
    void operator()(const char* section, const char* key, Field& field, Kind kind)
    {
        int32_t value = 0;
        // Limiting comes before the cast, because a uint8_t field would turn 300 into 44 instead
        // of 255. When GetInt reports no value, the field is left alone.
        if (m_ini.GetInt(section, key, &value)) field = static_cast<Field>(Limit(value, kind));
    }

    void operator()(const char* section, const char* key, char (&face)[kFaceNameSize])
    {
        // The field holds at most 32 bytes and its terminator; a longer name is refused.
        char name[kFaceNameSize];
        // Read into a local buffer, so a name that does not fit leaves face unchanged.
        if (m_ini.GetString(section, key, name, sizeof name)) {
            std::memcpy(face, name, sizeof name);
        } else if (!m_ini.GetString(section, key).IsNull()) {
            // Reached when the key exists but its text was refused; a missing key is normal and
            // stays silent.
            WriteErrLog("LoadConfig(){ strlen(%s) >= %d }\n", key, kFaceNameSize);
        }
    }

private:
    const org::CIniFile& m_ini;
};

class Writer {
public:
    explicit Writer(org::CIniFile& ini) : m_ini(ini) {}

    // The Kind is ignored: an out-of-range field is written as it is and limited at the next load.
    template <typename Field>
    void operator()(const char* section, const char* key, const Field& field, Kind)
    {
        m_ini.SetInt(section, key, static_cast<int32_t>(field));
    }

    void operator()(const char* section, const char* key, const char (&face)[kFaceNameSize])
    {
        // A face that fills the array without a terminator is cut to kFaceNameSize - 1 bytes, so
        // the copy never runs past the array and the name fits when loaded again.
        const char* end = static_cast<const char*>(std::memchr(face, 0, kFaceNameSize));
        std::string name(face, end != nullptr ? end : face + kFaceNameSize - 1);
        m_ini.SetString(section, key, name.c_str());
    }

private:
    org::CIniFile& m_ini;
};

}  // namespace

bool LoadConfig(KUV_CONFIG& config, const char* name)
{
    org::CIniFile ini;
    if (!ini.Load(name, org::kOpenRead)) {
        WriteErrLog("LoadConfig(){ ini.Load(%s) == false }\n", name);
        return false;
    }
    VisitKeys(config, Reader(ini));
    return true;
}

bool SaveConfig(const KUV_CONFIG& config, const char* name)
{
    // Starts empty rather than from the existing file, so keys outside VisitKeys are not carried
    // over.
    org::CIniFile ini;
    VisitKeys(config, Writer(ini));
    if (!ini.Save(name, org::kOpenWrite)) {
        WriteErrLog("SaveConfig(){ ini.Save(%s) == false }\n", name);
        return false;
    }
    return true;
}

}  // namespace kuv
