// A property sheet as the window sees it: tabs of pages, each page a set of controls with ids.
// The engine owns what the pages mean (IPropPage, Qt-free, tested without a window); the window
// builds one widget per declared control, shows the sheet modally (IGameWindow::RunPropSheet),
// reports what the player does to the page and, after every report, shows the page's state again.
// Texts are CP932.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

enum class PageCtlKind {
    Group,      // a frame with a caption around other controls
    Label,      // static text
    Slider,     // horizontal track bar: min, max, page, pos
    Check,      // check box: checked
    Radio,      // radio button; the page itself keeps its group exclusive
    Button,     // push button
    Swatch,     // a button filled with one colour (colour)
    List,       // single-selection list box: items, selected (0 or 1 entry)
    MultiList,  // multiple-selection list box: items, selected
    Progress,   // progress bar: min, max, pos
    Edit,       // multi-line read-only text: text
    Picture,    // a label that shows the page's own pixels (width, height, pixels)
};

// Where a control sits on its page, from the page's top left, in pixels of a dialog font whose
// average character is 6 x 12 pixels; the window scales them to the font it draws in.
struct PageRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// A control as the page declares it; fixed for the page's life.
struct PageCtlDef {
    int id = 0;
    PageCtlKind kind = PageCtlKind::Label;
    PageRect rect;
    std::string text;  // caption
};

// What a control shows now. The window copies every field that means something for the kind.
struct PageCtlState {
    int id = 0;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    int min = 0, max = 0, page = 0, pos = 0;
    uint32_t colour = 0;  // 0x00RRGGBB
    std::vector<std::string> items;
    std::vector<int> selected;
    std::string text;  // Label, Edit (and a Check, Radio, Button or Group whose caption changes)
    // Picture: width x height pixels, 4 bytes each (blue, green, red, alpha), rows top-down.
    int32_t width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

// What a page needs of the window while it is shown.
class IPropPageHost {
public:
    virtual ~IPropPageHost() = default;
    // Starts (or restarts) the page's timer id every intervalMs; false when it cannot.
    virtual bool StartTimer(int timerId, int intervalMs) = 0;
    virtual void StopTimer(int timerId) = 0;
    // Milliseconds of a steady clock.
    virtual uint32_t NowMs() = 0;
    // The control with the keyboard focus (0 when none of the page's controls has it).
    virtual int FocusId() = 0;
    virtual void SetClipboardText(const std::string& text) = 0;
    // The system colours of dialog faces and button text, 0x00RRGGBB.
    virtual uint32_t FaceColour() = 0;
    virtual uint32_t ButtonTextColour() = 0;
};

class IPropPage {
public:
    virtual ~IPropPage() = default;
    virtual std::string Caption() const = 0;
    virtual std::vector<PageCtlDef> Controls() const = 0;
    // The page is shown for the first time: load the controls from the record.
    virtual void OnInitDialog(IPropPageHost& host) = 0;
    virtual std::vector<PageCtlState> State() const = 0;
    // The player's actions. Check and Radio report the state the player gave the control.
    virtual void OnSlider(int /*id*/, int /*pos*/) {}
    virtual void OnCheck(int /*id*/, bool /*checked*/) {}
    virtual void OnButton(int /*id*/) {}
    virtual void OnSelect(int /*id*/, const std::vector<int>& /*selected*/) {}
    virtual void OnTimer(int /*timerId*/) {}
    // The sheet closes: OK writes the controls back into the record, Cancel undoes what the page
    // did at once. Only pages that were shown receive either.
    virtual void OnOK() {}
    virtual void OnCancel() {}
    // The page's window goes away (after OnOK or OnCancel): stop timers, release resources.
    virtual void OnDestroy() {}
};

class IPropSheet {
public:
    virtual ~IPropSheet() = default;
    virtual std::string Caption() const = 0;
    virtual int PageCount() const = 0;
    virtual IPropPage& Page(int index) = 0;
};

}  // namespace plat
