// CDataSheet: what the save and load sheet means, without a window. Save mode shows pages 0-9
// (slots 0-79); load mode adds page 10 "Quick" (80-87) and page 11 "Auto" (88-95). A row reads
// its slot's time, title, comment and thumbnail; a click saves into the slot (save mode) or
// chooses it and closes the sheet (load mode); a right click closes it. The window shows it
// through plat::IDataSheet; the application reads the chosen slot afterwards.
#pragma once

#include <string>

#include "engine/save/SaveSlots.h"
#include "platform/DataSheet.h"

namespace kuv {

// How the sheet saves the running game into a slot (the application's SaveData).
class ISaveWriter {
public:
    virtual ~ISaveWriter() = default;
    virtual bool SaveData(int slot) = 0;
};

class CDataSheet : public plat::IDataSheet {
public:
    enum : int { MODE_SAVE = 1, MODE_LOAD = 2 };
    static constexpr int kPlayerPages = 10;

    // caption "SAVE" or "LOAD"; mode 2 is load mode, any other save mode. The confirmation
    // flags come from the settings dlg_save and dlg_load.
    CDataSheet(std::string caption, int mode, const CSaveSlots& slots, ISaveWriter& writer, bool confirmSave,
               bool confirmLoad);

    // The slot chosen in load mode once the sheet has closed; -1 when none.
    int GetChosenSlot() const { return m_chosenSlot; }
    bool IsLoadMode() const { return m_mode == MODE_LOAD; }

    // plat::IDataSheet
    std::string Caption() const override { return m_caption; }
    int PageCount() const override;
    std::string PageText(int page) const override;
    // The page of the newest save among slots 0-79 (the lower slot on equal times); 0 when none.
    int FirstPage() const override;
    std::string CloseText() const override;
    plat::DataSheetRow Row(int page, int row) override;
    bool CanHighlight(int page, int row) override;
    bool OnSlot(int page, int row, const plat::DataSheetMessage& message) override;
    bool OnEditComment(int page, int row, const std::string& comment, const plat::DataSheetMessage& message) override;
    bool OnGestureTick(bool rightButtonDown) override;
    void OnClosed(int page) override;

private:
    bool IsRow(int page, int row) const;
    static int Slot(int page, int row) { return page * 8 + row; }

    std::string m_caption;
    int m_mode;
    const CSaveSlots& m_slots;
    ISaveWriter& m_writer;
    bool m_confirmSave;
    bool m_confirmLoad;
    int m_pendingSlot = -1;   // chosen on a page, fixed when the sheet closes
    int m_chosenSlot = -1;
    int m_gesture = 0;        // right button: 0 wait for up, 1 wait for down, 2 wait for up
};

}  // namespace kuv
