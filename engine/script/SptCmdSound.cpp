// The sound commands: play, stop and wait on music (channel 1), effects (2) and voices (3).
// While sound is not available each does nothing and reads none of its arguments. A play that
// fails shows "ERR_FILE_PLAY" with the file and the error codes, and the script goes on.
// The movie command is here too: a movie that cannot be played is told, and the script goes on.
#include <string>

#include "engine/ErrLog.h"
#include "engine/FileNameText.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptHost.h"
#include "engine/script/SptSound.h"

namespace kuv {

namespace {

// A missing host counts as sound off, so a command that gets past this test can use m_appHost
// without testing it again.
bool SoundOff(ISptHost* host)
{
    return host == nullptr || !host->IsSoundAvailable();
}

// The callers pass the CSptSound itself as codes, so the list holds what the play call just
// recorded. When the host has no text for the key, nothing is shown. Otherwise the message is the
// text naming the file, then a second line such as "(ErrCode=...)".
void ShowPlayError(ISptHost* host, const org::CErrCode& codes, const char* file)
{
    std::string text;
    if (!host->GetKeyText("ERR_FILE_PLAY", text)) return;
    org::CString list;
    codes.GetErrString(&list);
    const std::string message = TextNamingFile(text, file) + "\n(ErrCode=" + org::ToStdString(list) + ")";
    host->ShowMessageText(message.c_str());
}

}  // namespace

// The result is false only for an argument that cannot be read. A failed play is shown to the
// player and still returns true.
bool CSptCmd::CMD_BgmPlay()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0, loop = 0;
    org::CString file;
    // The reads run left to right in the order of the script's arguments, and the first failure
    // ends the line before any sound is touched.
    if (!GetNum(number) || !GetString(file) || !GetNum(time) || !GetNum(loop)) return false;
    CSptSound& sound = GetSound();
    if (!sound.PlaySound(org::SND_BGM, number, file.GetBuf(), time, loop != 0)) {
        ShowPlayError(m_appHost, sound, file.GetBuf());
    }
    return true;
}

// Takes two files, an intro and a loop part, and hands both over in one call. The error message
// names the intro, whichever of the two could not be played.
bool CSptCmd::CMD_Bgm2Play()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0, loop = 0;
    org::CString intro;
    org::CString loopFile;
    if (!GetNum(number) || !GetString(intro) || !GetString(loopFile) || !GetNum(time) || !GetNum(loop)) return false;
    CSptSound& sound = GetSound();
    if (!sound.PlaySound2(org::SND_BGM, number, intro.GetBuf(), loopFile.GetBuf(), time, loop != 0)) {
        ShowPlayError(m_appHost, sound, intro.GetBuf());
    }
    return true;
}

// Works as CMD_BgmPlay does, but on the effect channel, so the same number addresses a different
// sound there.
bool CSptCmd::CMD_SePlay()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0, loop = 0;
    org::CString file;
    if (!GetNum(number) || !GetString(file) || !GetNum(time) || !GetNum(loop)) return false;
    CSptSound& sound = GetSound();
    if (!sound.PlaySound(org::SND_SE, number, file.GetBuf(), time, loop != 0)) {
        ShowPlayError(m_appHost, sound, file.GetBuf());
    }
    return true;
}

// A voice line carries just the file: number 0, time 0 and no loop are fixed here.
bool CSptCmd::CMD_VoicePlay()
{
    if (SoundOff(m_appHost)) return true;
    org::CString file;
    if (!GetString(file)) return false;
    CSptSound& sound = GetSound();
    if (!sound.PlaySound(org::SND_VOICE, 0, file.GetBuf(), 0, false)) ShowPlayError(m_appHost, sound, file.GetBuf());
    return true;
}

// Unlike a failed play, a failed stop becomes the command's own result and so fails the line.
bool CSptCmd::CMD_BgmStop()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0;
    if (!GetNum(number) || !GetNum(time)) return false;
    return GetSound().StopSound(org::SND_BGM, number, time);
}

bool CSptCmd::CMD_SeStop()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0;
    if (!GetNum(number) || !GetNum(time)) return false;
    return GetSound().StopSound(org::SND_SE, number, time);
}

// The number is read from the script here too, although CMD_VoicePlay plays under number 0.
bool CSptCmd::CMD_VoiceStop()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0, time = 0;
    if (!GetNum(number) || !GetNum(time)) return false;
    return GetSound().StopSound(org::SND_VOICE, number, time);
}

// A refused wait is logged and fails the line, while sound being off lets the script pass without
// waiting.
bool CSptCmd::CMD_WaitBgm()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0;
    if (!GetNum(number)) return false;
    if (!GetSound().WaitSound(org::SND_BGM, number, true)) {
        WriteErrLog("CSptCmd::CMD_WaitBgm(){ g_Kuv.GetSptCtrl()->WaitSound( org::SND_BGM, iNo ) == false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_WaitSe()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0;
    // Read before the skip test, so a line without its number fails whether or not the player is
    // skipping.
    if (!GetNum(number)) return false;
    // A skipping player does not wait for effects (music and voices are still waited for).
    if (m_appHost->IsSkip()) return true;
    if (!GetSound().WaitSound(org::SND_SE, number, true)) {
        WriteErrLog("CSptCmd::CMD_WaitSe(){ g_Kuv.GetSptCtrl()->WaitSound( org::SND_SE, iNo ) == false }\n");
        return false;
    }
    return true;
}

bool CSptCmd::CMD_WaitVoice()
{
    if (SoundOff(m_appHost)) return true;
    int number = 0;
    if (!GetNum(number)) return false;
    if (!GetSound().WaitSound(org::SND_VOICE, number, true)) {
        WriteErrLog("CSptCmd::CMD_WaitSe(){ g_Kuv.GetSptCtrl()->WaitSound( org::SND_VOICE, iNo ) == false }\n");
        return false;
    }
    return true;
}

// Does not depend on sound being available. With edges 10, 20, 330 and 260 the picture area is 320
// wide and 240 high.
bool CSptCmd::CMD_PlayMovie()
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    org::CString file;
    if (!GetNum(x) || !GetNum(y) || !GetNum(w) || !GetNum(h) || !GetString(file)) return false;
    if (m_appHost == nullptr) return false;
    // The script's four numbers are the rectangle's edges, not a size.
    const RECT area{x, y, w, h};
    const std::string name = org::ToStdString(file);
    if (!m_appHost->PlayMovie(area, name.c_str())) {
        WriteErrLog("CSptCmd::CMD_PlayMovie(){ g_Kuv.PlayMovie( CRect( x, y, w, h ), fname.GetBuf()) == false }\n");
        m_appHost->ShowMessageText(TextNamingFile("「%s」の再生に失敗しました。", name.c_str()).c_str());
    }
    return true;
}

}  // namespace kuv
