// One tab of the save and load sheet: eight rows in two columns (rows 0 and 1 in the top band,
// 2 and 3 below, ...). A row is a group box holding a slot button that covers the row (thumbnail,
// date line and comment inside it) and a narrow edit button at its right edge. The controls carry
// the dialog's control ids as objectNames; they are unique within a page, not within the sheet.
//
// The highlight (the group box's frame in the highlight colour, property "highlighted") follows
// the pointer and the keyboard focus of the slot buttons, only on rows the sheet lets highlight.
#pragma once

#include <array>
#include <functional>

#include <QWidget>

#include "platform/DataSheet.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace plat {

class CDataSheetPage : public QWidget {
public:
    using RowAction = std::function<void(CDataSheetPage& page, int row)>;

    CDataSheetPage(IDataSheet& sheet, int page, RowAction onSlot, RowAction onEdit, QWidget* parent = nullptr);

    int Page() const { return m_page; }
    // Reads all eight rows from the sheet again.
    void Refresh();
    bool IsFilled() const { return m_filled; }
    // The row as last read.
    const DataSheetRow& RowData(int row) const { return m_rows[static_cast<size_t>(row)].data; }
    // Moves the highlight to `row` (-1: none); a row the sheet does not let highlight clears it.
    void SetHover(int row);
    int Hover() const { return m_hover; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RowControls {
        QGroupBox* box = nullptr;
        QPushButton* slot = nullptr;
        QLabel* thumbnail = nullptr;
        QLabel* date = nullptr;
        QLabel* comment = nullptr;
        QPushButton* edit = nullptr;
        DataSheetRow data;
    };

    void BuildRow(int row);
    void SetHighlighted(int row, bool on);

    IDataSheet& m_sheet;
    int m_page;
    RowAction m_onSlot;
    RowAction m_onEdit;
    std::array<RowControls, kDataSheetRows> m_rows;
    int m_hover = -1;
    bool m_filled = false;
};

}  // namespace plat
