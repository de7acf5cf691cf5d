// Save slots: the running game into a slot file's record, a parsed record back into a game that
// has just been reset, and the automatic and quick saves.
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/ErrLog.h"
#include "engine/app/KuvApp.h"
#include "engine/app/MainWnd.h"
#include "engine/graphics/GrpCtrl.h"
#include "engine/graphics/Markup.h"
#include "engine/save/SaveSlotFile.h"
#include "engine/screens/MesWnd.h"
#include "engine/script/SptCtrl.h"
#include "engine/sound/ISound.h"
#include "foundation/Archive.h"
#include "foundation/Buffer.h"

namespace kuv {

namespace {

// Gathers the running game into a SAVE_SLOT record and applies such a record to the game again.
// MakeSaveData builds the record; SaveData writes it to one slot, while QuickSave hands it to the
// rotation of quick saves, and both then write the system save. LoadData puts a record back in a
// fixed order: variables, pictures, message, choice, sound and last the click wait. QuickLoad only
// keeps the game left behind and posts a request.
SAVE_TIME LocalTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SAVE_TIME time;
    // tm counts years from 1900 and months from 0, so a tm_year of 124 is stored as 2024 and a
    // tm_mon of 0 as 1. The other fields are stored as they come.
    time.year = static_cast<uint16_t>(local.tm_year + 1900);
    time.month = static_cast<uint16_t>(local.tm_mon + 1);
    time.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time.day = static_cast<uint16_t>(local.tm_mday);
    time.hour = static_cast<uint16_t>(local.tm_hour);
    time.minute = static_cast<uint16_t>(local.tm_min);
    time.second = static_cast<uint16_t>(local.tm_sec);
    return time;
}

// Name and extension without folder; a name too long for the file's field is stored empty.
std::string BaseName(const char* path)
{
    if (path == nullptr) return std::string();
    const char* base = path;
    for (const char* p = path; *p != '\0'; ++p) {
        // Each separator moves base on, so the last one wins: "a\b/c.png" gives "c.png", and a
        // path that ends in a separator gives an empty name.
        if (*p == '\\' || *p == '/') base = p + 1;
    }
    const std::string name(base);
    return name.size() <= 259 ? name : std::string();
}

// Saturates where a plain cast would wrap: 40000 becomes 32767 instead of -25536, so a far-off
// position stays on its own side of the screen.
int16_t ClampToI16(int32_t value)
{
    return static_cast<int16_t>(std::clamp<int32_t>(value, INT16_MIN, INT16_MAX));
}

// The thumbnail's pixels, 100 x 75 with opaque alpha; false when the picture cannot be had.
bool ThumbnailPixels(IGraphic* capture, std::vector<uint8_t>& out)
{
    if (capture == nullptr) return false;
    // The resize and the alpha fill change pixels, so they are done on a clone; the capture itself
    // stays in m_thumbnail.
    IGraphic* copy = g_GrpCtrl.Clone(capture);
    if (copy == nullptr) return false;
    bool ok = (copy->GetWidth() == kSaveThumbnailWidth && copy->GetHeight() == kSaveThumbnailHeight) ||
              copy->Resize(kSaveThumbnailWidth, kSaveThumbnailHeight);
    // The chain stops at the first failure, so GetBits is asked for only after the size and the
    // alpha are right.
    ok = ok && copy->FillAlpha(255) && copy->GetBits() != nullptr;
    if (ok) {
        out.resize(kSaveThumbnailBytes);
        const size_t rowBytes = static_cast<size_t>(kSaveThumbnailWidth) * 4;
        for (int32_t y = 0; y < kSaveThumbnailHeight; ++y) {
            // Copied row by row because the picture's pitch may be larger than the 400 bytes of a
            // packed row; the record holds the rows without gaps.
            std::memcpy(out.data() + rowBytes * static_cast<size_t>(y),
                        copy->GetBits() + static_cast<size_t>(copy->GetPitch()) * static_cast<size_t>(y), rowBytes);
        }
    }
    // Reached on success and on failure alike: the clone belongs to this function and must be
    // given back either way.
    g_GrpCtrl.Delete(copy);
    return ok;
}

// Gives an empty string both for empty input and when the markup cannot be stripped, so raw tags
// do not end up in a slot's comment.
std::string StrippedText(const org::CString& text)
{
    const std::string raw = org::ToStdString(text);
    if (raw.empty()) return raw;
    org::CBuffer stripped;
    if (!StripMarkup(stripped, raw.c_str(), static_cast<int>(raw.size()))) return std::string();
    return std::string(stripped.GetBuffer());
}

}  // namespace

CSaveSlots CKuvApp::GetSaveSlots() const
{
    return CSaveSlots(org::ToStdString(m_strings[STR_EXEC_DIR]));
}

// Only a missing script control or thumbnail makes this fail; later steps leave out what they
// cannot get and go on. After a false result the record may be half filled and must be dropped.
bool CKuvApp::MakeSaveData(const char* commentPrefix, SAVE_SLOT& out)
{
    if (!m_sptCtrl) return false;
    out = SAVE_SLOT();
    if (!ThumbnailPixels(CaptureThumbnail(), out.thumbnail)) {
        WriteErrLog("CKuvApp::SaveData(){ thumbnail == NULL }\n");
        return false;
    }
    out.time = LocalTimeNow();
    out.title = org::ToStdString(m_sptCtrl->GetInfo());

    const CMesWnd* mesWnd = m_mainWnd != nullptr ? m_mainWnd->GetMesWnd() : nullptr;
    const bool mesWndOpen = m_mainWnd != nullptr && m_mainWnd->IsMesWndOpen();
    const org::CString shownText = mesWnd != nullptr ? mesWnd->GetText() : org::CString("");
    // The window's text is used only while the window is open, yet position.text further down
    // stores it either way. Cuts fall on character boundaries, since half of a multibyte character
    // would be unreadable. With a prefix the joined text is cut once more, so a long prefix costs
    // the end of the text.
    std::string comment = mesWndOpen ? CutAtCharBoundary(StrippedText(shownText), kSaveCommentTextBytes) : "";
    if (commentPrefix != nullptr) comment = CutAtCharBoundary(commentPrefix + comment, kSaveCommentBytes);
    out.comment = comment;

    if (m_backLog) {
        for (int32_t i = 0; i < m_backLog->GetCount(); ++i) {
            CBackLog::tag_LOG_INFO entry;
            if (m_backLog->GetAt(i, &entry)) out.backlog.push_back({entry.text, entry.voice});
        }
    } else {
        // Without a backlog the block is marked absent, which differs from a backlog that is there
        // and has no entries.
        out.hasBlock[SAVE_BLOCK_BACKLOG] = false;
    }

    out.bodyTime = LocalTimeNow();
    org::CArchiveMemory locals;
    // The first four bytes are left out of the record because LoadData puts a length of four bytes
    // in front again. A block shorter than that is not stored.
    if (m_sptCtrl->GetVariables().SaveLocals(&locals) && locals.GetBytes().size() >= 4) {
        out.locals.push_back(locals.GetBytes().substr(4));
    }

    CSptGraphics& graphics = m_sptCtrl->GetGraphics();
    for (int slot = 0; slot < std::min(graphics.GetSlotCount(), kSaveImageSlots); ++slot) {
        const IGraphic* image = graphics.GetGraphic(slot);
        const GRP_INFO* info = graphics.GetGrpInfo(slot);
        // Empty slots are skipped, and the record carries its slot number, so pictures in slots 0
        // and 5 come back there and not in 0 and 1.
        if (image == nullptr || info == nullptr) continue;
        SAVE_IMAGE record;
        record.slot = static_cast<uint8_t>(slot);
        record.drawn = image->GetFlag() != 0 ? 1 : 0;
        record.x = ClampToI16(info->x);
        record.y = ClampToI16(info->y);
        record.width = static_cast<uint16_t>(std::clamp<int32_t>(image->GetWidth(), 0, UINT16_MAX));
        record.height = static_cast<uint16_t>(std::clamp<int32_t>(image->GetHeight(), 0, UINT16_MAX));
        record.rate = info->rate;
        record.value = info->value;
        record.fileName = BaseName(info->fileName.GetBuf());
        out.images.push_back(record);
    }

    if (m_mainWnd != nullptr && m_backLog) {
        org::CArchive frames(std::make_unique<org::CArchiveMemory>(), "save");
        if (m_sptCtrl->SaveState(&frames)) {
            // The cast holds only because the archive was created just above on a CArchiveMemory;
            // a change of stream there must be made here too.
            const auto& memory = static_cast<const org::CArchiveMemory&>(*frames.GetStream());
            out.hasPosition = true;
            out.position.frameBlock = memory.GetBytes();
            out.position.mesWndOpen = mesWndOpen ? 1 : 0;
            // Stored one lower but not below 0, and LoadData sets it back unchanged: a counter of
            // 12 returns as 11, and 0 stays 0.
            out.position.steps = std::max(m_sptCtrl->GetReadTracker().GetStepCounter() - 1, 0);
            out.position.zoomAllowed = static_cast<uint8_t>(m_sptCtrl->GetZoomEnable() & 1);
            const SPT_FRAME* frame = m_sptCtrl->GetNowFrame();
            out.position.label = frame != nullptr ? org::ToStdString(frame->label) : "";
            out.position.text = org::ToStdString(shownText);
        }
    }

    out.hasChoice = true;
    out.choiceGraphic = m_sptCtrl->GetSelGrp() != nullptr ? m_sptCtrl->GetSelGrp() : "";
    // The index is kept in one byte, hence the limit. A button that cannot be read is skipped
    // without moving the indexes of those after it.
    for (int i = 0; i < m_sptCtrl->GetSelBtnCount() && i < 255; ++i) {
        SEL_BTN button;
        if (!m_sptCtrl->GetSelBtn(i, button)) continue;
        out.choiceButtons.push_back({static_cast<uint8_t>(i), ClampToI16(button.x), ClampToI16(button.y),
                                     button.enabled, org::ToStdString(button.caption)});
    }

    for (int channel = 0; channel < org::SND_CHANNEL_COUNT; ++channel) {
        CSndPack* pack = m_sptCtrl->GetSound().GetPack(channel);
        for (int number = 0; pack != nullptr && number < pack->GetCount(); ++number) {
            const ISound* sound = pack->Get(number);
            if (sound == nullptr) continue;
            if (number > UINT8_MAX) {
                // The file keeps a byte per sound number; such a sound cannot come back.
                WriteErrLog("CKuvApp::SaveData(){ sound %d of channel %d not kept }\n", number, channel);
                continue;
            }
            out.sounds.push_back({static_cast<uint8_t>(number), sound->IsLoop() ? uint8_t{1} : uint8_t{0},
                                  sound->IsPlaying() ? uint8_t{1} : uint8_t{0}, static_cast<uint8_t>(channel),
                                  BaseName(sound->GetName()), BaseName(sound->GetIntroName()),
                                  BaseName(sound->GetLoopName())});
        }
    }

    out.choiceActive = m_sptCtrl->IsSelecting() ? 1 : 0;
    if (out.choiceActive != 0) {
        for (int i = 0; i < m_sptCtrl->GetSelect().GetSelTextCount(); ++i) {
            const char* label = m_sptCtrl->GetSelText(i);
            // A missing label is stored as an empty one, so that the labels after it keep their
            // positions.
            out.choiceLabels.push_back(label != nullptr ? label : "");
        }
    }
    // The whole condition selects 1 or 0: an open choice gives 0, otherwise any one of the three
    // waits gives 1. Which wait it was is not kept, so a wait for text or sound is loaded as a
    // wait for a click.
    out.waiting = out.choiceActive == 0 && (GetWait(WAIT_CLICK) || GetWait(WAIT_TEXT) || GetWait(WAIT_SOUND)) ? 1 : 0;
    return true;
}

// True means that the slot file was written; the result of the system save that follows is not
// passed on.
bool CKuvApp::SaveData(int slot, const char* commentPrefix)
{
    SAVE_SLOT save;
    if (!MakeSaveData(commentPrefix, save)) return false;
    if (!GetSaveSlots().WriteFile(slot, BuildSaveSlotFile(save))) {
        WriteErrLog("CKuvApp::SaveData(){ %s not written }\n", GetSaveSlots().Path(slot).c_str());
        return false;
    }
    SaveSysData();
    return true;
}

// Needs a game that has just been reset, because backlog entries are added to those already there.
// It fails only without a script control; a picture that does not load is logged and the rest
// continues.
bool CKuvApp::LoadData(const SAVE_SLOT& save, int32_t fadeMs)
{
    if (!m_sptCtrl) return false;
    if (save.hasHeader) {
        m_sptCtrl->SetInfo(save.title.c_str());
        if (m_backLog) {
            for (const SAVE_BACKLOG_ENTRY& entry : save.backlog) {
                const CBackLog::tag_LOG_INFO info{entry.text, entry.voice};
                m_backLog->Add(&info);
            }
        }
    }

    for (const std::string& locals : save.locals) {
        std::string block(4, '\0');
        const uint32_t size = static_cast<uint32_t>(locals.size());
        // Writes the length that MakeSaveData dropped, lowest byte first: 300 bytes of locals give
        // 2C 01 00 00 in front.
        for (int i = 0; i < 4; ++i) block[static_cast<size_t>(i)] = static_cast<char>(size >> (8 * i));
        block += locals;
        m_sptCtrl->GetVariables().LoadLocals(block.data(), static_cast<uint32_t>(block.size()), nullptr);
    }

    CSptGraphics& graphics = m_sptCtrl->GetGraphics();
    std::vector<int> drawn;
    for (const SAVE_IMAGE& image : save.images) {
        if (!graphics.LoadGraphicEv(image.slot, image.x, image.y, image.fileName.c_str(), image.value)) {
            WriteErrLog("CKuvApp::LoadData(){ LoadGraphicEv( %d, %s ) == false }\n", image.slot,
                        image.fileName.c_str());
            continue;
        }
        graphics.SetRate(image.slot, image.rate);
        // A slot goes into the draw list once even if the record names it twice, and a picture
        // that failed to load has already been skipped.
        if (image.drawn == 1 && std::find(drawn.begin(), drawn.end(), image.slot) == drawn.end()) {
            drawn.push_back(image.slot);
        }
    }
    // The back buffer is cleared before the draw so that nothing older shows through. A record
    // with pictures but none marked drawn still gets here, with an empty list.
    if (!save.images.empty()) {
        if (m_backBuffer != nullptr) m_backBuffer->Fill(0, 0, 0, 0);
        graphics.GrpDraw(fadeMs, drawn.data(), static_cast<int>(drawn.size()));
    }

    if (save.hasPosition) {
        // The frames were restored before the reset (LoadSlot), so a missing script changed
        // nothing; the rest of the position follows here.
        const SAVE_POSITION& position = save.position;
        m_sptCtrl->SetLabel(position.label.empty() ? nullptr : position.label.c_str());
        m_sptCtrl->SetZoomEnable(position.zoomAllowed);
        EndStretchMode(0, position.zoomAllowed);
        if (position.mesWndOpen != 0 && !position.text.empty()) {
            SetMessage(position.text.c_str(), false, true, true, true, true, false);
            if (IsUpdate()) Redraw();
            SetWait(WAIT_CLICK, false);
        } else {
            CloseMesWnd();
        }
        // Set after the message has been shown, so the saved count is the one that stands.
        m_sptCtrl->GetReadTracker().SetStepCounter(position.steps);
    }

    if (save.hasChoice) {
        m_sptCtrl->SetSelGrp(save.choiceGraphic.empty() ? nullptr : save.choiceGraphic.c_str());
        for (const SAVE_CHOICE_BUTTON& button : save.choiceButtons) {
            m_sptCtrl->SetSelBtn(button.index, button.x, button.y, button.caption.c_str());
            m_sptCtrl->EnableSelBtn(button.index, button.enabled != 0);
        }
    }

    // Only music that was playing in a loop comes back; effects and voices were of the moment.
    CSptSound& sound = m_sptCtrl->GetSound();
    for (const SAVE_SOUND& entry : save.sounds) {
        if (entry.channel == org::SND_VOICE || entry.playing == 0 || entry.looping == 0) continue;
        // A sound comes either as one file or as an intro and loop pair; an empty file name
        // selects the pair.
        if (!entry.file.empty()) {
            sound.PlaySound(entry.channel, entry.slot, entry.file.c_str(), 0, true);
        } else {
            sound.PlaySound2(entry.channel, entry.slot, entry.intro.c_str(), entry.loop.c_str(), 0, true);
        }
    }

    if (save.choiceActive != 0) {
        for (size_t i = 0; i < save.choiceLabels.size(); ++i) {
            if (!save.choiceLabels[i].empty()) m_sptCtrl->SetSelText(static_cast<int>(i), save.choiceLabels[i].c_str());
        }
        // The count includes empty labels: with three labels and the middle one empty, texts 0 and
        // 2 are set and the choice starts with 3.
        m_sptCtrl->StartSelect(static_cast<int>(save.choiceLabels.size()));
    }
    // The final word on the click wait, replacing what the message step above set.
    SetWait(WAIT_CLICK, save.waiting != 0);

    AddUpdateRect(nullptr);
    SaveSysData();
    return true;
}

// Does nothing while a save is being loaded or saving is disabled, so a choice started during a
// load leaves the slot alone. Failures go only to the log, as the player did not ask for this
// save.
void CKuvApp::AutoSave(int slot, const char* commentPrefix)
{
    if (m_loadingSave || !IsMenuEnabled(1)) return;
    if (!SaveData(slot, commentPrefix)) WriteErrLog("CKuvApp::AutoSave(){ SaveData( %d ) == false }\n", slot);
}

void CKuvApp::QuickSave()
{
    if (!IsMenuEnabled(1)) return;
    if (m_config.dlgQuickSave != 0 &&
        MessageBox("クイックセーブしますか？", plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION) != plat::ID_YES) {
        return;
    }
    SAVE_SLOT save;
    // The record is complete before the rotation begins, so a game that cannot be captured leaves
    // the existing quick saves as they were.
    if (!MakeSaveData(nullptr, save) || !GetSaveSlots().RotateQuickSaves(BuildSaveSlotFile(save))) {
        WriteErrLog("CKuvApp::QuickSave(){ not saved }\n");
        MessageBox("クイックセーブできませんでした。", plat::MB_OK_ONLY | plat::MB_ICON_WARNING);
        return;
    }
    SaveSysData();
    // The sound says the save is there, so it comes only after it is.
    const KUV_CONFIG& config = m_config;
    if (config.playSeQsave != 0 && config.sound[SND_CH_ALL].use != 0 && config.sound[SND_CH_SE].use != 0 &&
        config.sound[SND_CH_ALL].mute == 0 && config.sound[SND_CH_SE].mute == 0 && m_quickSaveSound) {
        if (ISound* sound = m_quickSaveSound->Get(0)) {
            // The volume is taken at each play, so a setting changed since the sound was created
            // takes effect.
            sound->SetVolume(GetVolume(SND_CH_SE));
            sound->Play(0, false);
        }
    }
}

void CKuvApp::QuickLoad()
{
    if (!IsMenuEnabled(2)) return;
    if (!GetSaveSlots().SaveFileExists(SAVE_SLOT_QUICK_FIRST)) {
        // The player pressed the key: silence would look like a key that does not work.
        MessageBox("クイックセーブデータがありません。", plat::MB_OK_ONLY | plat::MB_ICON_INFO);
        return;
    }
    if (m_config.dlgQuickLoad != 0 &&
        MessageBox("クイックロードしますか？", plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION) != plat::ID_YES) {
        return;
    }
    // Checked again because the state of the menu may have changed while the question was on
    // screen.
    if (!IsMenuEnabled(2)) return;
    // The game left behind is kept whether or not saving is on, so that the quick load can be
    // undone; a failure is logged and does not stop the load the player asked for.
    if (!SaveData(SAVE_SLOT_QUICK_LOAD, "－クイックロード時のデータ－\n")) {
        WriteErrLog("CKuvApp::QuickLoad(){ SaveData( %d ) == false }\n", SAVE_SLOT_QUICK_LOAD);
    }
    LOAD_REQUEST request;
    request.slot = SAVE_SLOT_QUICK_FIRST;
    request.fadeMs = 500;
    // Posted only after the copy above has been attempted, so that the copy holds the game being
    // left and not the one being loaded.
    PostLoad(request);
}

}  // namespace kuv
