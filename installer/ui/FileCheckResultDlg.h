// Dialog 137 "チェック結果": the result lines of a check from the main menu in list box 1027,
// sorted, or "ファイルが見つかりませんでした。" when there are none; "OK" closes it.
#pragma once

#include <string>
#include <vector>

#include <QDialog>

namespace inst {

class CFileCheckResultDlg : public QDialog {
    Q_OBJECT
public:
    explicit CFileCheckResultDlg(const std::vector<std::string>& lines, QWidget* parent = nullptr);
};

}  // namespace inst
