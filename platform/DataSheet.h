// The save and load sheet as the window sees it: tabs of eight save slots each, a row per slot
// with its thumbnail, date line and comment, a click on a row to save or load, an edit button
// for the comment. The engine owns what the sheet means (IDataSheet); the window only shows it
// modally (IGameWindow::RunDataSheet) and reports what the player does. Texts are CP932.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plat {

constexpr int kDataSheetRows = 8;
constexpr int32_t kDataThumbnailWidth = 100;
constexpr int32_t kDataThumbnailHeight = 75;
// The comment editor takes at most this many characters (each one or two bytes in CP932, so an
// edited comment always fits the 256 bytes a slot keeps for it).
constexpr int kDataCommentMaxChars = 126;

struct DataSheetRow {
    bool hasSave = false;
    // kDataThumbnailWidth x kDataThumbnailHeight pixels, 4 bytes each (blue, green, red,
    // alpha), rows top-down; empty when the row has no save or its picture could not be read.
    std::vector<uint8_t> thumbnail;
    std::string dateText;   // "NO DATA" for an empty slot
    std::string comment;        // as stored (the comment editor starts from it)
    std::string shownComment;   // as the row shows it: line-break markup as line feeds
    bool editEnabled = false;
};

// A message box over the sheet: caption, text and type (MB_* of GameWindow.h); returns ID_*.
using DataSheetMessage = std::function<int(const char* caption, const char* text, int type)>;

class IDataSheet {
public:
    virtual ~IDataSheet() = default;

    virtual std::string Caption() const = 0;
    virtual int PageCount() const = 0;
    virtual std::string PageText(int page) const = 0;
    // The page shown first.
    virtual int FirstPage() const = 0;
    // The text of the button that closes the sheet.
    virtual std::string CloseText() const = 0;

    // Reads one row from its slot (the window asks again after every action on the page).
    virtual DataSheetRow Row(int page, int row) = 0;
    // Whether the pointer or the focus may highlight the row.
    virtual bool CanHighlight(int page, int row) = 0;
    // The player clicked the row's slot button. True when the sheet is to close now.
    virtual bool OnSlot(int page, int row, const DataSheetMessage& message) = 0;
    // The player edited the row's comment and pressed OK. False when it could not be stored
    // (the row keeps the comment it had; the player has been told through message).
    virtual bool OnEditComment(int page, int row, const std::string& comment, const DataSheetMessage& message) = 0;
    // Called every 100 ms while the sheet is open with the right button's state; true: close.
    virtual bool OnGestureTick(bool rightButtonDown) = 0;
    // The sheet has closed; page is the tab that was shown last.
    virtual void OnClosed(int page) = 0;
};

}  // namespace plat
