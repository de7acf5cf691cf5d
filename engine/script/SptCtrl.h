// CSptCtrl: the engine's script control. On top of the decoder it keeps the stack of script
// frames (so the common script "glo" can be called like a subroutine), finds labels, runs the
// interpreter one tick at a time, stops on a failing line and stores its frame stack in saves.
// The command table and its handlers come from CSptCmd.
#pragma once

#include <cstdint>

#include "engine/data/CurrentDir.h"
#include "engine/screens/Select.h"
#include "engine/script/SptCmd.h"
#include "engine/script/SptFrame.h"
#include "engine/script/SptSound.h"
#include "engine/script/Variables.h"
#include "foundation/Archive.h"
#include "foundation/ErrCode.h"
#include "foundation/List.h"
#include "foundation/String.h"

namespace kuv {

class CSptCtrl : public CSptCmd, public CCurrentDir, public org::CErrCode, public ISptDecHost {
public:
    // The common script that "#label" lines call into.
    static constexpr const char* kGlobalScript = "glo";

    CSptCtrl();
    ~CSptCtrl() override;

    // Stops the interpreter, releases everything held (ReleaseAll), deletes every frame, makes
    // slotCount empty image slots and builds the command list. False when the slots or the
    // command list cannot be made.
    bool Initialize(int slotCount);
    // Gives back what the running game holds: every slot image (their records return to the
    // default) and an open choice. Used before a title return or a load.
    void ReleaseAll();

    bool Run() { m_bRun = 1; return true; }
    bool Stop() { m_bRun = 0; return true; }
    bool IsRunning() const { return m_bRun != 0; }

    // One tick: NextCmd while it asks to go on. A failing line shows "ERR_RUN_SPT_CMD" and stops
    // the interpreter. While a choice is open the tick only serves it (even on a break); when
    // the player has chosen, it jumps to the option's label. A chosen option without a label, or
    // whose label is missing from the script, is a script error like a failing line.
    void TimerProc();

    // ---- the choice (the choice screen is the member m_select) ----
    bool SetSelGrp(const char* fileName) override { return m_select.SetSelGrp(fileName); }
    bool SetSelBtn(int index, int32_t x, int32_t y, const char* caption) override
    {
        return m_select.SetSelBtn(index, x, y, caption);
    }
    bool EnableSelBtn(int index, bool enable) override { return m_select.EnableSelBtn(index, enable); }
    bool SetSelText(int index, const char* label) override { return m_select.SetSelText(index, label); }
    // For the save writer: the button image, the records and the labels.
    const char* GetSelGrp() const { return m_select.GetSelGrp().GetBuf(); }
    int GetSelBtnCount() const { return m_select.GetSelBtnCount(); }
    // False for an index outside the records or an empty record.
    bool GetSelBtn(int index, SEL_BTN& out) const;
    // Null for an index outside the labels.
    const char* GetSelText(int index) const { return m_select.GetSelText(index); }
    // Puts a choice of count options on screen. False when it could not be initialised or
    // started.
    bool StartSelect(int count) override;
    CSelect& GetSelect() { return m_select; }
    // Whether a choice is on screen, waiting for the player.
    bool IsSelecting() const { return m_select.IsSelectActive(); }

    // Reads script name through the search folders into a new frame resuming at offset. Null
    // when the name is null, the file is missing, empty or unreadable, or offset lies past the
    // text and its NUL.
    SPT_FRAME* LoadFrame(const char* name, const char* label, uint32_t offset);

    // The deepest the frame stack may grow (kMaxSptFrames).
    static constexpr int kMaxFrames = kMaxSptFrames;

    // Puts the script on top of the stack (the frame left keeps its line start as resume
    // offset). False, with nothing changed, when the script cannot be read or the stack holds
    // kMaxFrames frames already.
    bool PushScript(const char* name, const char* label, uint32_t offset);
    // Deletes the top frame and goes on in the one below. False when there was no frame or none
    // is left.
    bool PopScript() override;
    // Replaces the top frame (the frames below stay). The new script is read first, so a
    // missing one leaves the stack as it was.
    bool LoadScript(const char* name, const char* label, uint32_t offset);
    // Pushes "glo" and jumps to label in it; the glo frame stays pushed when the label is missing.
    bool CallGlobal(const char* label);
    // Moves to the first label line "[label]" of the current text (a bracketed name inside a
    // message or an argument is no target). Shows "ERR_FIND_LABEL" when none.
    bool JumpLabel(const char* label) override;

    // Read tracking: makes label of the current script the current record and stores it in the
    // current frame (empty for null).
    bool SetLabel(const char* label);

    // The frame-stack block: u32 count, then per frame bottom first u32 name length, name, u32
    // label length, label, u32 resume offset (for the top frame, the line being executed).
    // SaveState refuses when there is no frame. LoadState parses the whole block and reads every
    // script before it replaces anything: a bad block (more than kMaxFrames frames among them) or
    // a missing script leaves the stack as it was and returns false.
    bool SaveState(org::CArchive* archive);
    bool LoadState(org::CArchive* archive);

    int GetFrameCount() const { return m_frames.GetCount(); }
    const SPT_FRAME* GetNowFrame() const { return m_pNowFrame; }
    CReadTracker& GetReadTracker() { return m_readTracker; }
    // The four sound channels and the sound waits.
    CSptSound& GetSound() override { return m_sound; }

    // ISptDecHost
    void OnCountStep() override;
    void OnLabel(const char* name) override;
    bool OnCallGlobal(const char* name) override;
    void OnMessage(const char* text, int length) override;
    void OnGlobalAssigned() override;

private:
    // Leaves the current frame (when there is one) and makes frame, already read, the current
    // one on top of the stack. False only when the list cannot grow (frame is then deleted).
    bool EnterFrame(SPT_FRAME* frame, const char* label);
    // Hands the current frame's text to the decoder at its resume offset.
    void PositionNowFrame();
    void DeleteAllFrames();
    void ShowKey(const char* key);
    // The tick's part while a choice is open.
    void ServeSelect();
    // A failing line: "ERR_RUN_SPT_CMD" and the interpreter stops.
    void StopOnError();

    org::CList<SPT_FRAME*> m_frames;   // bottom first; the tail is current
    SPT_FRAME* m_pNowFrame = nullptr;
    uint8_t m_bRun = 0;
    CReadTracker m_readTracker;
    CSptSound m_sound{*this};
    CSelect m_select;
};

}  // namespace kuv
