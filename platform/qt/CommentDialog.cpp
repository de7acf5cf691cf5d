#include "platform/qt/CommentDialog.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <QDialog>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include "platform/DataSheet.h"
#include "platform/TextCodec.h"
#include "platform/qt/DialogUnits.h"
#include "platform/qt/QtText.h"

namespace plat {

namespace {

// The editor's size in dialog units.
constexpr int kEditWidth = 175;
constexpr int kEditHeight = 65;

// The document keeps line breaks as paragraph or line separators; they are stored as "\n".
bool IsLineBreak(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QLatin1Char('\n');
}

// UTF-16 units of the character that starts at `i` (two for a complete surrogate pair).
qsizetype CharUnits(QStringView text, qsizetype i)
{
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    return pair ? 2 : 1;
}

bool ToCp932(QStringView text, std::string& cp932)
{
    const QByteArray utf8 = text.toUtf8();
    return Utf8ToCp932(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), cp932);
}

// A lone surrogate would reach the codec as "?" after toUtf8 and pass: it is refused here.
bool HasCp932Form(QStringView ch, std::string& cp932)
{
    if (ch.size() == 1 && ch[0].isSurrogate()) return false;
    return ToCp932(ch, cp932);
}

// Takes refused input back out of the document right after each change. The change is noted on
// contentsChange and mended on contentsChanged, once the document and its layout have finished
// the edit, and the mending joins the player's edit step so one undo takes back both.
class Cp932InputGuard : public QObject {
public:
    Cp932InputGuard(QPlainTextEdit* edit, int maxChars)
        : QObject(edit), m_document(edit->document()), m_maxChars(maxChars)
    {
        connect(m_document, &QTextDocument::contentsChange, this, &Cp932InputGuard::Note);
        connect(m_document, &QTextDocument::contentsChanged, this, &Cp932InputGuard::Mend);
    }

private:
    void Note(int position, int /*removed*/, int added)
    {
        if (m_mending) return;
        m_from = position;
        m_to = position + added;
    }

    void Mend()
    {
        if (m_mending || m_from < 0) return;
        // characterCount() counts the separator that closes the last block.
        const int length = m_document->characterCount() - 1;
        const int from = std::clamp(m_from, 0, length);
        const int to = std::clamp(m_to, from, length);
        m_from = m_to = -1;
        if (from == to) return;

        QTextCursor range(m_document);
        range.setPosition(from);
        range.setPosition(to, QTextCursor::KeepAnchor);
        const QString inserted = range.selectedText();

        int room = m_maxChars - (length - (to - from));
        std::vector<std::pair<int, int>> refused;   // document position, units
        std::string scratch;
        for (qsizetype i = 0; i < inserted.size();) {
            const qsizetype units = CharUnits(inserted, i);
            const QStringView ch = QStringView(inserted).mid(i, units);
            const bool keep = room > 0 && (IsLineBreak(ch[0]) || HasCp932Form(ch, scratch));
            const int at = from + static_cast<int>(i);
            if (keep)
                --room;
            else if (!refused.empty() && refused.back().first + refused.back().second == at)
                refused.back().second += static_cast<int>(units);
            else
                refused.emplace_back(at, static_cast<int>(units));
            i += units;
        }
        if (refused.empty()) return;

        m_mending = true;
        QTextCursor fix(m_document);
        fix.joinPreviousEditBlock();
        for (auto it = refused.rbegin(); it != refused.rend(); ++it) {
            fix.setPosition(it->first);
            fix.setPosition(it->first + it->second, QTextCursor::KeepAnchor);
            fix.removeSelectedText();
        }
        fix.endEditBlock();
        m_mending = false;
    }

    QTextDocument* m_document;
    int m_maxChars;
    int m_from = -1;   // the last change's inserted range, until it is mended
    int m_to = -1;
    bool m_mending = false;
};

}  // namespace

void GuardCp932Input(QPlainTextEdit* edit, int maxChars) { new Cp932InputGuard(edit, maxChars); }

std::string Cp932FromPlainText(const QString& text)
{
    std::string result;
    if (ToCp932(text, result)) return result;

    std::string ch;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = CharUnits(text, i);
        const QStringView view = QStringView(text).mid(i, units);
        if (IsLineBreak(view[0]))
            result += '\n';
        else if (HasCp932Form(view, ch))
            result += ch;
        i += units;
    }
    return result;
}

bool RunCommentDialog(QWidget* parent, const std::string& commentCp932, std::string& editedCp932)
{
    QDialog dialog(parent);
    dialog.setWindowTitle(QString::fromUtf8(u8"コメント編集"));

    auto* edit = new QPlainTextEdit(&dialog);
    edit->setObjectName(QStringLiteral("1130"));
    edit->setTabChangesFocus(true);
    const CDialogUnits units(dialog.font());
    edit->setMinimumSize(units.X(kEditWidth), units.Y(kEditHeight));
    // Comments written by other editions may carry "\r\n"; one break each.
    QString text = QStringFromCp932(commentCp932);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit->setPlainText(text);
    edit->selectAll();
    edit->ensureCursorVisible();
    GuardCp932Input(edit, kDataCommentMaxChars);

    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setObjectName(QStringLiteral("1"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromUtf8(u8"ｷｬﾝｾﾙ"), &dialog);
    cancel->setObjectName(QStringLiteral("2"));
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addLayout(buttons);
    edit->setFocus();
    FitWindowToTitle(&dialog);

    if (dialog.exec() != QDialog::Accepted) return false;
    editedCp932 = Cp932FromPlainText(edit->toPlainText());
    return true;
}

}  // namespace plat
