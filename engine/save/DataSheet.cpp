/*
 * Answers a window's questions about a paged grid of save slots and acts on clicks in it. A page
 * and row become one slot number, eight rows to a page, and the methods taking a pair reject it
 * through IsRow before touching a slot. Loading takes two steps: OnSlot records a pending slot,
 * and OnClosed turns it into the chosen one, so the choice is valid only after closing. Saving
 * goes straight through the ISaveWriter. Save contents are read again on every request, never
 * cached here.
 */
#include "engine/save/DataSheet.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/graphics/Markup.h"
#include "platform/GameWindow.h"

namespace kuv {

namespace {

// This is a count, while the two constants below are zero-based page indexes, so the last valid
// page in load mode is 11.
constexpr int kLoadPages = 12;
constexpr int kQuickPage = 10;
constexpr int kAutoPage = 11;
// A SYSTEMTIME: eight little-endian u16.
constexpr size_t kSaveTimeBytes = 16;

uint16_t GetU16(const std::string& bytes, size_t offset)
{
    // Each byte passes through uint8_t first, because a negative char would sign-extend and
    // overwrite the high bits. Bytes E8 07 give 0x07E8, which is 2024. The caller ensures that
    // offset + 1 is inside the string.
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                                 static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

bool DecodeTime(const std::string& block, SAVE_TIME& time)
{
    // The exact size check keeps all the fixed offsets below in range. On false, time is left
    // untouched.
    if (block.size() != kSaveTimeBytes) return false;
    time.year = GetU16(block, 0);
    time.month = GetU16(block, 2);
    time.dayOfWeek = GetU16(block, 4);
    time.day = GetU16(block, 6);
    time.hour = GetU16(block, 8);
    time.minute = GetU16(block, 10);
    time.second = GetU16(block, 12);
    time.milliseconds = GetU16(block, 14);
    return true;
}

// Newer by the calendar fields only: day of week and milliseconds do not order saves.
bool IsNewer(const SAVE_TIME& a, const SAVE_TIME& b)
{
    const uint16_t left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const uint16_t right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (size_t i = 0; i < sizeof left / sizeof left[0]; ++i) {
        // The first differing field decides, from year down to second: 2024/02/01 against
        // 2024/01/31 is settled by the month, and the day is not compared.
        if (left[i] != right[i]) return left[i] > right[i];
    }
    return false;
}

std::string FormatTime(const SAVE_TIME& time)
{
    char text[64];
    // The trailing space separates the time from the title that Row appends.
    std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d ", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

// A Yes/No question; anything but Yes (or no way to ask) counts as No.
bool AskYes(const plat::DataSheetMessage& message, const char* text)
{
    return message && message("確認", text, plat::MB_YESNO_BUTTONS | plat::MB_ICON_QUESTION) == plat::ID_YES;
}

void Warn(const plat::DataSheetMessage& message, const std::string& caption, const char* text)
{
    if (message) message(caption.c_str(), text, plat::MB_OK_ONLY | plat::MB_ICON_WARNING);
}

}  // namespace

// Both slots and writer are held by reference, so they must outlive the sheet.
CDataSheet::CDataSheet(std::string caption, int mode, const CSaveSlots& slots, ISaveWriter& writer, bool confirmSave,
                       bool confirmLoad)
    : m_caption(std::move(caption)),
      m_mode(mode == MODE_LOAD ? MODE_LOAD : MODE_SAVE),
      m_slots(slots),
      m_writer(writer),
      m_confirmSave(confirmSave),
      m_confirmLoad(confirmLoad)
{
}

int CDataSheet::PageCount() const
{
    return IsLoadMode() ? kLoadPages : kPlayerPages;
}

std::string CDataSheet::PageText(int page) const
{
    if (page < 0 || page >= PageCount()) return std::string();
    // Save mode never gets this far with page 10 or 11, since its PageCount of 10 has already
    // rejected them.
    if (page == kQuickPage) return "Quick";
    if (page == kAutoPage) return "Auto";
    char text[32];
    std::snprintf(text, sizeof text, "Page %2d", page + 1);
    return text;
}

int CDataSheet::FirstPage() const
{
    // A value below 0 also means that newestTime holds nothing yet, so it is tested before the
    // times are compared.
    int newest = -1;
    SAVE_TIME newestTime;
    for (int slot = 0; slot < SAVE_SLOT_PLAYER_COUNT; ++slot) {
        org::CBuffer block;
        if (!m_slots.ReadSaveBlock(slot, SAVE_BLOCK_TIME, block)) continue;
        SAVE_TIME time;
        if (!DecodeTime(std::string(block.GetBuffer(), block.GetLength()), time)) continue;
        // Strictly newer only: on equal times the lower slot, seen first, stays.
        if (newest < 0 || IsNewer(time, newestTime)) {
            newest = slot;
            newestTime = time;
        }
    }
    // Slot 17 gives page 2, and slot 79 gives page 9.
    return newest < 0 ? 0 : newest / 8;
}

std::string CDataSheet::CloseText() const
{
    return "閉じる";
}

bool CDataSheet::IsRow(int page, int row) const
{
    return page >= 0 && page < PageCount() && row >= 0 && row < plat::kDataSheetRows;
}

plat::DataSheetRow CDataSheet::Row(int page, int row)
{
    plat::DataSheetRow result;
    if (!IsRow(page, row)) return result;
    const int slot = Slot(page, row);
    if (!m_slots.SaveFileExists(slot)) {
        result.dateText = "NO DATA";
        return result;
    }
    result.hasSave = true;
    result.editEnabled = true;

    // One read of the file serves every field; a block that cannot be read leaves its field empty.
    std::string file;
    // A file that exists but cannot be read still shows as an editable save, with its texts and
    // thumbnail empty.
    if (!m_slots.ReadFile(slot, file)) return result;
    std::string block;
    // A thumbnail of any other size is dropped, so the window gets either a full picture or none.
    if (ReadSaveBlockBytes(file, SAVE_BLOCK_THUMBNAIL, block) && block.size() == kSaveThumbnailBytes) {
        result.thumbnail.assign(block.begin(), block.end());
    }
    SAVE_TIME time;
    if (ReadSaveBlockBytes(file, SAVE_BLOCK_TIME, block) && DecodeTime(block, time)) {
        result.dateText = FormatTime(time);
    }
    // The title is appended, so when the time cannot be decoded it stands alone.
    if (ReadSaveBlockBytes(file, SAVE_BLOCK_TITLE, block)) result.dateText += block;
    if (ReadSaveBlockBytes(file, SAVE_BLOCK_COMMENT, block)) {
        // The comment ends at its first NUL; without one, find returns npos and substr keeps the
        // whole block.
        result.comment = block.substr(0, block.find('\0'));
        // Automatic saves take the message text, whose breaks are markup; the stored comment
        // keeps them.
        result.shownComment = BreaksToLineFeeds(result.comment.data(), static_cast<int>(result.comment.size()));
    }
    return result;
}

bool CDataSheet::CanHighlight(int page, int row)
{
    if (!IsRow(page, row)) return false;
    // Save mode allows empty slots as well, since they can be saved into.
    return !IsLoadMode() || m_slots.SaveFileExists(Slot(page, row));
}

bool CDataSheet::OnSlot(int page, int row, const plat::DataSheetMessage& message)
{
    if (!IsRow(page, row)) return false;
    const int slot = Slot(page, row);
    const bool hasSave = m_slots.SaveFileExists(slot);

    if (IsLoadMode()) {
        if (!hasSave) return false;
        if (m_confirmLoad && !AskYes(message, "ロードしますか？")) return false;
        // Only recorded here; OnClosed decides whether it counts.
        m_pendingSlot = slot;
        return true;
    }

    if (m_confirmSave && !AskYes(message, hasSave ? "上書きしますか？" : "セーブしますか？")) return false;
    if (!m_writer.SaveData(slot)) Warn(message, m_caption, "セーブできませんでした。");
    // False after a successful save too: true is returned only for a load choice, which closes the
    // sheet.
    return false;
}

bool CDataSheet::OnEditComment(int page, int row, const std::string& comment, const plat::DataSheetMessage& message)
{
    if (!IsRow(page, row)) return false;
    // SetSaveComment needs the slot's file, so a save removed since the row was read fails here too.
    if (!m_slots.SetSaveComment(Slot(page, row), CutAtCharBoundary(comment, kSaveCommentBytes))) {
        Warn(message, m_caption, "コメントを保存できませんでした。");
        return false;
    }
    return true;
}

// Advances at most one state per call, so it must be polled. Ticks of held, up, down, up return
// false, false, false, true. The last state is never left, so later ticks with the button up
// return true again.
bool CDataSheet::OnGestureTick(bool rightButtonDown)
{
    // Up, down, up: a button still held when the sheet opened has to be let go first.
    switch (m_gesture) {
    case 0:
        if (!rightButtonDown) m_gesture = 1;
        return false;
    case 1:
        if (rightButtonDown) m_gesture = 2;
        return false;
    default:
        return !rightButtonDown;
    }
}

void CDataSheet::OnClosed(int page)
{
    // The pending slot counts only if the sheet closes on that slot's own page. Slot 85 is kept
    // when page is 10 (slots 80 to 87), but closing on page 9 yields -1.
    const bool onPage = page >= 0 && m_pendingSlot >= Slot(page, 0) && m_pendingSlot < Slot(page, 0) + 8;
    m_chosenSlot = onPage ? m_pendingSlot : -1;
}

}  // namespace kuv
