#include "platform/qt/DataSheetPage.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

// Control ids per row; the group boxes are not numbered in row order.
constexpr int kBoxIds[kDataSheetRows] = {1128, 1127, 1126, 1122, 1125, 1121, 1124, 1120};
constexpr int kSlotIds[kDataSheetRows] = {1069, 1076, 1080, 1084, 1088, 1092, 1096, 1100};
constexpr int kThumbnailIds[kDataSheetRows] = {1070, 1072, 1077, 1081, 1085, 1089, 1093, 1097};
constexpr int kDateIds[kDataSheetRows] = {1071, 1073, 1078, 1082, 1086, 1090, 1094, 1098};
constexpr int kCommentIds[kDataSheetRows] = {1074, 1075, 1079, 1083, 1087, 1091, 1095, 1099};
constexpr int kEditIds[kDataSheetRows] = {1101, 1102, 1103, 1104, 1105, 1106, 1107, 1108};

// Sizes of the row's texts in dialog units.
constexpr int kDateWidth = 125;
constexpr int kDateHeight = 15;
constexpr int kCommentWidth = 110;
constexpr int kCommentHeight = 32;

// The same frame width either way, so the highlight does not shift the row's contents.
const char* const kPageStyle =
    "QGroupBox { border: 2px solid palette(mid); border-radius: 3px; margin-top: 0px; }"
    "QGroupBox[highlighted=\"true\"] { border-color: palette(highlight); }";

QString Id(int id) { return QString::number(id); }

// The stored pixels are blue, green, red, alpha, rows top-down; the alpha byte carries nothing.
QPixmap ThumbnailPixmap(const std::vector<uint8_t>& bgra)
{
    constexpr size_t kBytes = static_cast<size_t>(kDataThumbnailWidth) * kDataThumbnailHeight * 4;
    if (bgra.size() != kBytes) return QPixmap();
    QImage image(kDataThumbnailWidth, kDataThumbnailHeight, QImage::Format_RGB32);
    for (int y = 0; y < kDataThumbnailHeight; ++y) {
        const uint8_t* src = bgra.data() + static_cast<size_t>(y) * kDataThumbnailWidth * 4;
        auto* dst = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kDataThumbnailWidth; ++x, src += 4) dst[x] = qRgb(src[2], src[1], src[0]);
    }
    return QPixmap::fromImage(image);
}

QLabel* MakeLabel(int id, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(Id(id));
    label->setTextFormat(Qt::PlainText);   // a comment is the player's text, never markup
    // Clicks on the texts and the picture belong to the slot button under them.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A push button sizes itself for its own text; the slot button holds its texts in a layout instead,
// and grows with them when a refresh gives them a longer date or more comment lines.
class CSlotButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override { return layout() != nullptr ? layout()->totalSizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return layout() != nullptr ? layout()->totalMinimumSize() : QPushButton::minimumSizeHint();
    }
};

}  // namespace

CDataSheetPage::CDataSheetPage(IDataSheet& sheet, int page, RowAction onSlot, RowAction onEdit, QWidget* parent)
    : QWidget(parent), m_sheet(sheet), m_page(page), m_onSlot(std::move(onSlot)), m_onEdit(std::move(onEdit))
{
    setStyleSheet(QString::fromLatin1(kPageStyle));
    auto* grid = new QGridLayout(this);
    for (int row = 0; row < kDataSheetRows; ++row) {
        BuildRow(row);
        grid->addWidget(m_rows[static_cast<size_t>(row)].box, row / 2, row % 2);
    }
}

void CDataSheetPage::BuildRow(int row)
{
    RowControls& r = m_rows[static_cast<size_t>(row)];
    r.box = new QGroupBox(this);
    r.box->setObjectName(Id(kBoxIds[row]));
    r.box->setProperty("highlighted", false);
    r.box->installEventFilter(this);

    r.slot = new CSlotButton(r.box);
    r.slot->setObjectName(Id(kSlotIds[row]));
    r.slot->setAutoDefault(false);
    r.slot->installEventFilter(this);

    r.thumbnail = MakeLabel(kThumbnailIds[row], r.slot);
    r.thumbnail->setFixedSize(kDataThumbnailWidth, kDataThumbnailHeight);
    r.thumbnail->setAlignment(Qt::AlignCenter);
    // The date line and the comment take the room the dialog gives them in dialog units, and
    // more where their text needs it: the date line grows to its text, the comment to its lines.
    const CDialogUnits units(font());
    r.date = MakeLabel(kDateIds[row], r.slot);
    r.date->setMinimumSize(units.X(kDateWidth), units.Y(kDateHeight));
    r.date->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r.comment = MakeLabel(kCommentIds[row], r.slot);
    r.comment->setFixedWidth(units.X(kCommentWidth));
    r.comment->setMinimumHeight(units.Y(kCommentHeight));
    r.comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    r.comment->setWordWrap(true);

    auto* texts = new QVBoxLayout;
    texts->addWidget(r.date);
    texts->addWidget(r.comment);
    texts->addStretch();
    auto* inside = new QHBoxLayout(r.slot);
    inside->setContentsMargins(4, 4, 4, 4);
    inside->addWidget(r.thumbnail);
    inside->addLayout(texts);

    r.edit = new QPushButton(QString::fromUtf8(u8"編集"), r.box);
    r.edit->setObjectName(Id(kEditIds[row]));
    r.edit->setAutoDefault(false);
    r.edit->setEnabled(false);
    r.edit->setFixedWidth(r.edit->fontMetrics().horizontalAdvance(r.edit->text()) + 12);
    r.edit->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    auto* layout = new QHBoxLayout(r.box);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(r.slot, 1);
    layout->addWidget(r.edit);

    connect(r.slot, &QPushButton::clicked, this, [this, row] { m_onSlot(*this, row); });
    connect(r.edit, &QPushButton::clicked, this, [this, row] { m_onEdit(*this, row); });
}

void CDataSheetPage::Refresh()
{
    m_filled = true;
    const CDialogUnits units(font());
    for (int row = 0; row < kDataSheetRows; ++row) {
        RowControls& r = m_rows[static_cast<size_t>(row)];
        r.data = m_sheet.Row(m_page, row);
        r.thumbnail->setPixmap(ThumbnailPixmap(r.data.thumbnail));
        r.date->setText(QStringFromCp932(r.data.dateText));
        r.date->setMinimumWidth(std::max(units.X(kDateWidth), r.date->sizeHint().width()));
        r.comment->setText(QStringFromCp932(r.data.shownComment));
        r.comment->setMinimumHeight(
            std::max(units.Y(kCommentHeight), r.comment->heightForWidth(r.comment->maximumWidth())));
        r.edit->setEnabled(r.data.editEnabled);
    }
}

void CDataSheetPage::SetHover(int row)
{
    if (row >= 0 && (row >= kDataSheetRows || !m_sheet.CanHighlight(m_page, row))) row = -1;
    if (row == m_hover) return;
    if (m_hover >= 0) SetHighlighted(m_hover, false);
    m_hover = row;
    if (row >= 0) SetHighlighted(row, true);
}

void CDataSheetPage::SetHighlighted(int row, bool on)
{
    QGroupBox* box = m_rows[static_cast<size_t>(row)].box;
    box->setProperty("highlighted", on);
    // Style sheets read dynamic properties only when the widget is polished again.
    box->style()->unpolish(box);
    box->style()->polish(box);
    box->update();
}

bool CDataSheetPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Enter || type == QEvent::Leave || type == QEvent::FocusIn || type == QEvent::FocusOut) {
        for (int row = 0; row < kDataSheetRows; ++row) {
            const RowControls& r = m_rows[static_cast<size_t>(row)];
            const bool pointer = watched == r.box && (type == QEvent::Enter || type == QEvent::Leave);
            const bool focus = watched == r.slot && (type == QEvent::FocusIn || type == QEvent::FocusOut);
            if (!pointer && !focus) continue;
            if (type == QEvent::Enter || type == QEvent::FocusIn)
                SetHover(row);
            else if (m_hover == row)
                SetHover(-1);
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace plat
