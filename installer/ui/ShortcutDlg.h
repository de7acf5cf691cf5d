// The shortcut dialog 140 "ショートカットの設定", shown after the custom install dialog: three
// check boxes for the applications menu (1030 game, 1031 manual, 1032 uninstall) and three for
// the desktop (1033, 1034, 1035), "ｲﾝｽﾄｰﾙ開始" (OK) and "ｷｬﾝｾﾙ".
#pragma once

#include <array>

#include <QDialog>

class QCheckBox;

namespace inst {

class CShortcutDlg : public QDialog {
    Q_OBJECT
public:
    // The boxes open as 1030-1033 checked and 1034, 1035 unchecked, whatever was chosen before.
    explicit CShortcutDlg(QWidget* parent = nullptr);

    // After OK: the six states in the order of the install settings' shortcut flags (menu game,
    // menu manual, menu uninstall, desktop game, desktop manual, desktop uninstall).
    const std::array<bool, 6>& GetFlags() const { return m_flags; }

protected:
    void accept() override;

private:
    std::array<QCheckBox*, 6> m_boxes{};
    std::array<bool, 6> m_flags{};
};

}  // namespace inst
