/*
 * Runs a script in timer ticks: a tick either serves the open choice or executes lines until one
 * yields, fails or stops the interpreter. The scripts form a stack of frames, each owning its
 * text; the decoder reads the top frame's text, and a frame that is covered keeps its label,
 * offset and step count for its return. Loading replaces the top frame, while a global call pushes
 * one. Saving writes names, labels and offsets but no text, so restoring reads the script files
 * again. Whenever a frame's text is deleted, the decoder has to be detached from it or given
 * another.
 */
#include "engine/script/SptCtrl.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/ErrLog.h"
#include "engine/screens/GmHost.h"
#include "engine/script/SptHost.h"

namespace kuv {

namespace {

// Least significant byte first, whatever the machine's own order: bytes 01 02 00 00 give 513. A
// short read leaves value untouched.
bool ReadU32(org::IArchive& stream, uint32_t& value)
{
    uint8_t bytes[4] = {};
    if (stream.Read(bytes, 4) != 4) return false;
    value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
            static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return true;
}

// A field of length bytes; the length is checked against what the stream still holds, so a
// corrupt length cannot ask for a huge allocation.
bool ReadBytes(org::IArchive& stream, uint32_t length, std::string& value)
{
    const uint32_t position = stream.GetPosition();
    const uint32_t total = stream.GetLength();
    // Comparing with the difference avoids a sum that could wrap, and the first test keeps the
    // difference from going below zero. With 100 bytes in total and position 90, a length of 10
    // passes and 11 is refused.
    if (position > total || length > total - position) return false;
    value.assign(length, '\0');
    return length == 0 || stream.Read(value.data(), length) == length;
}

bool WriteU32(org::IArchive& stream, uint32_t value)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                              static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    return stream.Write(bytes, 4) == 4;
}

// Writes the length and then the bytes without a terminator, as ReadU32 and ReadBytes expect them.
// "ab" takes 6 bytes, an empty text just the 4 of its length.
bool WriteText(org::IArchive& stream, const std::string& text)
{
    if (!WriteU32(stream, static_cast<uint32_t>(text.size()))) return false;
    return text.empty() || stream.Write(text.data(), static_cast<uint32_t>(text.size())) == text.size();
}

}  // namespace

// The decoder reports back to this object, and the graphics keep working with the address of
// m_select, so neither may use them after this object is gone.
CSptCtrl::CSptCtrl()
{
    CSptDec::SetHost(this);
    GetGraphics().SetSelect(&m_select);
}

CSptCtrl::~CSptCtrl()
{
    DeleteAllFrames();
}

// On failure the interpreter is left stopped with no frame, since both are cleared before the
// steps that can fail.
bool CSptCtrl::Initialize(int slotCount)
{
    // The slots are given back and made anew; sounds keep playing (ReleaseAll stops them).
    m_bRun = 0;
    m_select.Release();
    DeleteAllFrames();
    if (!m_graphics.Initialize(slotCount)) return false;
    if (!CSptDec::Initialize()) return false;
    m_sound.ApplySettings();
    return true;
}

// Frames and m_bRun are left alone, so this does not end the script by itself.
void CSptCtrl::ReleaseAll()
{
    m_graphics.ReleaseAll();
    m_sound.ReleaseAll();
    if (m_select.IsSelectActive()) m_select.Release();
}

// A result of 1 means go on with the next line and -1 means an error. Anything else ends the tick
// quietly, and the next tick carries on from there. An open choice is served before the break
// test, so a break does not hold it up.
void CSptCtrl::TimerProc()
{
    if (m_bRun == 0) return;
    if (m_select.IsSelectActive()) {
        ServeSelect();
        return;
    }
    if (IsBreak()) return;
    int result = 1;
    // A line may stop the interpreter (the game has ended): the lines after it do not run, and
    // whatever the decoder finds after it is no error of the script.
    while (result == 1 && m_bRun != 0) result = NextCmd();
    if (result != -1 || m_bRun == 0) return;
    WriteErrLog("err = CSptCtrl::TimerProc(){ CSptDec::NextCmd() }\n");
    StopOnError();
}

// The frames stay on the stack. With m_bRun at 0, later ticks return at once.
void CSptCtrl::StopOnError()
{
    ShowKey("ERR_RUN_SPT_CMD");
    m_bRun = 0;
}

// While the window is inactive the choice stays open and untouched. Once Update has closed it, the
// chosen option's label becomes the jump target in the current script.
void CSptCtrl::ServeSelect()
{
    IGmHost* host = m_select.GetHost();
    if (!host->IsWindowActive()) return;
    m_select.Update();
    if (!m_select.IsSelectActive()) {
        const int chosen = m_select.GetChosen();
        const char* label = m_select.GetSelText(chosen);
        // Going on with the line after the Select would run the script down a path the player
        // never chose: an option without a target stops the interpreter like a failing line.
        bool jumped = false;
        if (label == nullptr || label[0] == '\0') {
            WriteErrLog("CSptCtrl::TimerProc(){ option %d has no label }\n", chosen);
        } else if (!JumpLabel(label)) {
            WriteErrLog("CSptCtrl::TimerProc(){ JumpLabel( %s ) == false }\n", label);
        } else {
            jumped = true;
        }
        // Released only now because label was obtained from m_select and is used by the jump and
        // the log above.
        m_select.Release();
        if (!jumped) {
            StopOnError();
            return;
        }
        host->OnClick();
    }
}

// The labels must already be set, as count tells the choice how many options it has. The host
// hears of the choice only once it has really started.
bool CSptCtrl::StartSelect(int count)
{
    SEL_INFO info;
    info.count = count;
    if (!m_select.Initialize(&info)) {
        WriteErrLog("CSptCtrl::StartSelect(){ m_CSelect.Initialize( &info ) == false }\n");
        return false;
    }
    if (!m_select.Start()) {
        WriteErrLog("CSptCtrl::StartSelect(){ m_CSelect.Start() == false }\n");
        return false;
    }
    if (ISptHost* host = GetAppHost()) host->OnSelectStarted();
    return true;
}

bool CSptCtrl::GetSelBtn(int index, SEL_BTN& out) const
{
    const SEL_BTN* record = m_select.GetSelBtn(index);
    if (record == nullptr) return false;
    out = *record;
    return true;
}

// Reads a script into a new frame that the caller owns, or returns null. The stack and the decoder
// are not touched, so a failed load leaves the running script as it was.
SPT_FRAME* CSptCtrl::LoadFrame(const char* name, const char* label, uint32_t offset)
{
    if (name == nullptr) return nullptr;
    IFile* file = FileOpen(name, 0);
    if (file == nullptr) {
        WriteErrLog("CSptCtrl::LoadFrame(){ FileOpen( %s ) == NULL }\n", name);
        return nullptr;
    }
    std::unique_ptr<SPT_FRAME> frame(new (std::nothrow) SPT_FRAME);
    const uint32_t length = file->GetLength();
    // One byte more than the file is allocated for the terminator. UINT32_MAX is refused because
    // length + 1 would wrap to 0, and an empty file counts as unreadable.
    bool ok = frame != nullptr && length != 0 && length != UINT32_MAX && frame->text.Alloc(length + 1);
    if (ok) {
        char* text = frame->text.GetBuffer();
        // The clamp keeps the memset inside the buffer even if Read reports more than was asked
        // for. For a file of 100 bytes, a full read clears 1 byte and a read of 60 clears 41.
        const uint32_t got = std::min(file->Read(text, length), length);
        ok = got != 0;
        // A short read ends the text where the data ends.
        std::memset(text + got, 0, length + 1 - got);
    }
    FileClose(file);
    if (!ok || offset > length + 1) {
        WriteErrLog("CSptCtrl::LoadFrame(){ %s unreadable or offset %u past its end }\n", name, offset);
        return nullptr;
    }
    frame->name = name;
    frame->label = label != nullptr ? label : "";
    frame->resumeOffset = offset;
    return frame.release();
}

// Needs a current frame. Comments are stripped in the frame's own buffer before the decoder gets
// it, because resume offsets are measured by the decoder in the stripped text. An offset it
// refuses leaves it without a position.
void CSptCtrl::PositionNowFrame()
{
    char* text = m_pNowFrame->text.GetBuffer();
    const uint32_t size = m_pNowFrame->text.GetLength();
    StripComment(text, size);
    SetText(text, size);
    if (!SetPosition(m_pNowFrame->resumeOffset)) ClearPosition();
    // A choice belongs to the text it was offered in.
    if (m_select.IsSelectActive()) m_select.Release();
}

// Takes over frame in every case: it goes on the list or is deleted, so the caller must not free
// it after a failure.
bool CSptCtrl::EnterFrame(SPT_FRAME* frame, const char* label)
{
    if (!m_frames.AddTail(frame)) {
        delete frame;
        WriteErrLog("CSptCtrl::PushScript(){ m_FrameList.AddTail() == false }\n");
        return false;
    }
    // The list holds frame now; the one below it is left.
    if (m_pNowFrame != nullptr) {
        // The state of the frame being left has to be taken while the decoder still points into
        // its text. A negative line start keeps the old offset, and the step maximum only grows: a
        // stored 40 stays 40 when the counter is at 12.
        if (const READ_LABEL* record = m_readTracker.GetCurrentRecord()) m_pNowFrame->label = record->label;
        const int64_t lineStart = GetLineStartOffset();
        if (lineStart >= 0) m_pNowFrame->resumeOffset = static_cast<uint32_t>(lineStart);
        m_pNowFrame->stepMaximum = std::max(m_pNowFrame->stepMaximum, m_readTracker.GetStepCounter());
    }
    m_pNowFrame = frame;
    PositionNowFrame();
    SetLabel(label);
    return true;
}

// The depth is tested before the file is opened, and a failure at either point leaves the current
// frame running.
bool CSptCtrl::PushScript(const char* name, const char* label, uint32_t offset)
{
    if (GetFrameCount() >= kMaxFrames) {
        WriteErrLog("CSptCtrl::PushScript(){ frames >= %d }\n", kMaxFrames);
        return false;
    }
    SPT_FRAME* frame = LoadFrame(name, label, offset);
    if (frame == nullptr) return false;
    return EnterFrame(frame, label);
}

// True means that a script is there to go on with, not just that one was removed. From two frames
// it returns true with one left; from one it returns false with the stack empty.
bool CSptCtrl::PopScript()
{
    if (m_frames.IsEmpty()) return false;
    delete m_frames.GetTail()->value;
    m_frames.RemoveAt(m_frames.GetTailPosition());
    m_pNowFrame = nullptr;
    // The decoder must not keep pointing into the deleted text.
    SetText(nullptr, 0);
    if (m_frames.IsEmpty()) return false;
    m_pNowFrame = m_frames.GetTail()->value;
    PositionNowFrame();
    // Copied first because SetLabel assigns to the very field this text comes from.
    const std::string label = org::ToStdString(m_pNowFrame->label);
    SetLabel(label.c_str());
    m_readTracker.SetStepCounter(m_pNowFrame->stepMaximum);
    return true;
}

// The new script is read before the old frame is popped, so a missing file does not cost the
// running one. The depth stays the same, or becomes 1 when the stack was empty.
bool CSptCtrl::LoadScript(const char* name, const char* label, uint32_t offset)
{
    SPT_FRAME* frame = LoadFrame(name, label, offset);
    if (frame == nullptr) return false;
    PopScript();   // an empty stack is fine
    return EnterFrame(frame, label);
}

// The push comes first because JumpLabel searches only the current frame's text. A null label is
// refused before the stack changes.
bool CSptCtrl::CallGlobal(const char* label)
{
    if (label == nullptr) return false;
    if (!PushScript(kGlobalScript, nullptr, 0)) return false;
    return JumpLabel(label);
}

bool CSptCtrl::JumpLabel(const char* label)
{
    if (label == nullptr || m_pNowFrame == nullptr || GetText() == nullptr) return false;
    // Only a label line counts: the same name inside a message or an argument is no target.
    const int64_t found = FindLabel(label);
    if (found < 0 || !SetPosition(static_cast<uint32_t>(found))) {
        ShowKey("ERR_FIND_LABEL");
        WriteErrLog("err Jump label %s - [%s]\n", org::ToStdString(m_pNowFrame->name).c_str(), label);
        return false;
    }
    return true;
}

// The tracker gets the script's name together with the label, so a frame must be current before
// its label is set. A null label goes to the tracker as null but is kept in the frame as an empty
// text.
bool CSptCtrl::SetLabel(const char* label)
{
    const std::string name = m_pNowFrame != nullptr ? org::ToStdString(m_pNowFrame->name) : std::string();
    m_readTracker.SetLabel(name.c_str(), label);
    if (m_pNowFrame != nullptr) m_pNowFrame->label = label != nullptr ? label : "";
    return true;
}

// Writes the frame count and then name, label and offset from the bottom frame up. Only the top
// offset is refreshed here, as EnterFrame recorded the lower ones when they were covered. A single
// frame named "ab" without a label takes 18 bytes: 4 + 6 + 4 + 4.
bool CSptCtrl::SaveState(org::CArchive* archive)
{
    org::IArchive* stream = archive != nullptr ? archive->GetStream() : nullptr;
    if (stream == nullptr || m_pNowFrame == nullptr) {
        WriteErrLog("CSptCtrl::SaveState(){ archive == NULL || m_pNowFrame == NULL }\n");
        return false;
    }
    const int64_t lineStart = GetLineStartOffset();
    if (lineStart >= 0) m_pNowFrame->resumeOffset = static_cast<uint32_t>(lineStart);

    bool ok = WriteU32(*stream, static_cast<uint32_t>(m_frames.GetCount()));
    for (auto* node = m_frames.GetHead(); ok && node != nullptr; node = node->next) {
        const SPT_FRAME& frame = *node->value;
        ok = WriteText(*stream, org::ToStdString(frame.name)) && WriteText(*stream, org::ToStdString(frame.label)) &&
             WriteU32(*stream, frame.resumeOffset);
    }
    if (!ok) WriteErrLog("CSptCtrl::SaveState(){ Write() == 0 }\n");
    return ok;
}

bool CSptCtrl::LoadState(org::CArchive* archive)
{
    org::IArchive* stream = archive != nullptr ? archive->GetStream() : nullptr;
    if (stream == nullptr) {
        WriteErrLog("CSptCtrl::LoadState(){ archive == NULL }\n");
        return false;
    }
    struct Saved {
        std::string name;
        std::string label;
        uint32_t offset = 0;
    };
    std::vector<Saved> saved;
    uint32_t count = 0;
    // The stack never holds more, so such a block is damaged: reading its scripts first would
    // only keep the game frozen while it is refused.
    bool ok = ReadU32(*stream, count) && count <= static_cast<uint32_t>(kMaxFrames);
    for (uint32_t i = 0; ok && i < count; ++i) {
        Saved item;
        uint32_t length = 0;
        // A name must not be empty, since it is the file to read again; an empty label is valid
        // and stands for none.
        ok = ReadU32(*stream, length) && length != 0 && ReadBytes(*stream, length, item.name) &&
             ReadU32(*stream, length) && ReadBytes(*stream, length, item.label) &&
             ReadU32(*stream, item.offset);
        if (ok) saved.push_back(std::move(item));
    }
    if (!ok || saved.empty()) {
        WriteErrLog("CSptCtrl::LoadState(){ bad frame block }\n");
        return false;
    }

    // Every script is read before the stack is touched: a save is restored whole or not at all.
    std::vector<std::unique_ptr<SPT_FRAME>> frames;
    for (const Saved& item : saved) {
        const char* label = item.label.empty() ? nullptr : item.label.c_str();
        frames.emplace_back(LoadFrame(item.name.c_str(), label, item.offset));
        if (frames.back() == nullptr) {
            WriteErrLog("CSptCtrl::LoadState(){ LoadFrame( %s ) == NULL }\n", item.name.c_str());
            return false;
        }
    }
    DeleteAllFrames();
    for (size_t i = 0; i < frames.size(); ++i) {
        const char* label = saved[i].label.empty() ? nullptr : saved[i].label.c_str();
        // Entering from the bottom up makes the last saved frame the running one. release() hands
        // each frame over to EnterFrame.
        if (!EnterFrame(frames[i].release(), label)) return false;
    }
    return true;
}

// The list holds plain pointers, so the frames are deleted before the nodes go. The decoder is
// detached as well, because its text went with them.
void CSptCtrl::DeleteAllFrames()
{
    for (auto* node = m_frames.GetHead(); node != nullptr; node = node->next) delete node->value;
    m_frames.RemoveAll();
    m_pNowFrame = nullptr;
    SetText(nullptr, 0);
}

void CSptCtrl::ShowKey(const char* key)
{
    if (m_appHost != nullptr) m_appHost->ShowKeyMessage(key);
}

void CSptCtrl::OnCountStep()
{
    m_readTracker.CountStep();
}

void CSptCtrl::OnLabel(const char* name)
{
    SetLabel(name);
}

bool CSptCtrl::OnCallGlobal(const char* name)
{
    return CallGlobal(name);
}

void CSptCtrl::OnMessage(const char* text, int length)
{
    if (m_appHost != nullptr) m_appHost->SetMessage(text, length);
}

// The system save is written at once on each report, not put off until the game is saved.
void CSptCtrl::OnGlobalAssigned()
{
    if (m_appHost != nullptr) m_appHost->WriteSystemSave();
}

}  // namespace kuv
