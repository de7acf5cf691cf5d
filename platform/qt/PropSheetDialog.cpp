/*
 * Shows a property sheet as a modal Qt dialog with one tab per page, and builds a page's widgets
 * when its tab is first shown. The page holds the state, not the widgets: a user's action or a
 * timer goes through Act to the page, and ApplyState then copies the page's state back into the
 * widgets with their signals blocked. The page calls back through IPropPageHost for timers, focus,
 * clipboard and colours. At the end Finish tells the built pages OK or Cancel and then destroys
 * them, once per sheet.
 */
#include "platform/qt/PropSheetDialog.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "platform/Clock.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

// Pages are laid out for about this size; a page whose controls reach further grows.
constexpr int kMinPageWidth = 420;
constexpr int kMinPageHeight = 360;
constexpr int kPageMargin = 8;

// Pages give their layout in pixels of a dialog font whose average character is 6 x 12 pixels
// (a dialog unit and a half); the sheet scales it to the font it draws in.
constexpr int kLayoutCharWidth = 6;
constexpr int kLayoutCharHeight = 12;

// The product comes before the division to keep precision: with an average character 8 pixels
// wide, 60 becomes 60 * 8 / 6 = 80.
int ScaleX(const CDialogUnits& units, int x) { return x * units.CharWidth() / kLayoutCharWidth; }
int ScaleY(const CDialogUnits& units, int y) { return y * units.CharHeight() / kLayoutCharHeight; }

QRect PixelRect(const CDialogUnits& units, const PageRect& rect)
{
    // Both edges are scaled and the size is their difference, so controls that touch in the layout
    // still touch. With a character width of 7, x 5 and w 5 give edges 5 and 11, width 6; scaling
    // w alone would give 5 and leave a gap before a neighbour at x 10.
    const int left = ScaleX(units, rect.x), top = ScaleY(units, rect.y);
    return QRect(left, top, ScaleX(units, rect.x + rect.w) - left, ScaleY(units, rect.y + rect.h) - top);
}

uint32_t ToRgb(const QColor& colour)
{
    return static_cast<uint32_t>(colour.red()) << 16 | static_cast<uint32_t>(colour.green()) << 8 |
           static_cast<uint32_t>(colour.blue());
}

QColor FromRgb(uint32_t rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// Multi-line texts of the pages end their lines with CR LF.
QString EditText(const std::string& cp932)
{
    QString text = QStringFromCp932(cp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text;
}

// The page's pixels: blue, green, red, alpha, rows top-down. The pages draw on opaque canvases,
// so the alpha byte is not used. A null pixmap when the pixels do not fill the size.
QPixmap PicturePixmap(const PageCtlState& state)
{
    if (state.width <= 0 || state.height <= 0) return QPixmap();
    const size_t rowBytes = static_cast<size_t>(state.width) * 4;
    // Dividing the byte count avoids a product of height and row size that could overflow. Bytes
    // beyond the last row are ignored.
    if (state.pixels.size() / rowBytes < static_cast<size_t>(state.height)) return QPixmap();
    QImage image(state.width, state.height, QImage::Format_RGB32);
    for (int y = 0; y < state.height; ++y) {
        const uint8_t* src = state.pixels.data() + static_cast<size_t>(y) * rowBytes;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < state.width; ++x, src += 4) dst[x] = qRgb(src[2], src[1], src[0]);
    }
    return QPixmap::fromImage(image);
}

std::vector<int> SelectedRows(const QListWidget* list)
{
    std::vector<int> rows;
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->isSelected()) rows.push_back(row);
    }
    return rows;
}

// One page of the sheet: its controls as widgets, and the page's host while it is shown.
class CPropPageView : public QWidget, public IPropPageHost {
public:
    CPropPageView(IPropPage& page, QWidget* parent) : QWidget(parent), m_page(page), m_units(font())
    {
        // The minimum size comes from the declarations alone, before any control exists, so the
        // sheet can allow for pages that are not built yet.
        int width = kMinPageWidth, height = kMinPageHeight;
        for (const PageCtlDef& def : page.Controls()) {
            width = std::max(width, def.rect.x + def.rect.w + kPageMargin);
            height = std::max(height, def.rect.y + def.rect.h + kPageMargin);
        }
        setMinimumSize(ScaleX(m_units, width), ScaleY(m_units, height));
    }

    ~CPropPageView() override { StopAllTimers(); }

    bool IsBuilt() const { return m_built; }

    // The first showing: the controls, the page's initialisation, its state.
    void Build()
    {
        if (m_built) return;
        // Set before OnInitDialog runs, so a nested call cannot add the controls twice.
        m_built = true;
        for (const PageCtlDef& def : m_page.Controls()) AddControl(def);
        // Frames lie under the controls they surround.
        for (auto& entry : m_controls) {
            if (entry.second.kind == PageCtlKind::Group) entry.second.widget->lower();
        }
        // The controls must exist first, because ApplyState writes into them the state that
        // OnInitDialog set up. The page gets its host here and may start timers at once.
        m_page.OnInitDialog(*this);
        ApplyState();
    }

    void Close(bool ok)
    {
        // A page that was never shown had no OnInitDialog, so it gets no OnOK or OnCancel either.
        // m_closed is set before the call, so an event that arrives during it is not passed on by
        // Act.
        if (!m_built || m_closed) return;
        m_closed = true;
        if (ok)
            m_page.OnOK();
        else
            m_page.OnCancel();
    }

    void Destroy()
    {
        if (!m_built || m_destroyed) return;
        // Set first, so StartTimer refuses a page that asks for a timer from OnDestroy; timers
        // already running are stopped afterwards.
        m_destroyed = true;
        m_page.OnDestroy();
        StopAllTimers();
    }

    // IPropPageHost
    bool StartTimer(int timerId, int intervalMs) override
    {
        if (m_destroyed) return false;
        // Starting an id that is in use replaces its timer; otherwise the old Qt timer would run
        // on with nothing in m_timers to stop it. Intervals below 1 become 1, because a Qt timer
        // of 0 fires on every pass of the event loop.
        StopTimer(timerId);
        const int qtId = startTimer(std::max(intervalMs, 1));
        if (qtId == 0) return false;
        m_timers[timerId] = qtId;
        return true;
    }
    void StopTimer(int timerId) override
    {
        auto it = m_timers.find(timerId);
        if (it == m_timers.end()) return;
        killTimer(it->second);
        m_timers.erase(it);
    }
    uint32_t NowMs() override { return plat::NowMs(); }
    int FocusId() override
    {
        // The focus may sit in a part of a control (a list's viewport): the control is the
        // nearest widget up the chain that belongs to this page.
        for (QWidget* w = QApplication::focusWidget(); w != nullptr && w != this; w = w->parentWidget()) {
            // AddControl names each widget with its decimal id. The parent and map tests pass over
            // inner parts of a control; 0 means that the focus is outside this page's controls.
            bool numeric = false;
            const int id = w->objectName().toInt(&numeric);
            if (numeric && w->parentWidget() == this && m_controls.count(id) != 0) return id;
        }
        return 0;
    }
    void SetClipboardText(const std::string& text) override
    {
        QGuiApplication::clipboard()->setText(QStringFromCp932(text));
    }
    uint32_t FaceColour() override { return ToRgb(palette().color(QPalette::Button)); }
    uint32_t ButtonTextColour() override { return ToRgb(palette().color(QPalette::ButtonText)); }

protected:
    void timerEvent(QTimerEvent* event) override
    {
        for (const auto& entry : m_timers) {
            if (entry.second == event->timerId()) {
                // OnTimer may start or stop timers and so change m_timers under this loop. The id
                // is copied first and the loop is left right after the call, so no stale iterator
                // or reference is used.
                const int timerId = entry.first;
                Act([&] { m_page.OnTimer(timerId); });
                return;
            }
        }
        QWidget::timerEvent(event);
    }

private:
    struct Control {
        PageCtlKind kind;
        QWidget* widget;
        std::string caption;   // as declared; a state with an empty text keeps it (labels too)
    };

    // Every action goes to the page, then the page's state is shown again. Nothing reaches a
    // page whose sheet has closed.
    template <typename F>
    void Act(F action)
    {
        if (m_closed) return;
        action();
        ApplyState();
    }

    void AddControl(const PageCtlDef& def)
    {
        const QString caption = QStringFromCp932(def.text);
        const int id = def.id;
        QWidget* widget = nullptr;
        switch (def.kind) {
        case PageCtlKind::Group: widget = new QGroupBox(caption, this); break;
        case PageCtlKind::Label: {
            auto* label = new QLabel(caption, this);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = label;
            break;
        }
        case PageCtlKind::Slider: {
            auto* slider = new QSlider(Qt::Horizontal, this);
            slider->setTickPosition(QSlider::TicksBelow);
            // valueChanged also fires when code moves the slider; the blocker in Apply keeps that
            // from coming back as a user action.
            connect(slider, &QAbstractSlider::valueChanged, this,
                    [this, id](int pos) { Act([&] { m_page.OnSlider(id, pos); }); });
            widget = slider;
            break;
        }
        case PageCtlKind::Check: {
            auto* check = new QCheckBox(caption, this);
            connect(check, &QCheckBox::clicked, this,
                    [this, id](bool checked) { Act([&] { m_page.OnCheck(id, checked); }); });
            widget = check;
            break;
        }
        case PageCtlKind::Radio: {
            // The page keeps its groups exclusive; a click always means "this one".
            auto* radio = new QRadioButton(caption, this);
            // The radio buttons of a page share one parent, and Qt would make them a single
            // exclusive group. With that off, clicking a checked button unchecks it, and the state
            // applied after OnCheck restores the mark the page wants.
            radio->setAutoExclusive(false);
            connect(radio, &QRadioButton::clicked, this, [this, id] { Act([&] { m_page.OnCheck(id, true); }); });
            widget = radio;
            break;
        }
        case PageCtlKind::Button:
        case PageCtlKind::Swatch: {
            auto* button = new QPushButton(caption, this);
            // An auto-default button would take over Enter from OK while it has the focus.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { Act([&] { m_page.OnButton(id); }); });
            widget = button;
            break;
        }
        case PageCtlKind::List:
        case PageCtlKind::MultiList: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(def.kind == PageCtlKind::List ? QAbstractItemView::SingleSelection
                                                                 : QAbstractItemView::ExtendedSelection);
            connect(list, &QListWidget::itemSelectionChanged, this,
                    [this, id, list] { Act([&] { m_page.OnSelect(id, SelectedRows(list)); }); });
            widget = list;
            break;
        }
        case PageCtlKind::Progress: {
            auto* bar = new QProgressBar(this);
            bar->setTextVisible(false);
            widget = bar;
            break;
        }
        case PageCtlKind::Edit: {
            auto* edit = new QPlainTextEdit(this);
            edit->setReadOnly(true);
            edit->setPlainText(EditText(def.text));
            widget = edit;
            break;
        }
        case PageCtlKind::Picture: {
            auto* picture = new QLabel(this);
            picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            widget = picture;
            break;
        }
        }
        if (widget == nullptr) return;
        widget->setObjectName(QString::number(id));
        widget->setGeometry(PixelRect(m_units, def.rect));
        // Pages are built once the sheet is on the screen, where a new child stays hidden until
        // it is shown; the page's state hides what it keeps hidden.
        widget->show();
        m_controls[id] = Control{def.kind, widget, def.text};
    }

    void ApplyState()
    {
        for (const PageCtlState& state : m_page.State()) {
            auto it = m_controls.find(state.id);
            if (it != m_controls.end()) Apply(it->second, state);
        }
    }

    static void Apply(const Control& control, const PageCtlState& state)
    {
        QWidget* widget = control.widget;
        // Setters such as setValue and setSelected emit the same signals as a user's action.
        // Unblocked, they would call the page from inside ApplyState and start another Act with
        // the state half shown.
        const QSignalBlocker blocker(widget);
        widget->setEnabled(state.enabled);
        widget->setVisible(state.visible);
        const QString caption = QStringFromCp932(state.text.empty() ? control.caption : state.text);
        switch (control.kind) {
        case PageCtlKind::Group: static_cast<QGroupBox*>(widget)->setTitle(caption); break;
        case PageCtlKind::Label: static_cast<QLabel*>(widget)->setText(caption); break;
        case PageCtlKind::Slider: {
            auto* slider = static_cast<QSlider*>(widget);
            // The range goes in before the position, because setValue clamps to the current range:
            // a new slider runs from 0 to 99, so position 300 of a 0 to 500 range would end at 99.
            // A maximum below the minimum is raised to it.
            slider->setRange(state.min, std::max(state.min, state.max));
            slider->setPageStep(std::max(state.page, 1));
            slider->setValue(state.pos);
            break;
        }
        case PageCtlKind::Check:
        case PageCtlKind::Radio: {
            auto* button = static_cast<QAbstractButton*>(widget);
            button->setText(caption);
            button->setChecked(state.checked);
            break;
        }
        case PageCtlKind::Button: static_cast<QPushButton*>(widget)->setText(caption); break;
        case PageCtlKind::Swatch: {
            auto* button = static_cast<QPushButton*>(widget);
            button->setText(QString());
            button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(dark); }")
                                      .arg(FromRgb(state.colour).name()));
            break;
        }
        case PageCtlKind::List:
        case PageCtlKind::MultiList: ApplyList(static_cast<QListWidget*>(widget), state); break;
        case PageCtlKind::Progress: {
            auto* bar = static_cast<QProgressBar*>(widget);
            bar->setRange(state.min, std::max(state.min, state.max));
            bar->setValue(state.pos);
            break;
        }
        case PageCtlKind::Edit: {
            auto* edit = static_cast<QPlainTextEdit*>(widget);
            // Uses the state's text directly, so unlike a caption an empty text empties the box.
            const QString text = EditText(state.text);
            // Setting the same text again would scroll the player back to the top.
            if (edit->toPlainText() != text) edit->setPlainText(text);
            break;
        }
        case PageCtlKind::Picture: static_cast<QLabel*>(widget)->setPixmap(PicturePixmap(state)); break;
        }
    }

    static void ApplyList(QListWidget* list, const PageCtlState& state)
    {
        // The items are rebuilt when the count or a text differs. Clearing the list for every
        // state would lose its scroll position and current row, and a state is applied after each
        // click.
        bool same = list->count() == static_cast<int>(state.items.size());
        for (int row = 0; same && row < list->count(); ++row) {
            same = list->item(row)->text() == QStringFromCp932(state.items[static_cast<size_t>(row)]);
        }
        if (!same) {
            list->clear();
            for (const std::string& item : state.items) list->addItem(QStringFromCp932(item));
        }
        // The wanted rows are marked first, so one pass can both select and deselect. Indexes
        // outside the list are dropped: with 3 rows, a selection of {1, 7} marks row 1.
        std::vector<bool> selected(static_cast<size_t>(list->count()), false);
        for (int row : state.selected) {
            if (row >= 0 && row < list->count()) selected[static_cast<size_t>(row)] = true;
        }
        for (int row = 0; row < list->count(); ++row) list->item(row)->setSelected(selected[static_cast<size_t>(row)]);
        // NoUpdate moves the current row without touching the selection just set; a plain
        // setCurrentRow would select by the list's mode.
        if (!state.selected.empty() && state.selected.front() >= 0 && state.selected.front() < list->count()) {
            list->setCurrentRow(state.selected.front(), QItemSelectionModel::NoUpdate);
        }
    }

    void StopAllTimers()
    {
        for (const auto& entry : m_timers) killTimer(entry.second);
        m_timers.clear();
    }

    IPropPage& m_page;
    const CDialogUnits m_units;
    std::map<int, Control> m_controls;
    std::map<int, int> m_timers;   // page timer id -> Qt timer id
    // These flags go from false to true once and do not go back. Close and Destroy both require
    // m_built, so a page gets OnInitDialog before OnOK, OnCancel or OnDestroy.
    bool m_built = false;
    bool m_closed = false;
    bool m_destroyed = false;
};

// The sheet's window, which drives the page views and keeps the outcome in m_ok for the caller to
// read after exec.
class CPropSheetDialog : public QDialog {
public:
    CPropSheetDialog(IPropSheet& sheet, QWidget* parent) : QDialog(parent)
    {
        setWindowTitle(QStringFromCp932(sheet.Caption()));
        m_tabs = new QTabWidget(this);
        // Every tab in sight: the sheet grows to its tabs rather than scroll them.
        m_tabs->tabBar()->setUsesScrollButtons(false);
        m_tabs->tabBar()->setElideMode(Qt::ElideNone);
        for (int index = 0; index < sheet.PageCount(); ++index) {
            IPropPage& page = sheet.Page(index);
            // The Qt parent owns the view; m_views holds plain pointers, which stay valid until
            // the dialog's child widgets are deleted.
            auto* view = new CPropPageView(page, m_tabs);
            m_views.push_back(view);
            m_tabs->addTab(view, QStringFromCp932(page.Caption()));
        }

        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("1"));
        ok->setDefault(true);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(QString::fromUtf8(u8"キャンセル"), this);
        cancel->setObjectName(QStringLiteral("2"));
        cancel->setAutoDefault(false);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_tabs);
        layout->addLayout(buttons);

        FitWindowToTitle(this);
        // Adding the first tab made it current before the signal below was connected, so its page
        // is built by hand. Later pages wait for currentChanged.
        if (!m_views.empty()) m_views.front()->Build();
        connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
            if (index >= 0 && static_cast<size_t>(index) < m_views.size()) m_views[static_cast<size_t>(index)]->Build();
        });
    }

    ~CPropSheetDialog() override { Finish(false); }

    // Every way out (OK, Cancel, Escape, the close box) comes through here.
    void done(int result) override
    {
        // The pages finish before QDialog::done hides the window and ends exec, so their widgets
        // are still there in OnOK.
        Finish(result == QDialog::Accepted);
        QDialog::done(result);
    }

    void Finish(bool ok)
    {
        // The first call decides the outcome. After OK, the later Finish(false) from
        // RunPropSheetDialog and the destructor returns here and m_ok stays true.
        if (m_finished) return;
        m_finished = true;
        m_ok = ok;
        // Two passes, so that no page is destroyed while another has yet to handle OnOK or
        // OnCancel.
        for (CPropPageView* view : m_views) view->Close(ok);
        for (CPropPageView* view : m_views) view->Destroy();
    }

    bool IsOk() const { return m_ok; }

private:
    QTabWidget* m_tabs = nullptr;
    std::vector<CPropPageView*> m_views;
    bool m_finished = false;
    bool m_ok = false;
};

}  // namespace

// Blocks in exec's own event loop until the sheet closes; true means OK. The sheet and its pages
// must stay alive until the return, because the pages are called up to then.
bool RunPropSheetDialog(QWidget* parent, IPropSheet& sheet)
{
    CPropSheetDialog dialog(sheet, parent);
    dialog.exec();
    dialog.Finish(false);
    return dialog.IsOk();
}

}  // namespace plat
