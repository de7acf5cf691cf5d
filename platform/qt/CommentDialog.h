// The comment editor of the save and load sheet: a small modal dialog whose multi-line edit takes
// only what a slot can keep, characters that have a CP932 form and at most kDataCommentMaxChars
// of them. Refused input never shows: it is taken out as it is typed, pasted or committed by an
// input method.
#pragma once

#include <string>

#include <QString>

class QPlainTextEdit;
class QWidget;

namespace plat {

// Shows the editor over `parent` holding the CP932 comment, all of it selected. True when the
// player pressed OK; `editedCp932` then holds the text with "\n" line breaks.
bool RunCommentDialog(QWidget* parent, const std::string& commentCp932, std::string& editedCp932);

// Makes `edit` refuse characters without a CP932 form and stop at `maxChars` characters. Text
// already in the edit is left as it is; the guard is owned by the edit.
void GuardCp932Input(QPlainTextEdit* edit, int maxChars);

// The edit's text as CP932 with "\n" line breaks; characters without a CP932 form (only a damaged
// comment brings them in) are left out.
std::string Cp932FromPlainText(const QString& text);

}  // namespace plat
